#include "HostCommands.h"

#include "JobFile.h"
#include "QL_GcodeInterface.h"

#include <QDir>
#include <QSettings>

namespace {

struct WriteRequest {
    QString jobPath;
    QString output;       // the program file, or the folder with --all
    int dialect = 0;      // 0: the job's own
    bool allDialects = false;
    bool settingsDialog = false; // ask the dialect's settings before writing
};

// Laser power codes of the dialect 74 dialog by its stored tool index; any
// other index means the 4 kW laser, as the dialog itself answers.
int toolCode(int index)
{
    const int codes[] = {22, 24, 26};
    return index >= 0 && index < 3 ? codes[index] : 24;
}

// The values the setting dialogs stored when the user last accepted them
// (their defaults before that), so that a user sets them once and keeps
// them. Text that is not a number counts as 0, as in the dialog.
void applyStoredSettings(QL_GcodeInterface *plugin)
{
    const QSettings stored(QStringLiteral("Quorlex"), QStringLiteral("GCode_Interface"));
    const char *areaDefaults[] = {"0.02", "0.06", "0.1"};
    for (int k = 0; k < 3; ++k) {
        const QString key = QStringLiteral("/AreaSetting/Area%1").arg(k + 1);
        plugin->areaParams[k] = stored.value(key, QLatin1String(areaDefaults[k])).toString().toDouble();
    }
    plugin->xcssParams[0] = 0; // one material, process and nozzle exist
    plugin->xcssParams[1] = 0;
    plugin->xcssParams[2] = 1;
    plugin->xcssParams[3] = toolCode(stored.value(QStringLiteral("/XCSS/Tool"), 1).toInt());
}

bool parseArgs(const QStringList &args, WriteRequest &request)
{
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--dialect") && i + 1 < args.size()) {
            bool ok = false;
            request.dialect = args.at(++i).toInt(&ok);
            if (!ok)
                return false;
        } else if (args.at(i) == QLatin1String("--all")) {
            request.allDialects = true;
        } else if (args.at(i) == QLatin1String("--settings")) {
            request.settingsDialog = true;
        } else {
            positional.append(args.at(i));
        }
    }
    if (positional.size() != 2 || (request.allDialects && (request.dialect != 0 || request.settingsDialog)))
        return false;
    request.jobPath = positional.at(0);
    request.output = positional.at(1);
    return true;
}

bool loadRequestedJob(QL_GcodeInterface *plugin, const WriteRequest &request, Job &job)
{
    QString error;
    if (!loadJob(request.jobPath, plugin->machineTypeNames().size(), job, error)) {
        fail(error);
        return false;
    }
    return true;
}

// Hands the job to the plug-in in the order the plug-in relies on and
// writes the program. Writing moves the job's entities onto the tool path,
// so a job is written once only.
bool writeJob(QL_GcodeInterface *plugin, const WriteRequest &request, Job &job, int dialect, const QString &file)
{
    plugin->setMachineType(dialect ? dialect : job.dialect);
    applyStoredSettings(plugin);
    plugin->setFileName(file);
    plugin->setParameters(job.settings);
    plugin->setSheet(job.sheet.get());
    if (job.hasOrigin)
        plugin->setOrigin(job.origin);
    // A cancelled dialog cancels the write: the user did not agree to the
    // values the program would be cut with.
    if (request.settingsDialog && !plugin->showSettingDialog()) {
        fail(QStringLiteral("%1: the settings were not accepted; nothing written").arg(file));
        return false;
    }
    if (!plugin->writeProgram(job.markList(), job.partList())) {
        fail(QStringLiteral("%1: the program was not written").arg(file));
        return false;
    }
    return true;
}

QString counters(QL_GcodeInterface *plugin)
{
    return QStringLiteral("cut %1 mm, rapid %2 mm, mark %3 mm, %4 pierces, %5 lines")
        .arg(plugin->cutLength(), 0, 'f', 3)
        .arg(plugin->rapidLength(), 0, 'f', 3)
        .arg(plugin->markLength(), 0, 'f', 3)
        .arg(plugin->pierceCount())
        .arg(plugin->lineCount());
}

// The job is read once; each dialect writes its own copy of it.
int writeAll(QL_GcodeInterface *plugin, const WriteRequest &request)
{
    Job job;
    if (!loadRequestedJob(plugin, request, job))
        return 1;
    if (!QDir().mkpath(request.output)) {
        fail(QStringLiteral("cannot create the folder %1").arg(request.output));
        return 1;
    }
    const QDir folder(request.output);
    const int count = plugin->machineTypeNames().size();
    int failures = 0;
    for (int dialect = 1; dialect <= count; ++dialect) {
        const QString file = folder.filePath(QStringLiteral("%1.nc").arg(dialect, 2, 10, QLatin1Char('0')));
        Job copy = copyJob(job);
        if (!writeJob(plugin, request, copy, dialect, file)) {
            ++failures;
            continue;
        }
        out() << plugin->machineTypeName() << QStringLiteral(": ") << counters(plugin) << QLatin1Char('\n');
    }
    out() << QStringLiteral("%1 programs written to %2\n").arg(count - failures).arg(request.output);
    out().flush();
    return failures ? 1 : 0;
}

} // namespace

// Writes the job's program, in its own dialect or one given, or one program
// per dialect into a folder, and prints the counters the plug-in reports.
int writeCommand(const QStringList &args)
{
    WriteRequest request;
    if (!parseArgs(args, request)) {
        fail(QStringLiteral("write takes a job file and a program file (--dialect N, --settings), or --all and a folder"));
        return 2;
    }
    QL_GcodeInterface *plugin = loadKerfGen();
    if (!plugin)
        return 1;
    if (request.allDialects)
        return writeAll(plugin, request);
    Job job;
    if (!loadRequestedJob(plugin, request, job) || !writeJob(plugin, request, job, request.dialect, request.output))
        return 1;
    out() << QStringLiteral("program:      %1\n").arg(request.output)
          << QStringLiteral("dialect:      %1\n").arg(plugin->machineTypeName())
          << QStringLiteral("cut length:   %1 mm\n").arg(plugin->cutLength(), 0, 'f', 3)
          << QStringLiteral("rapid length: %1 mm\n").arg(plugin->rapidLength(), 0, 'f', 3)
          << QStringLiteral("mark length:  %1 mm\n").arg(plugin->markLength(), 0, 'f', 3)
          << QStringLiteral("pierces:      %1\n").arg(plugin->pierceCount())
          << QStringLiteral("lines:        %1\n").arg(plugin->lineCount());
    out().flush();
    return 0;
}
