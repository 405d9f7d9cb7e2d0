/*
 * Takes ownership of a read-back program, summarizes it and writes its picture as SVG, then PNG.
 */
#include "ReadBackPicture.h"

#include "ProgramPicture.h"
#include "ProgramSummary.h"

#include <QFileInfo>

#include <memory>

bool drawReadBack(Shx_Container *result, const Shx_Container *sheet, const QString &program, const QString &machine,
                  const QString &base, QString &error)
{
    // Declared first because summary and picture refer to it, and freed on either return.
    const std::unique_ptr<Shx_Container> read(result);
    const QString title = QStringLiteral("%1  ·  %2").arg(QFileInfo(program).fileName(), machine);
    const ProgramSummary summary = summarize(*read);
    const ProgramPicture picture(*read, summary, sheet, title);
    // A failed SVG skips the PNG.
    if (picture.writeSvg(base + QStringLiteral(".svg")) && picture.writePng(base + QStringLiteral(".png")))
        return true;
    error = QStringLiteral("could not write the picture %1.svg / %1.png").arg(base);
    return false;
}
