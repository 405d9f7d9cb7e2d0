/*
 * Implements the plug-in object the host drives. It keeps the machine type, geometry, origin, maps
 * and parameters the host sets, and shows a settings dialog for families 1 and 4. To write, it
 * hands a TaskWriter to the family's program function from familyProgram; that function fills
 * writer.lines, which are then written to filePath one per line. Reading is left to ProgramReader.
 * setGeometry also zeroes the run totals kept on the object.
 */
#include "KerfGenX.h"

#include "FamilyPrograms.h"
#include "ParameterTable.h"
#include "ProgramReader.h"
#include "QL_DlgAreaSetting.h"
#include "QL_DlgMessarSetting.h"
#include "SettingsStore.h"
#include "TaskWriter.h"
#include "UserMessage.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>

namespace {

constexpr int kAreaDialogFamily = 1;
constexpr int kNozzleDialogFamily = 4;

} // namespace

KerfGenX::KerfGenX()
{
    // This library keeps its dialog values apart from the other plug-in's.
    common::SettingsStore::instance().setApplication(QStringLiteral("DUrevI_Ruzavuduz"));
}

QStringList KerfGenX::machineList()
{
    // machineName indexes this list from 1.
    return {tr("梅塞尔"), tr("法利莱"), tr("梅塞尔火焰"), tr("梅塞尔板条机")};
}

void KerfGenX::setMachineType(int type)
{
    m_machineType = type;
}

QString KerfGenX::machineName(int index)
{
    const QStringList names = machineList();
    // Index 1 gives the first name; 0 or 5 give an empty string.
    if (index < 1 || index > names.size())
        return QString();
    return names.at(index - 1);
}

void KerfGenX::setGeometry(Shx_Container *container)
{
    geometry = container;
    // The origin moves only when the container has a non-null first child; otherwise the previous
    // origin stays. The totals below are zeroed in every case.
    if (container && !container->isEmpty() && container->children.first())
        origin = container->children.first()->startPoint();
    pierceCount = 0;
    spareCount = 0;
    usedArea = 0.0;
    totalCutLength = 0.0;
    spareLength = 0.0;
    totalRapidLength = 0.0;
    totalMarkLength = 0.0;
}

void KerfGenX::setOrigin(const Shx_Point &point)
{
    origin = point;
}

bool KerfGenX::execSettingsDialog()
{
    // Families without a dialog report success at once.
    if (m_machineType != kAreaDialogFamily && m_machineType != kNozzleDialogFamily)
        return true;
    // A host without a widget application (a command-line run) has no
    // screen to show a dialog on; constructing one would abort the process.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        common::UserMessage::error(tr("The setting dialog cannot be shown without a desktop application."));
        return false;
    }
    if (m_machineType == kAreaDialogFamily) {
        QL_DlgAreaSetting dialog;
        // Cancelling returns false and leaves the stored values unchanged.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        smallArea = dialog.smallArea();
        middleArea = dialog.middleArea();
        largeArea = dialog.largeArea();
        return true;
    }
    QL_DlgMessarSetting dialog;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_nozzleMap = dialog.nozzleMap();
    return true;
}

void KerfGenX::setExtraMap(const QMap<int, double> &map)
{
    extraMap = map;
}

void KerfGenX::setNozzleMap(const QMap<int, double> &map)
{
    m_nozzleMap = map;
}

void KerfGenX::setParameters(const QMap<int, QVariant> &parameters)
{
    // QMap iterates by ascending key, so parameters are stored in ascending id order.
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        setParameter(it.key(), it.value());
}

void KerfGenX::setParameter(int id, const QVariant &value)
{
    kerfgenx::storeParameter(*this, id, value);
}

QVariant KerfGenX::parameter(int id)
{
    return kerfgenx::readParameter(*this, id);
}

bool KerfGenX::writeProgram(const QList<QGX_Task *> &tasks)
{
    kerfgenx::TaskWriter writer(*this);
    // For an unknown family nothing is collected, writer.lines stays empty, and the call below
    // returns false after the file has been opened.
    if (const kerfgenx::FamilyProgram write = kerfgenx::familyProgram(m_machineType))
        write(writer, tasks);

    // Opening empties the file even when there is nothing to write, so no
    // stale program is left behind under the new name.
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    if (writer.lines.isEmpty())
        return false;
    QTextStream stream(&file);
    for (const QString &line : qAsConst(writer.lines))
        stream << line << '\n';
    // Flushed before closing, so buffered text reaches the file while the stream status can still
    // be checked.
    stream.flush();
    file.close();
    // Success needs both the stream and the file to finish without error.
    return stream.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
}

bool KerfGenX::readProgram(Shx_Container **out)
{
    kerfgenx::ProgramReader reader(*this);
    Shx_Container *container = reader.read();
    // A caller passing null for out gets only the result flag.
    if (out)
        *out = container;
    else
        delete container; // nobody to hand it to
    // A null result has already been handed to out before the warning and the false return.
    if (!container) {
        common::UserMessage::warning(tr("Failed to open file!"));
        return false;
    }
    return true;
}
