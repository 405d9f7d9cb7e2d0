/*
 * Parses the read command's arguments, loads the plug-in, sets it up from the job and the dialect,
 * and reads the program back. It then prints a summary and writes a picture of the program. The
 * plug-in's setters all run before readProgram, and the container it returns is owned here from
 * then on. Exit codes are 2 for bad arguments, 1 for any failure and 0 otherwise.
 */
#include "HostCommands.h"

#include "JobFile.h"
#include "ProgramPicture.h"
#include "ProgramSummary.h"
#include "QL_GcodeInterface.h"

#include <QFileInfo>

#include <memory>

namespace {

// dialectGiven separates an explicit --dialect, which is range-checked, from the default of 0.
struct ReadOptions {
    QString program;
    QString jobPath;
    int dialect = 0;
    bool dialectGiven = false;
    QString picture;  // base path of the .svg and .png files
};

// Fails on an unknown option, on an option missing its value (which falls to the last branch), on
// a second program path, on a non-numeric dialect or when there is no program at all.
bool parseOptions(const QStringList &args, ReadOptions &options)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--job") && hasValue) {
            options.jobPath = args.at(++i);
        } else if (arg == QLatin1String("--dialect") && hasValue) {
            bool ok = false;
            options.dialect = args.at(++i).toInt(&ok);
            options.dialectGiven = true;
            if (!ok)
                return false;
        } else if (arg == QLatin1String("--picture") && hasValue) {
            options.picture = args.at(++i);
        } else if (!arg.startsWith(QLatin1String("--")) && options.program.isEmpty()) {
            options.program = arg;
        } else {
            return false;
        }
    }
    // With no --picture the files go next to the program, so prog.nc gives prog.nc.svg and
    // prog.nc.png.
    if (options.picture.isEmpty())
        options.picture = options.program;
    return !options.program.isEmpty();
}

// Formats a coordinate pair with three decimals, e.g. (12.500, 0.000).
QString point(double x, double y)
{
    return QStringLiteral("(%1, %2)").arg(x, 0, 'f', 3).arg(y, 0, 'f', 3);
}

void printSummary(const ProgramSummary &s)
{
    // A non-zero count of other kinds is added to the moves line before its newline, which the
    // next output supplies.
    out() << QStringLiteral("moves:        %1 rapid, %2 marking, %3 first cut, %4 cut")
                 .arg(s.rapids).arg(s.markings).arg(s.firstCuts).arg(s.cuts);
    if (s.others > 0)
        out() << QStringLiteral(", %1 other").arg(s.others);
    out() << QStringLiteral("\ncut length:   %1 mm\n").arg(s.cutLength, 0, 'f', 3)
          << QStringLiteral("rapid length: %1 mm\n").arg(s.rapidLength, 0, 'f', 3)
          << QStringLiteral("mark length:  %1 mm\n").arg(s.markLength, 0, 'f', 3)
          << QStringLiteral("pierces:      %1\n").arg(s.pierces);
    if (s.hasBounds) {
        // bounds was built from the minimum and maximum corners, so left/top is the minimum x and
        // y and right/bottom is the maximum.
        out() << QStringLiteral("bounds:       %1 to %2, %3 x %4 mm\n")
                     .arg(point(s.bounds.left(), s.bounds.top()), point(s.bounds.right(), s.bounds.bottom()))
                     .arg(s.bounds.width(), 0, 'f', 3)
                     .arg(s.bounds.height(), 0, 'f', 3);
    } else {
        out() << QStringLiteral("bounds:       none (no moves)\n");
    }
}

} // namespace

// Reads a program back through the plug-in, prints what it does and draws it.
int readCommand(const QStringList &args)
{
    ReadOptions options;
    if (!parseOptions(args, options)) {
        fail(QStringLiteral("read takes a program file, and optionally --job <job.json>, --dialect <n> and "
                            "--picture <base path>"));
        return 2;
    }
    QL_GcodeInterface *plugin = loadKerfGen();
    if (!plugin)
        return 1;
    // Read with a dialect that does not exist, a program would come back
    // under an empty name with another dialect's marking codes.
    const int dialectCount = plugin->machineTypeNames().size();
    // Checked before the job loads, and only when --dialect was given; loadJob is given the same
    // count.
    if (options.dialectGiven && (options.dialect < 1 || options.dialect > dialectCount)) {
        fail(QStringLiteral("there is no dialect %1: the dialects are 1 to %2 (quorlex-host list)")
                 .arg(options.dialect).arg(dialectCount));
        return 1;
    }

    // The job gives the dialect, the settings the program was written with
    // (code ratio, marking offset), the sheet and the origin.
    Job job;
    if (!options.jobPath.isEmpty()) {
        QString error;
        if (!loadJob(options.jobPath, dialectCount, job, error)) {
            fail(error);
            return 1;
        }
    }
    // An explicit --dialect wins, then a positive dialect from the job, then dialect 1.
    const int dialect = options.dialectGiven ? options.dialect : (job.dialect > 0 ? job.dialect : 1);
    plugin->setMachineType(dialect);
    plugin->setParameters(job.settings);
    plugin->setSheet(job.sheet.get());
    if (job.hasOrigin)
        plugin->setOrigin(job.origin);
    plugin->setFileName(options.program);

    Shx_Container *result = nullptr;
    if (!plugin->readProgram(&result)) {
        fail(QStringLiteral("could not read %1").arg(options.program));
        return 1;
    }
    // The container read back is ours now.
    const std::unique_ptr<Shx_Container> program(result);
    const ProgramSummary summary = summarize(*program);

    out() << QStringLiteral("program:      %1\n").arg(options.program)
          << QStringLiteral("dialect:      %1\n").arg(plugin->machineTypeName());
    printSummary(summary);
    // Flushed so the summary is out before the warning below.
    out().flush();
    // Not an error (an empty program reads as empty), but most often the
    // wrong file or the wrong dialect.
    if (summary.rapids + summary.markings + summary.firstCuts + summary.cuts + summary.others == 0)
        fail(QStringLiteral("no moves found: is this a cutting program for dialect %1?").arg(dialect));

    // The picture is drawn even for an empty program, and the warning above does not change the
    // exit code.
    const ProgramPicture picture(*program, summary, job.sheet.get(),
                                 QStringLiteral("%1  ·  %2").arg(QFileInfo(options.program).fileName(),
                                                                 plugin->machineTypeName()));
    const QString svg = options.picture + QStringLiteral(".svg");
    const QString png = options.picture + QStringLiteral(".png");
    // A failed SVG leaves the PNG unwritten, and the paths are printed either way before the
    // failure is reported.
    const bool drawn = picture.writeSvg(svg) && picture.writePng(png);
    out() << QStringLiteral("picture:      %1, %2\n").arg(svg, png);
    out().flush();
    if (!drawn) {
        fail(QStringLiteral("could not write the picture %1 / %2").arg(svg, png));
        return 1;
    }
    return 0;
}
