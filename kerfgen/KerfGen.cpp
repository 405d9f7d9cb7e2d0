/*
 * Implements the plug-in's interface methods. It keeps the machine type, file name, sheet, origin
 * and settings on the object, answers dialect questions through the catalogue, and hands program
 * writing and reading to a ProgramWriter or ProgramReader built on the object itself. setSheet
 * recomputes the origin and zeroes the line, contour, pierce and length counters, so nothing
 * counted before it carries over into the next sheet. For dialects 72, 74 and 75 a settings dialog
 * fills the area or XCSS parameters.
 */
#include "KerfGen.h"

#include "DialectCatalogue.h"
#include "ProgramWriter.h"
#include "ProgramReader.h"
#include "QL_DlgAreaSetting.h"
#include "QL_DlgXCSS.h"
#include "UserMessage.h"

#include <QApplication>

namespace {

// The dialects with a setting dialog, and which one; every other dialect
// has none.
enum class SettingDialog { None, Area, Laser };
struct DialogRow {
    int dialect;
    SettingDialog dialog;
};
const DialogRow kSettingDialogs[] = {
    {72, SettingDialog::Area},
    {74, SettingDialog::Laser},
    {75, SettingDialog::Area},
};

// A linear search; if a dialect were listed twice, its first row would win.
SettingDialog settingDialog(int type)
{
    for (const DialogRow &row : kSettingDialogs) {
        if (row.dialect == type)
            return row.dialog;
    }
    return SettingDialog::None;
}

} // namespace

void KerfGen::setMachineType(int type)
{
    m_machineType = type;
}

QString &KerfGen::setFileName(const QString &path)
{
    fileName = path;
    return fileName;
}

void KerfGen::setSheet(Shx_Container *newSheet)
{
    // The origin is reset first, so a null sheet, an empty sheet or a null first child leaves it
    // at zero; otherwise it becomes the first child's start point.
    origin = Shx_Point(0.0, 0.0, 0.0);
    sheet = newSheet;
    if (sheet && !sheet->isEmpty() && sheet->children.first())
        origin = sheet->children.first()->startPoint();
    // The counters start over for each sheet, so the getters report only what happens after this
    // call.
    m_lineCount = 0;
    contourCounter = 0;
    m_pierceCount = 0;
    m_cutLength = 0.0;
    m_markLength = 0.0;
    m_rapidLength = 0.0;
}

void KerfGen::setOrigin(const Shx_Point &point)
{
    origin = point;
}

QStringList KerfGen::machineTypeNames()
{
    return kerfgen::dialectNames();
}

QString KerfGen::machineTypeName()
{
    if (!kerfgen::dialect(m_machineType))
        return QString();
    // The names are listed from kFirstDialect on, so the type is offset to an index; the catalogue
    // lookup above stops a type it does not know before it reaches at().
    return machineTypeNames().at(m_machineType - kerfgen::kFirstDialect);
}

double KerfGen::defaultCodeRatio(int type)
{
    const kerfgen::Dialect *row = kerfgen::dialect(type);
    // A type the catalogue does not know falls back to a ratio of 1.0.
    return row ? row->codeRatio : 1.0;
}

int KerfGen::machineFamily(int type)
{
    const kerfgen::Dialect *row = kerfgen::dialect(type);
    // A type the catalogue does not know falls back to family 1.
    return row ? row->family : 1;
}

bool KerfGen::showSettingDialog()
{
    // Returns true when the dialect needs no dialog, and false when no dialog can be shown or the
    // user cancels; the parameters change only when the dialog is accepted.
    const SettingDialog which = settingDialog(m_machineType);
    if (which == SettingDialog::None)
        return true;
    // A host without a widget application (a command-line run) has no
    // screen to show a dialog on; constructing one would abort the process.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        common::UserMessage::error(tr("The setting dialog cannot be shown without a desktop application."));
        return false;
    }
    if (which == SettingDialog::Area) {
        QL_DlgAreaSetting dialog;
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // The three area values are stored in order: small, middle, large.
        areaParams[0] = dialog.smallArea();
        areaParams[1] = dialog.middleArea();
        areaParams[2] = dialog.largeArea();
        return true;
    }
    // Only the Laser kind is left at this point; it fills the four XCSS codes in order: material,
    // process, nozzle, tool.
    QL_DlgXCSS dialog;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    xcssParams[0] = dialog.materialCode();
    xcssParams[1] = dialog.processCode();
    xcssParams[2] = dialog.nozzleCode();
    xcssParams[3] = dialog.toolCode();
    return true;
}

void KerfGen::setParameters(const QVariantMap &settings)
{
    // Absent keys leave their field alone, so settings accumulate over calls.
    auto take = [&settings](const char *key, auto store) {
        const auto it = settings.constFind(QLatin1String(key));
        if (it != settings.constEnd())
            store(it.value());
    };
    // Only a missing key is skipped: a present value of the wrong type still converts, to 0, false
    // or an empty string, and overwrites the field.
    take("Decimals", [this](const QVariant &v) { decimals = v.toUInt(); });
    take("CodeRatio", [this](const QVariant &v) { codeRatio = v.toDouble(); });
    take("CheckPlate", [this](const QVariant &v) { checkPlate = v.toBool(); });
    take("ReturnHome", [this](const QVariant &v) { returnHome = v.toBool(); });
    take("WarmupTime", [this](const QVariant &v) { warmupTime = v.toDouble(); });
    take("MarkOffsetX", [this](const QVariant &v) { markOffset.x = v.toDouble(); });
    take("MarkOffsetY", [this](const QVariant &v) { markOffset.y = v.toDouble(); });
    take("Thickness", [this](const QVariant &v) { thickness = v.toDouble(); });
    take("Backend", [this](const QVariant &v) { backend = v.toString(); });
    take("SpeedCut", [this](const QVariant &v) { speedCut = v.toDouble(); });
    take("SpeedMove", [this](const QVariant &v) { speedMove = v.toDouble(); });
    take("SpeedMark", [this](const QVariant &v) { speedMark = v.toDouble(); });
    take("IgnoreCompensation", [this](const QVariant &v) { ignoreCompensation = v.toBool(); });
    take("PartNumber", [this](const QVariant &v) { partNumber = v.toInt(); });
}

bool KerfGen::writeProgram(const QList<ContourRecord *> &marks, const QList<ContourRecord *> &parts)
{
    kerfgen::ProgramWriter writer(this);
    return writer.writeProgram(marks, parts);
}

bool KerfGen::readProgram(Shx_Container **result)
{
    kerfgen::ProgramReader reader(this);
    Shx_Container *container = reader.readProgramFile(fileName, origin);
    // The caller owns the container when it passes somewhere to put it; otherwise the container is
    // freed here. Either way the return value says whether reading produced one.
    if (result)
        *result = container;
    else
        delete container; // nobody to hand it to
    return container != nullptr;
}
