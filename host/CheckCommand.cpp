#include "HostCommands.h"

#include "JobFile.h"
#include "KerfgenCounters.h"
#include "QL_GcodeInterface.h"

namespace {

// Hands the job to the plug-in in the order the plug-in relies on:
// dialect and settings, then the sheet, then the origin.
void configure(QL_GcodeInterface *plugin, const Job &job)
{
    plugin->setMachineType(job.dialect);
    plugin->setParameters(job.settings);
    plugin->setSheet(job.sheet.get());
    if (job.hasOrigin)
        plugin->setOrigin(job.origin);
}

} // namespace

// Reads a job file, hands it to the plug-in and prints what the plug-in holds.
int checkCommand(const QStringList &args)
{
    if (args.size() != 1) {
        fail(QStringLiteral("check takes one job file"));
        return 2;
    }
    QL_GcodeInterface *plugin = loadKerfGen();
    if (!plugin)
        return 1;
    Job job;
    QString error;
    if (!loadJob(args.value(0), plugin->machineTypeNames().size(), job, error)) {
        fail(error);
        return 1;
    }
    configure(plugin, job);
    out() << QStringLiteral("job:          %1\n").arg(args.value(0))
          << QStringLiteral("dialect:      %1\n").arg(plugin->machineTypeName())
          << QStringLiteral("records:      %1 parts, %2 marks\n").arg(job.parts.size()).arg(job.marks.size())
          << QStringLiteral("origin:       (%1, %2)\n").arg(plugin->origin.x).arg(plugin->origin.y);
    printKerfgenCounters(plugin);
    out().flush();
    return 0;
}
