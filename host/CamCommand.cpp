/*
 * Implements the cam command: parses its arguments, imports a DXF drawing, fits it on the sheet,
 * plans the cutting, and hands a job to one of two plug-ins. Exactly one of --dialect or --family
 * picks the writer. The job is saved as JSON first and the plug-in writes from that file, so the
 * program matches what a saved job would give. The program is staged beside its target and renamed
 * over it once written, and unless --no-picture is given it is read back and drawn. Exit status is
 * 2 for bad arguments and 1 for any other failure.
 */
#include "HostCommands.h"

#include "DxfImport.h"
#include "JobFile.h"
#include "JobJson.h"
#include "JobProgram.h"
#include "KerfgenCounters.h"
#include "KerfgenxJob.h"
#include "QL_GcodeInterface.h"
#include "QL_GcodeXInterface.h"
#include "ReadBackPicture.h"
#include "SaveWhole.h"
#include "SheetFit.h"
#include "SheetPlan.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Everything the command line sets; the defaults hold for options not given.
struct CamRequest {
    QString drawing;
    QString program;
    int dialect = 0;
    int family = 0;
    cam::Sheet sheet;
    cam::ImportOptions import;
    cam::PlanOptions plan;
    int decimals = 2;
    QString jobPath;
    QString picture;
    bool withPicture = true; // read the program back and draw it
};

// Accepts zero as well as positive numbers; options that need more than zero test that themselves.
bool positiveNumber(const QString &text, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && value >= 0;
}

// One option with its value; false when the value is no good.
bool option(const QString &name, const QString &value, CamRequest &r)
{
    bool ok = true;
    if (name == QLatin1String("--dialect")) {
        r.dialect = value.toInt(&ok);
    } else if (name == QLatin1String("--family")) {
        r.family = value.toInt(&ok);
    } else if (name == QLatin1String("--sheet")) {
        // Expects width x height, e.g. "3000x1500" gives width 3000 and height 1500; both must be
        // above zero.
        const QStringList size = value.split(QLatin1Char('x'));
        ok = size.size() == 2 && positiveNumber(size.at(0), r.sheet.width) && positiveNumber(size.at(1), r.sheet.height)
             && r.sheet.width > 0 && r.sheet.height > 0;
    } else if (name == QLatin1String("--kerf-layer")) {
        r.import.cutLayer = value;
    } else if (name == QLatin1String("--mark-layer")) {
        r.import.markLayer = value;
    } else if (name == QLatin1String("--lead-in")) {
        ok = positiveNumber(value, r.plan.leads.leadIn);
    } else if (name == QLatin1String("--lead-out")) {
        ok = positiveNumber(value, r.plan.leads.leadOut);
    } else if (name == QLatin1String("--lead-shape")) {
        // Any other word fails the option; the parse then stops, so the Arc fallback is never
        // used.
        ok = value == QLatin1String("arc") || value == QLatin1String("line");
        r.plan.leads.shape = value == QLatin1String("line") ? cam::LeadShape::Line : cam::LeadShape::Arc;
    } else if (name == QLatin1String("--tolerance")) {
        ok = positiveNumber(value, r.import.tolerance) && r.import.tolerance > 0;
    } else if (name == QLatin1String("--open-paths")) {
        ok = value == QLatin1String("cut") || value == QLatin1String("skip");
        r.plan.cutOpenPaths = value == QLatin1String("cut");
    } else if (name == QLatin1String("--decimals")) {
        r.decimals = value.toInt(&ok);
        ok = ok && r.decimals >= 0 && r.decimals <= 6;
    } else if (name == QLatin1String("--job")) {
        r.jobPath = value;
    } else if (name == QLatin1String("--picture")) {
        r.picture = value;
    } else {
        // Unknown options fail like bad values, so a misspelt option is reported, not ignored.
        return false;
    }
    return ok;
}

bool parseArgs(const QStringList &args, CamRequest &r, QString &error)
{
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (!arg.startsWith(QLatin1String("--"))) {
            positional << arg;
            continue;
        }
        // The only option without a value, so it is tested before a value is taken.
        if (arg == QLatin1String("--no-picture")) {
            r.withPicture = false;
            continue;
        }
        // Also fails when the option is last and has no value after it.
        if (i + 1 >= args.size() || !option(arg, args.at(i + 1), r)) {
            error = QStringLiteral("cam: bad or missing value for %1").arg(arg);
            return false;
        }
        // Skips the value just consumed.
        ++i;
    }
    // The equality holds when both or neither of dialect and family are set, so exactly one must
    // be given.
    if (positional.size() != 2 || (r.dialect == 0) == (r.family == 0)) {
        error = QStringLiteral("cam takes a drawing, a program file and either --dialect N or --family N");
        return false;
    }
    r.drawing = positional.at(0);
    r.program = positional.at(1);
    // Without --picture the pictures are named after the program.
    if (r.picture.isEmpty())
        r.picture = r.program;
    return true;
}


void printFound(const cam::Drawing &drawing, const cam::ImportReport &report, const cam::SheetPlan &plan)
{
    // Counts holes over all parts for the summary line.
    size_t holes = 0;
    for (const cam::Part &p : drawing.parts)
        holes += p.holes.size();
    out() << QStringLiteral("units:        %1 (x %2 to mm)\n").arg(report.units).arg(report.unitScale)
          << QStringLiteral("found:        %1 parts, %2 holes, %3 open chains, %4 marks\n")
                 .arg(drawing.parts.size())
                 .arg(holes)
                 .arg(drawing.openChains.size())
                 .arg(drawing.marks.size())
          << QStringLiteral("left out:     %1 on other, frozen or off layers, %2 not cuttable (text, hatch, ...), "
                            "%3 duplicates, %4 of no length\n")
                 .arg(report.skippedLayers)
                 .arg(report.unsupported)
                 .arg(report.duplicates)
                 .arg(report.zeroLength);
    for (const QString &note : report.notes)
        out() << QStringLiteral("  %1\n").arg(note);
    for (const QString &note : plan.notes)
        out() << QStringLiteral("  %1\n").arg(note);
    // Rapid travel is shown before and after ordering, to three decimals.
    out() << QStringLiteral("rapids:       %1 mm in the drawing's order, %2 mm ordered\n")
                 .arg(plan.rapidBefore, 0, 'f', 3)
                 .arg(plan.rapidAfter, 0, 'f', 3);
}

bool saveJson(const QString &path, const QJsonObject &job, QString &error)
{
    QString reason;
    // saveWhole gives its own reason, which goes into the message.
    if (!saveWhole(path, QJsonDocument(job).toJson(), reason)) {
        error = QStringLiteral("%1: cannot write the job (%2)").arg(path, reason);
        return false;
    }
    return true;
}

// The program is written under its own name in a scratch folder beside it
// and moved over the target only once whole: a failed run leaves any older
// program untouched. The name matters: headers print it.
struct Staging {
    // The QTemporaryDir template puts the scratch folder in the program's own directory, so the
    // final rename stays on one file system.
    explicit Staging(const QString &program)
        : folder(QFileInfo(program).absoluteDir().filePath(QStringLiteral(".cam-XXXXXX"))),
          file(QDir(folder.path()).filePath(QFileInfo(program).fileName())), target(program)
    {
    }
    bool commit() const
    {
        // std::rename returns 0 on success; until then the staged file lives in the scratch
        // folder, which QTemporaryDir removes with its contents when Staging goes away.
        return std::rename(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) == 0;
    }
    // folder must stay declared before file: file is built from folder.path() in the constructor,
    // and members are set up in declaration order.
    QTemporaryDir folder;
    QString file;
    QString target;
};

// Draws the program read back, on the sheet's outline, as `read` does.
bool drawPicture(Shx_Container *result, const Shx_Container *sheet, const CamRequest &r, const QString &machine)
{
    QString error;
    const bool drawn = drawReadBack(result, sheet, r.program, machine, r.picture, error);
    // The picture names are printed even when drawing fails, before the error.
    out() << QStringLiteral("picture:      %1.svg, %1.png\n").arg(r.picture);
    if (!drawn)
        fail(error);
    return drawn;
}

// The job goes through the job reader like any job file, so the program is
// exactly what `write` makes of the job written with --job.
int writeKerfgen(const CamRequest &r, const cam::SheetPlan &plan, const QString &jobPath)
{
    QL_GcodeInterface *plugin = loadKerfGen();
    if (!plugin)
        return 1;
    // Valid dialects are 1 to the number of names the plug-in lists.
    const int dialects = plugin->machineTypeNames().size();
    if (r.dialect < 1 || r.dialect > dialects) {
        fail(QStringLiteral("cam: --dialect must be a whole number from 1 to %1").arg(dialects));
        return 2;
    }
    // The code ratio is the plug-in's default for the chosen dialect.
    QVariantMap settings{{QStringLiteral("Decimals"), r.decimals},
                         {QStringLiteral("CodeRatio"), plugin->defaultCodeRatio(r.dialect)}};
    QString error;
    if (!saveJson(jobPath, cam::kerfgenJob(plan, r.dialect, settings, r.sheet), error)) {
        fail(error);
        return 1;
    }
    Job job;
    // The job just saved is loaded back, so the program comes from the same reading as a saved job
    // file.
    if (!loadJob(jobPath, dialects, job, error)) {
        fail(error);
        return 1;
    }
    const Staging staging(r.program);
    // The dialect comes from the loaded job, not from the request.
    plugin->setMachineType(job.dialect);
    // Short-circuit order: no write without a scratch folder and no rename after a failed write,
    // so the target keeps its older content.
    if (!staging.folder.isValid() || !writeJobProgram(plugin, job, staging.file) || !staging.commit()) {
        fail(QStringLiteral("%1: the program was not written").arg(r.program));
        return 1;
    }
    out() << QStringLiteral("program:      %1\n").arg(r.program)
          << QStringLiteral("dialect:      %1\n").arg(plugin->machineTypeName());
    printKerfgenCounters(plugin);
    if (!r.withPicture)
        return 0;

    // Points the plug-in at the committed program, not the staged file, which has been renamed
    // away.
    plugin->setFileName(r.program);
    Shx_Container *result = nullptr;
    if (!plugin->readProgram(&result)) {
        fail(QStringLiteral("could not read %1 back").arg(r.program));
        return 1;
    }
    return drawPicture(result, job.sheet.get(), r, plugin->machineTypeName()) ? 0 : 1;
}

int writeKerfgenx(const CamRequest &r, const cam::SheetPlan &plan, const QString &jobPath)
{
    // The family is checked here, before any job file is written.
    if (r.family < 1 || r.family > 4) {
        fail(QStringLiteral("cam: --family must be 1, 2, 3 or 4"));
        return 2;
    }
    // Plate length takes the sheet width and plate width the sheet height.
    const QVariantMap parameters{{QStringLiteral("CodeRatio"), 1},
                                 {QStringLiteral("Decimals"), r.decimals},
                                 {QStringLiteral("PlateLength"), r.sheet.width},
                                 {QStringLiteral("PlateWidth"), r.sheet.height}};
    QString error;
    if (!saveJson(jobPath, cam::kerfgenxJob(plan, r.family, parameters, r.sheet), error)) {
        fail(error);
        return 1;
    }
    const Staging staging(r.program);
    KerfgenxJob job;
    // The plug-in is set up to write into the staged file; on a null return this function returns
    // 1 without a message of its own.
    QL_GcodeXInterface *plugin = kerfgenxForJob(jobPath, staging.file, job);
    if (!plugin)
        return 1;
    // The write is skipped when the scratch folder could not be made.
    const bool written = staging.folder.isValid() && plugin->writeProgram(job.tasks);
    // Cleared before any return, whether the write worked or not.
    plugin->setHostData(nullptr); // the table dies with the job
    if (!written || !staging.commit()) {
        fail(QStringLiteral("%1: the program was not written").arg(r.program));
        return 1;
    }
    out() << QStringLiteral("program:      %1\n").arg(r.program)
          << QStringLiteral("machine:      %1\n").arg(plugin->machineName(job.family))
          << QStringLiteral("cut length:   %1 mm\n").arg(plugin->parameter(16).toDouble(), 0, 'f', 3)
          << QStringLiteral("rapid length: %1 mm\n").arg(plugin->parameter(17).toDouble(), 0, 'f', 3)
          << QStringLiteral("mark length:  %1 mm\n").arg(plugin->parameter(19).toDouble(), 0, 'f', 3)
          << QStringLiteral("pierces:      %1\n").arg(plugin->parameter(32).toInt());
    if (!r.withPicture)
        return 0;

    plugin->setParameter(8, r.program);
    Shx_Container *result = nullptr;
    if (!plugin->readProgram(&result)) {
        fail(QStringLiteral("could not read %1 back").arg(r.program));
        return 1;
    }
    return drawPicture(result, job.sheet.get(), r, plugin->machineName(job.family)) ? 0 : 1;
}

} // namespace

// From a DXF drawing to a program: import, chain, classify, fit on the
// sheet, kerf side, leads, order, job, program, picture.
int camCommand(const QStringList &args)
{
    // Argument errors return 2; import and fit failures return 1, both after the error is passed
    // to fail.
    CamRequest r;
    QString error;
    if (!parseArgs(args, r, error)) {
        fail(error);
        return 2;
    }
    cam::Drawing drawing;
    cam::ImportReport report;
    if (!cam::importDxf(r.drawing, r.import, drawing, report, error)) {
        fail(error);
        return 1;
    }
    bool moved = false;
    // fitOnSheet may move the drawing; moved reports it for the summary.
    if (!cam::fitOnSheet(drawing, r.sheet, r.plan.cutOpenPaths, moved, error)) {
        fail(QStringLiteral("%1: %2").arg(r.drawing, error));
        return 1;
    }
    const cam::SheetPlan plan = cam::planSheet(drawing.parts, drawing.marks, drawing.openChains, r.plan);
    out() << QStringLiteral("drawing:      %1\n").arg(r.drawing);
    if (moved)
        out() << QStringLiteral("placed:       moved onto the sheet, its corner on the program zero\n");
    printFound(drawing, report, plan);

    // Without --job the job lives in a scratch folder for the run.
    QTemporaryDir scratch;
    // The scratch folder lives until the command returns, so the job file exists for the whole
    // write.
    const QString jobPath = r.jobPath.isEmpty() ? scratch.filePath(QStringLiteral("job.json")) : r.jobPath;
    // A nonzero dialect picks writeKerfgen; parseArgs made sure family is set otherwise.
    const int status = r.dialect ? writeKerfgen(r, plan, jobPath) : writeKerfgenx(r, plan, jobPath);
    // The job path is only named when the user chose it and the write succeeded.
    if (!r.jobPath.isEmpty() && status == 0)
        out() << QStringLiteral("job:          %1\n").arg(r.jobPath);
    // Flushes the summary before the status goes back to the caller.
    out().flush();
    return status;
}
