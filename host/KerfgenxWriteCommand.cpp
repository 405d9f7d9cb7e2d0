#include "HostCommands.h"

#include "KerfgenxJob.h"
#include "QL_GcodeXInterface.h"

namespace {

// Result parameters read back after a program was written.
struct ResultRow {
    int id;
    const char *label;
};

const ResultRow kResults[] = {
    {QGX_Parameter::TotalCutLength, "cut length:   %1 mm\n"},
    {QGX_Parameter::TotalRapidLength, "rapid length: %1 mm\n"},
    {QGX_Parameter::TotalMarkLength, "mark length:  %1 mm\n"},
    {QGX_Parameter::PierceCount, "pierces:      %1\n"},
    {QGX_Parameter::LineTally, "line tally:   %1\n"},
};

} // namespace

// Writes the program of a kerfgenx job and prints the totals the plug-in
// reports through its result parameters.
int kerfgenxWriteCommand(const QStringList &args)
{
    if (args.size() != 2) {
        fail(QStringLiteral("xwrite takes a job file and a program file"));
        return 2;
    }
    KerfgenxJob job;
    QL_GcodeXInterface *plugin = kerfgenxForJob(args.at(0), args.at(1), job);
    if (!plugin)
        return 1;
    const bool written = plugin->writeProgram(job.tasks);
    plugin->setHostData(nullptr); // the table dies with the job
    if (!written) {
        fail(QStringLiteral("no program written to %1").arg(args.at(1)));
        return 1;
    }
    out() << QStringLiteral("program:      %1\n").arg(args.at(1))
          << QStringLiteral("machine:      %1\n").arg(plugin->machineName(job.family));
    for (const ResultRow &row : kResults) {
        const QVariant value = plugin->parameter(row.id);
        out() << QString::fromLatin1(row.label)
                     .arg(value.type() == QVariant::Int ? value.toString() : QString::number(value.toDouble(), 'f', 3));
    }
    out().flush();
    return 0;
}
