/*
 * Parses the nest command line, then imports each DXF drawing's closed parts together with the
 * marks lying inside them. It nests every copy onto sheets, and for each sheet it plans the cuts
 * and writes a job file, a program and a read-back picture. These go through either the kerfgen
 * plug-in (--dialect) or the kerfgenx plug-in (--family). Data flows from NestRequest to Orders,
 * then through nest::nestParts and planFor to writeKerfgenSheet or writeKerfgenxSheet, and a text
 * summary is printed and saved as summary.txt. Orders.parts and Orders.marks grow in step, so an
 * order index from the nester selects the same part in both.
 */
#include "HostCommands.h"

#include "ContourDistance.h"
#include "DxfImport.h"
#include "JobFile.h"
#include "JobJson.h"
#include "JobProgram.h"
#include "KerfgenxJob.h"
#include "Nesting.h"
#include "QL_GcodeInterface.h"
#include "QL_GcodeXInterface.h"
#include "ReadBackPicture.h"
#include "SaveWhole.h"
#include "SheetPlan.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>

#include <cmath>
#include <cstdio>

namespace {

// One drawing argument: its file path and how many copies of each of its parts to nest.
struct DrawingOrder {
    QString path;
    int count = 1;
};

// Everything parsed from the command line. Dialect and family stay 0 until given, and once
// parseArgs succeeds exactly one of them is non-zero.
struct NestRequest {
    std::vector<DrawingOrder> drawings;
    nest::NestOptions options;
    QString outFolder;
    int dialect = 0;
    int family = 0;
    cam::ImportOptions import;
    cam::PlanOptions plan;
};

// Refuses text that is not an integer, as well as zero and negative values. The target is written
// even when false is returned.
bool wholePositive(const QString &text, int &value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value > 0;
}

// Anything that parses to infinity or NaN is refused, along with text that is not a number at all.
bool number(const QString &text, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

// "<drawing.dxf>[:count]"; a path that is itself a file keeps any colon.
bool drawingOrder(const QString &arg, DrawingOrder &order, QString &error)
{
    // The last colon splits the path from the count, so "C:/parts/a.dxf:3" gives the path
    // C:/parts/a.dxf and 3 copies. An argument that names an existing file is taken whole, with
    // one copy.
    const int colon = arg.lastIndexOf(QLatin1Char(':'));
    order.path = arg;
    order.count = 1;
    if (colon < 0 || QFileInfo(arg).isFile())
        return true;
    order.path = arg.left(colon);
    // A count of 0, a negative count or non-numeric text after the colon is an error, not a
    // fallback to one copy.
    if (!wholePositive(arg.mid(colon + 1), order.count)) {
        error = QStringLiteral("nest: the count in \"%1\" must be a positive whole number").arg(arg);
        return false;
    }
    return true;
}

// Handles one option that takes a value. It writes straight into the request, so a repeated option
// keeps its last value.
bool option(const QString &name, const QString &value, NestRequest &r, QString &error)
{
    bool ok = true;
    nest::NestOptions &o = r.options;
    if (name == QLatin1String("--sheet")) {
        // --sheet takes width x height: 3000x1500 sets a sheet 3000 mm wide and 1500 mm high. An
        // upper-case X or a third field gives other than two pieces and is refused.
        const QStringList size = value.split(QLatin1Char('x'));
        ok = size.size() == 2 && number(size.at(0), o.sheetWidth) && number(size.at(1), o.sheetHeight)
             && o.sheetWidth > 0 && o.sheetHeight > 0;
    } else if (name == QLatin1String("--sheets")) {
        ok = wholePositive(value, o.maxSheets);
    } else if (name == QLatin1String("--margin")) {
        ok = number(value, o.margin) && o.margin >= 0;
    } else if (name == QLatin1String("--spacing")) {
        ok = number(value, o.spacing) && o.spacing >= 0;
    } else if (name == QLatin1String("--rotations")) {
        // The list replaces any earlier --rotations, with each comma-separated angle in degrees.
        // Once one angle fails to parse, ok stays false, so the whole value is reported as bad.
        o.rotations.clear();
        for (const QString &angle : value.split(QLatin1Char(','))) {
            double degrees = 0;
            ok = ok && number(angle, degrees);
            o.rotations.push_back(degrees);
        }
    } else if (name == QLatin1String("--dialect")) {
        ok = wholePositive(value, r.dialect);
    } else if (name == QLatin1String("--family")) {
        // The family is limited to 1 to 4. The dialect's upper bound depends on the loaded plug-in
        // and is checked in nestCommand.
        ok = wholePositive(value, r.family) && r.family <= 4;
    } else if (name == QLatin1String("--out")) {
        r.outFolder = value;
    } else if (name == QLatin1String("--lead-in")) {
        ok = number(value, r.plan.leads.leadIn) && r.plan.leads.leadIn >= 0;
    } else if (name == QLatin1String("--lead-out")) {
        ok = number(value, r.plan.leads.leadOut) && r.plan.leads.leadOut >= 0;
    } else {
        error = QStringLiteral("nest: unknown option %1").arg(name);
        return false;
    }
    // An unknown option has already returned with its own message, so this one covers only a value
    // that did not parse or is out of range.
    if (!ok)
        error = QStringLiteral("nest: bad value \"%1\" for %2").arg(value, name);
    return ok;
}

bool parseArgs(const QStringList &args, NestRequest &r, QString &error)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // --mirror and --fill-holes take no value. Every other argument starting with -- consumes
        // the next argument as its value, even if that one also starts with --.
        if (arg == QLatin1String("--mirror")) {
            r.options.mirror = true;
        } else if (arg == QLatin1String("--fill-holes")) {
            r.options.fillHoles = true;
        } else if (arg.startsWith(QLatin1String("--"))) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("nest: %1 needs a value").arg(arg);
                return false;
            }
            if (!option(arg, args.at(++i), r, error))
                return false;
        } else {
            DrawingOrder order;
            if (!drawingOrder(arg, order, error))
                return false;
            r.drawings.push_back(order);
        }
    }
    // Without any drawing or without --out, nothing is imported.
    if (r.drawings.empty() || r.outFolder.isEmpty()) {
        error = QStringLiteral("nest takes one or more drawings and --out <folder>");
        return false;
    }
    if (r.dialect && r.family) {
        error = QStringLiteral("nest: either --dialect or --family, not both");
        return false;
    }
    // With neither given, dialect 1 of the kerfgen plug-in is used.
    if (!r.dialect && !r.family)
        r.dialect = 1;
    const nest::NestOptions &o = r.options;
    // The margin applies on both sides: a 1000 x 500 sheet with a 250 mm margin is refused,
    // because 500 <= 2 * 250.
    if (o.sheetWidth <= 2 * o.margin || o.sheetHeight <= 2 * o.margin) {
        error = QStringLiteral("nest: the sheet %1 x %2 mm leaves no room inside a margin of %3 mm")
                    .arg(o.sheetWidth).arg(o.sheetHeight).arg(o.margin);
        return false;
    }
    return true;
}

// The parts of every drawing, each the number of times asked, named after
// the drawing; a mark goes with the part it lies in.
struct Orders {
    // One order for each part of each drawing: a drawing with three parts given as :2 adds three
    // orders of two copies each.
    std::vector<nest::PartOrder> parts;
    std::vector<std::vector<cam::Contour>> marks; // per order, in the drawing's place
};

bool importDrawings(const NestRequest &r, Orders &orders, QString &error)
{
    for (const DrawingOrder &d : r.drawings) {
        cam::Drawing drawing;
        cam::ImportReport report;
        if (!cam::importDxf(d.path, r.import, drawing, report, error))
            return false;
        // A drawing with only marks and no closed part stops the whole command instead of being
        // skipped.
        if (drawing.parts.empty()) {
            error = QStringLiteral("%1: no closed part to nest").arg(d.path);
            return false;
        }
        const QString base = QFileInfo(d.path).completeBaseName();
        for (size_t k = 0; k < drawing.parts.size(); ++k) {
            const cam::Part &part = drawing.parts[k];
            // A drawing with one part is named after its file, such as bracket. With several parts
            // the names are bracket part 1, bracket part 2 and so on.
            const QString name = drawing.parts.size() == 1 ? base : QStringLiteral("%1 part %2").arg(base).arg(k + 1);
            orders.parts.push_back({name, part, d.count});
            std::vector<cam::Contour> marks;
            for (const cam::Contour &mark : drawing.marks) {
                // A mark goes with every part whose outer contour holds its first segment's start.
                // A mark inside no part, or one with no segments, is kept with none.
                if (!mark.segments.empty() && nest::insideContour(mark.segments.front().start, part.outer))
                    marks.push_back(mark);
            }
            orders.marks.push_back(marks);
        }
    }
    return true;
}

// Wraps saveWhole, putting the path and saveWhole's reason into the command's error text.
bool saveText(const QString &path, const QByteArray &text, QString &error)
{
    QString reason;
    if (!saveWhole(path, text, reason)) {
        error = QStringLiteral("%1: cannot write (%2)").arg(path, reason);
        return false;
    }
    return true;
}

// One sheet's program through the job file, as `write` would make it from
// that file, then read back and drawn.
bool writeKerfgenSheet(QL_GcodeInterface *plugin, const NestRequest &r, const cam::SheetPlan &plan,
                       const QString &base, QString &error)
{
    const cam::Sheet sheet{r.options.sheetWidth, r.options.sheetHeight};
    const QVariantMap settings{{QStringLiteral("Decimals"), 2},
                               {QStringLiteral("CodeRatio"), plugin->defaultCodeRatio(r.dialect)}};
    const QString jobPath = base + QStringLiteral(".json");
    // The sheet's job carries two decimals and the dialect's default code ratio, and is saved
    // before anything is written from it.
    if (!saveText(jobPath, QJsonDocument(cam::kerfgenJob(plan, r.dialect, settings, sheet)).toJson(), error))
        return false;
    Job job;
    // The program is made from the job as loaded back from the saved JSON, so it matches what a
    // later write of that file would produce.
    if (!loadJob(jobPath, plugin->machineTypeNames().size(), job, error))
        return false;
    const QString program = base + QStringLiteral(".nc");
    // The plug-in is switched to the loaded job's dialect before writeJobProgram is called.
    plugin->setMachineType(job.dialect);
    if (!writeJobProgram(plugin, job, program)) {
        error = QStringLiteral("%1: the program was not written").arg(program);
        return false;
    }
    Shx_Container *result = nullptr;
    if (!plugin->readProgram(&result)) {
        error = QStringLiteral("could not read %1 back").arg(program);
        return false;
    }
    return drawReadBack(result, job.sheet.get(), program, plugin->machineTypeName(), base, error);
}

bool writeKerfgenxSheet(const NestRequest &r, const cam::SheetPlan &plan, const QString &base, QString &error)
{
    const cam::Sheet sheet{r.options.sheetWidth, r.options.sheetHeight};
    // The sheet size goes into the parameters with PlateLength as the sheet width and PlateWidth
    // as its height: a 3000x1500 sheet gives PlateLength 3000 and PlateWidth 1500.
    const QVariantMap parameters{{QStringLiteral("CodeRatio"), 1},
                                 {QStringLiteral("Decimals"), 2},
                                 {QStringLiteral("PlateLength"), sheet.width},
                                 {QStringLiteral("PlateWidth"), sheet.height}};
    const QString jobPath = base + QStringLiteral(".json");
    if (!saveText(jobPath, QJsonDocument(cam::kerfgenxJob(plan, r.family, parameters, sheet)).toJson(), error))
        return false;
    const QString program = base + QStringLiteral(".nc");
    KerfgenxJob job;
    // kerfgenxForJob loads this JSON back and configures the plug-in with it and the program path,
    // the same way the xwrite command does.
    QL_GcodeXInterface *plugin = kerfgenxForJob(jobPath, program, job);
    if (!plugin) {
        error = QStringLiteral("%1: the kerfgenx plug-in took no job").arg(program);
        return false;
    }
    const bool written = plugin->writeProgram(job.tasks);
    plugin->setHostData(nullptr); // the table dies with the job
    if (!written) {
        error = QStringLiteral("%1: the program was not written").arg(program);
        return false;
    }
    plugin->setParameter(8, program);
    Shx_Container *result = nullptr;
    if (!plugin->readProgram(&result)) {
        error = QStringLiteral("could not read %1 back").arg(program);
        return false;
    }
    return drawReadBack(result, job.sheet.get(), program, plugin->machineName(job.family), base, error);
}

// The nested sheet's cuts: kerf side, leads (kept off the neighbours, as
// on any sheet) and cutting order; marks move with their parts.
cam::SheetPlan planFor(const nest::Sheet &sheet, const Orders &orders, const cam::PlanOptions &options)
{
    std::vector<cam::Part> parts;
    std::vector<cam::Contour> marks;
    // Each placed part's marks are copied and moved by that part's placement, so they land where
    // the part was put.
    for (const nest::PlacedPart &p : sheet.parts) {
        parts.push_back(p.part);
        for (const cam::Contour &mark : orders.marks[p.order]) {
            cam::Contour moved = mark;
            for (cam::Segment &s : moved.segments) {
                s.start = p.placement.apply(s.start);
                s.end = p.placement.apply(s.end);
                // Besides moving the endpoints, a mirrored placement reverses each arc's
                // direction, which flips the sign of its bulge.
                if (p.placement.mirrored)
                    s.bulge = -s.bulge;
            }
            marks.push_back(moved);
        }
    }
    // The planning options carry the lead lengths given by --lead-in and --lead-out.
    return cam::planSheet(parts, marks, {}, options);
}

// Utilisation is part area over sheet area. A 3000 x 1500 sheet holding 2700000 mm² of parts is
// 2700000 / 4500000 = 60.0 %, and the overall figure divides by the area of all sheets used.
QString summary(const nest::NestResult &result, const Orders &orders, const NestRequest &r)
{
    const double sheetArea = r.options.sheetWidth * r.options.sheetHeight;
    QString text;
    double total = 0;
    int placed = 0;
    for (size_t s = 0; s < result.sheets.size(); ++s) {
        const nest::Sheet &sheet = result.sheets[s];
        total += sheet.partArea;
        placed += int(sheet.parts.size());
        text += QStringLiteral("sheet-%1: %2 parts, utilisation %3 %\n")
                    .arg(s + 1)
                    .arg(sheet.parts.size())
                    .arg(100 * sheet.partArea / sheetArea, 0, 'f', 1);
        // Counts how many copies of each order landed on this sheet, so the sheet lists its parts
        // by name with a count for each.
        std::vector<int> perOrder(orders.parts.size(), 0);
        for (const nest::PlacedPart &p : sheet.parts)
            ++perOrder[p.order];
        for (size_t o = 0; o < perOrder.size(); ++o) {
            if (perOrder[o])
                text += QStringLiteral("  %1 x %2\n").arg(perOrder[o]).arg(orders.parts[o].name);
        }
    }
    const double used = sheetArea * double(result.sheets.size());
    text += QStringLiteral("sheets used:  %1 (%2 x %3 mm)\n")
                .arg(result.sheets.size()).arg(r.options.sheetWidth).arg(r.options.sheetHeight);
    text += QStringLiteral("parts placed: %1 of %2\n").arg(placed).arg(placed + int(result.unplaced.size()));
    // With no sheet used, the overall utilisation prints as 0.0 instead of dividing by zero.
    text += QStringLiteral("utilisation:  %1 % overall\n").arg(used > 0 ? 100 * total / used : 0.0, 0, 'f', 1);
    if (!result.unplaced.empty())
        text += QStringLiteral("not placed:   %1\n").arg(result.unplaced.size());
    for (const nest::Unplaced &u : result.unplaced)
        text += QStringLiteral("  %1 #%2: %3\n").arg(orders.parts[u.order].name).arg(u.copy + 1).arg(u.reason);
    return text;
}

} // namespace

// Nests the parts of several drawings on as many sheets as they need and
// writes each sheet's program, job and picture, with a summary.
int nestCommand(const QStringList &args)
{
    NestRequest r;
    QString error;
    if (!parseArgs(args, r, error)) {
        fail(error);
        return 1;
    }
    Orders orders;
    if (!importDrawings(r, orders, error)) {
        fail(error);
        return 1;
    }
    // The plugin stays null for --family, and that null later selects the kerfgenx writer for
    // every sheet.
    QL_GcodeInterface *plugin = nullptr;
    if (r.dialect) {
        plugin = loadKerfGen();
        if (!plugin)
            return 1;
        // The upper bound of --dialect is only known once the kerfgen plug-in is loaded and its
        // dialect list is available.
        if (r.dialect > plugin->machineTypeNames().size()) {
            fail(QStringLiteral("nest: --dialect must be a whole number from 1 to %1")
                     .arg(plugin->machineTypeNames().size()));
            return 1;
        }
    }

    // Long nests say how far they are, every few seconds.
    QElapsedTimer clock;
    clock.start();
    qint64 lastReport = 0;
    // The callback prints at most once per 2000 ms of elapsed time: after a report at 2.1 s, calls
    // before 4.1 s stay silent. It captures the timer and the last report time by reference.
    r.options.progress = [&clock, &lastReport](int placed, int total) {
        if (clock.elapsed() - lastReport < 2000)
            return;
        lastReport = clock.elapsed();
        std::fprintf(stderr, "nest: %d of %d parts placed (%.0f s)\n", placed, total, lastReport / 1000.0);
    };
    const nest::NestResult result = nest::nestParts(orders.parts, r.options);

    // The output folder is only created after import and nesting, so bad options or drawings leave
    // nothing on disk.
    if (!QDir().mkpath(r.outFolder)) {
        fail(QStringLiteral("cannot create the folder %1").arg(r.outFolder));
        return 1;
    }
    const QDir folder(r.outFolder);
    for (size_t s = 0; s < result.sheets.size(); ++s) {
        const cam::SheetPlan plan = planFor(result.sheets[s], orders, r.plan);
        // Sheet s is written under the base name sheet-(s+1), such as sheet-1.json and sheet-1.nc.
        const QString base = folder.filePath(QStringLiteral("sheet-%1").arg(s + 1));
        const bool written = plugin ? writeKerfgenSheet(plugin, r, plan, base, error)
                                    : writeKerfgenxSheet(r, plan, base, error);
        // The first sheet that fails stops the command, and sheets already written stay in the
        // folder.
        if (!written) {
            fail(error);
            return 1;
        }
        for (const QString &note : plan.notes)
            out() << QStringLiteral("sheet-%1: %2\n").arg(s + 1).arg(note);
    }
    const QString text = summary(result, orders, r);
    out() << text;
    out().flush();
    // The summary is printed before it is saved, so it still shows when summary.txt cannot be
    // written.
    if (!saveText(folder.filePath(QStringLiteral("summary.txt")), text.toUtf8(), error)) {
        fail(error);
        return 1;
    }
    return 0;
}
