/*
 * Turns a container's entities into short text lines that can be compared with hand-written rows,
 * and keeps the files that the reader tests write in a temporary folder that goes away with its
 * owner. describe walks the children in order and writes each as a circle, an arc or, for anything
 * else, a line, passing every coordinate through number() so that tiny float errors do not show.
 */
#include "ReaderFixture.h"

#include "Shx_Entity.h"

#include <QFile>

#include <cmath>

namespace {

QString number(double value)
{
    // Rounding to six decimals turns a value such as 9.9999999 into 10 and 1e-7 into 0.
    const double rounded = std::round(value * 1e6) / 1e6;
    // The comparison with 0.0 is also true for -0.0, so a negative zero prints as "0"; 'g' with 12
    // digits drops trailing zeros, so 10.0 prints as "10".
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'g', 12);
}

QString point(const Shx_Point &p)
{
    return number(p.x) + QLatin1Char(',') + number(p.y);
}

} // namespace

QStringList describe(const Shx_Container *container)
{
    QStringList lines;
    if (!container)
        return lines;
    for (const Shx_Entity *e : container->children) {
        const QString kind = QString::number(e->moveKind());
        // The circle test is made before the arc test, and anything that is neither is written in
        // the line form.
        if (e->isCircle())
            lines << kind + QStringLiteral(" C ") + point(e->centerPoint()) + QStringLiteral(" r ") + number(e->radius());
        else if (e->isArc())
            lines << kind + QStringLiteral(" A ") + point(e->startPoint()) + QStringLiteral(" > ") + point(e->endPoint())
                         + QStringLiteral(" c ") + point(e->centerPoint())
                         + (e->isClockwise() ? QStringLiteral(" cw") : QStringLiteral(" ccw"));
        else
            lines << kind + QStringLiteral(" L ") + point(e->startPoint()) + QStringLiteral(" > ") + point(e->endPoint());
    }
    return lines;
}

QString ScratchFiles::write(const QString &name, const QByteArray &text)
{
    QFile file(path(name));
    // The path is returned even when the file cannot be opened for writing.
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return file.fileName();
}

QString ScratchFiles::path(const QString &name) const
{
    return m_dir.filePath(name);
}

QByteArray ScratchFiles::read(const QString &name) const
{
    QFile file(path(name));
    // An unreadable or absent file reads as an empty array, so comparing it with expected text
    // fails instead of throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
