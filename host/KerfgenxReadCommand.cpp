/*
 * Reads a program file back through the kerfgenx plug-in configured from a job file, prints how
 * many moves of each kind it holds and how long they are, and writes an SVG and a PNG picture of
 * it. kerfgenxForJob loads the job and sets up the plug-in before readProgram is called. The
 * container it returns is owned here, and summarize, printKinds and ProgramPicture all work on it.
 */
#include "HostCommands.h"

#include "KerfgenxJob.h"
#include "ProgramPicture.h"
#include "ProgramSummary.h"
#include "QL_GcodeXInterface.h"

#include <QFileInfo>

#include <memory>

namespace {

// The move kinds the cutting-machine reader puts on its entities.
struct KindRow {
    int kind;
    const char *label;
};

const KindRow kKinds[] = {
    {1, "traverses:    "},
    {2, "path marks:   "},
    {4, "cuts:         "},
    {5, "text marks:   "},
    {6, "drilled holes:"},
};

// For each kind row the whole program is scanned once, and null entities are skipped. A kind with
// no moves still prints its line, with a count of 0 and 0.000 mm.
void printKinds(const Shx_Container &program)
{
    for (const KindRow &row : kKinds) {
        int count = 0;
        double length = 0.0;
        for (const Shx_Entity *entity : program.children) {
            if (entity && entity->moveKind() == row.kind) {
                ++count;
                length += entity->length();
            }
        }
        out() << QStringLiteral("%1 %2, %3 mm\n").arg(QLatin1String(row.label)).arg(count).arg(length, 0, 'f', 3);
    }
}

} // namespace

// Reads a kerfgenx program back with the settings of its job, prints what
// it does by move kind and draws it.
int kerfgenxReadCommand(const QStringList &args)
{
    if (args.size() != 2 && args.size() != 3) {
        fail(QStringLiteral("xread takes a job file, a program file and optionally the picture's base path"));
        return 2;
    }
    KerfgenxJob job;
    QL_GcodeXInterface *plugin = kerfgenxForJob(args.at(0), args.at(1), job);
    if (!plugin)
        return 1;
    // configureKerfgenx handed the job's speed table to the plug-in; reading goes ahead with no
    // host data set.
    plugin->setHostData(nullptr);

    Shx_Container *result = nullptr;
    if (!plugin->readProgram(&result)) {
        fail(QStringLiteral("could not read %1").arg(args.at(1)));
        return 1;
    }
    // The container read back is ours now.
    const std::unique_ptr<Shx_Container> program(result);
    const ProgramSummary summary = summarize(*program);
    out() << QStringLiteral("program:      %1\n").arg(args.at(1))
          << QStringLiteral("machine:      %1\n").arg(plugin->machineName(job.family));
    printKinds(*program);

    // With no third argument the picture's base path is the program path itself, so program.nc
    // yields program.nc.svg and program.nc.png.
    const QString base = args.value(2, args.at(1));
    const ProgramPicture picture(*program, summary, job.sheet.get(),
                                 QStringLiteral("%1  ·  %2").arg(QFileInfo(args.at(1)).fileName(),
                                                                 plugin->machineName(job.family)));
    // The PNG is only attempted if the SVG was written. The picture line is printed either way,
    // before any failure is reported.
    const bool drawn = picture.writeSvg(base + QStringLiteral(".svg")) && picture.writePng(base + QStringLiteral(".png"));
    out() << QStringLiteral("picture:      %1.svg, %1.png\n").arg(base);
    out().flush();
    if (!drawn) {
        fail(QStringLiteral("could not write the picture %1.svg / %1.png").arg(base));
        return 1;
    }
    return 0;
}
