// Writes a generated sheet of one million moves (lines and arcs, 3 decimals,
// ratio 1) in dialect 1 and the ESSI dialects 2 and 3, and sets each write
// beside a floor: a plain C loop that writes the same program from the same
// geometry with fprintf. The floor's file is checked against the plug-in's
// (size, line count, bytes) before any figure is given. Runs alternate
// between the two, on fresh geometry each time; every figure is the ratio of
// one run pair, reported as median, min and max over the runs.
#include "Geometry.h"
#include "KerfGen.h"
#include "ProcessMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kMoves = 1000000;
constexpr int kPerPart = 999;
constexpr double kMinimumLength = 0.3; // 0.1 x Decimals: shorter moves are left out

struct Sheet {
    std::vector<std::unique_ptr<Shx_Container>> paths;
    std::vector<std::unique_ptr<ContourRecord>> records;
    QList<ContourRecord *> parts;
};

// Parts of kPerPart moves each: lines of 10 mm and more, and arcs of radius
// 5 mm and more, both ways; each part starts at the origin.
std::unique_ptr<Sheet> buildSheet()
{
    auto sheet = std::make_unique<Sheet>();
    for (int done = 0; done < kMoves; done += kPerPart + 1) {
        auto path = std::make_unique<Shx_Container>();
        for (int i = 0; i < kPerPart; ++i) {
            const double t = i * 0.37;
            if (i % 2 == 0)
                path->children.append(new Shx_Line(Shx_Point(0, 0), Shx_Point(10.0 + t, 3.3 - t)));
            else
                path->children.append(new Shx_Arc(Shx_Point(0, 0), 5.0 + t, 0.1, 1.7, i % 4 == 1));
        }
        auto record = std::make_unique<ContourRecord>();
        record->path = path.get();
        sheet->parts.append(record.get());
        sheet->paths.push_back(std::move(path));
        sheet->records.push_back(std::move(record));
    }
    return sheet;
}

// The texts of one dialect, as its header, contour writer and footer print
// them with no marks, no sheet and compensation on the left.
struct DialectTexts {
    int dialect;
    const char *header;
    const char *cutStart;      // first move of the program is a cut
    const char *cutAfterRapid;
    const char *rapidFirst;    // first move of the program is a rapid
    const char *rapidAfterCut;
    const char *rapid;
    const char *line;
    const char *clockwise;
    const char *counterClockwise;
    const char *footer;
};

const DialectTexts kDialects[] = {
    {1, "G92 X0 Y0\nG21\nG91\n", "G41\nM07\n", "G41\nM07\n", "", "M08\nG40\n", "G00 X%.3f Y%.3f\n",
     "G01 X%.3f Y%.3f\n", "G02 X%.3f Y%.3f I%.3f J%.3f\n", "G03 X%.3f Y%.3f I%.3f J%.3f\n", "M08\nG40\nM02\n"},
    {2, "", "29\n7\n", "6\n29\n7\n", "5\n", "8\n38\n5\n", "%+.3f%+.3f\n", "%+.3f%+.3f\n", "%+.3f%+.3f%+.3f%+.3f-\n",
     "%+.3f%+.3f%+.3f%+.3f+\n", "8\n38\n99\n"},
    {3, "", "29\n7\n", "6\n29\n7\n", "5\n", "8\n38\n5\n", "%+.3f%+.3f\n", "%+.3f%+.3f\n", "%+.3f%+.3f%+.3f%+.3f-\n",
     "%+.3f%+.3f%+.3f%+.3f+\n", "8\n38\n99\n"},
};

double printed(double v)
{
    return std::round(v * 1000.0) / 1000.0;
}

// The floor: the same program from the same geometry, joined to the tool
// position as the plug-in joins it, every number through fprintf.
double floorSeconds(const QString &path, const DialectTexts &d, Sheet &sheet)
{
    QElapsedTimer timer;
    timer.start();
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "w");
    std::fputs(d.header, f);
    Shx_Point current(0.0, 0.0, 0.0);
    int last = 0; // 0 nothing yet, 1 rapid, 2 cut
    for (ContourRecord *record : sheet.parts) {
        const Shx_Point entry = record->path->children.first()->startPoint();
        const Shx_Point step = entry - current;
        if (current.distanceTo(entry) >= kMinimumLength) {
            std::fputs(last == 0 ? d.rapidFirst : last == 2 ? d.rapidAfterCut : "", f);
            std::fprintf(f, d.rapid, step.x, step.y);
            current = current + Shx_Point(printed(step.x), printed(step.y), 0.0);
            last = 1;
        }
        for (Shx_Entity *entity : record->path->children) {
            if (entity->isArc())
                entity->translate(current - entity->startPoint());
            else
                static_cast<Shx_Line *>(entity)->start = current;
            if (entity->length() < kMinimumLength)
                continue;
            std::fputs(last == 0 ? d.cutStart : last == 1 ? d.cutAfterRapid : "", f);
            const Shx_Point start = entity->startPoint();
            const Shx_Point move = entity->endPoint() - start;
            if (entity->isArc()) {
                const Shx_Point centre = entity->centerPoint() - start;
                std::fprintf(f, entity->isClockwise() ? d.clockwise : d.counterClockwise, move.x, move.y, centre.x,
                             centre.y);
            } else {
                std::fprintf(f, d.line, move.x, move.y);
            }
            current = start + Shx_Point(printed(move.x), printed(move.y), 0.0);
            last = 2;
        }
    }
    std::fputs(d.footer, f);
    std::fclose(f);
    return timer.nsecsElapsed() / 1e9;
}

double pluginSeconds(const QString &path, int dialect, Sheet &sheet, long *addedKb)
{
    KerfGen plugin;
    plugin.setMachineType(dialect);
    plugin.setParameters({{QStringLiteral("Decimals"), 3}, {QStringLiteral("CodeRatio"), 1.0}});
    plugin.setSheet(nullptr);
    plugin.setFileName(path);
    const long before = statusKb("VmRSS:");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    const bool written = plugin.writeProgram({}, sheet.parts);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (addedKb)
        *addedKb = statusKb("VmHWM:") - before;
    if (!written) {
        std::printf("dialect %d: the plug-in did not write its program\n", dialect);
        std::exit(1);
    }
    return seconds;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString pluginPath = dir.filePath(QStringLiteral("program.nc"));
    const QString floorPath = dir.filePath(QStringLiteral("floor.nc"));

    std::printf("writeProgram, %d moves (lines and arcs), Decimals 3, CodeRatio 1, against fprintf writing the same\n"
                "program from the same geometry; %d interleaved runs, ratio = plug-in / floor per run pair.\n\n",
                kMoves, runs);
    std::printf("%-8s %10s %9s %-10s %10s %10s %8s %8s %8s %10s\n", "dialect", "bytes", "lines", "floor", "plug-in s",
                "floor s", "median", "min", "max", "adds KiB");
    for (const DialectTexts &d : kDialects) {
        std::vector<double> pluginTimes, floorTimes, ratios;
        long addedKb = 0;
        for (int run = 0; run < runs; ++run) {
            auto forPlugin = buildSheet();
            auto forFloor = buildSheet();
            // Alternate which goes first, so neither always finds the disk
            // cache in the other's wake.
            double p = 0.0, f = 0.0;
            if (run % 2 == 0) {
                p = pluginSeconds(pluginPath, d.dialect, *forPlugin, run == 0 ? &addedKb : nullptr);
                f = floorSeconds(floorPath, d, *forFloor);
            } else {
                f = floorSeconds(floorPath, d, *forFloor);
                p = pluginSeconds(pluginPath, d.dialect, *forPlugin, nullptr);
            }
            pluginTimes.push_back(p);
            floorTimes.push_back(f);
            ratios.push_back(p / f);
        }
        // The floor is only a floor if it wrote the same text.
        const QByteArray program = contents(pluginPath);
        const QByteArray floor = contents(floorPath);
        const bool sameSize = program.size() == floor.size();
        const bool sameLines = program.count('\n') == floor.count('\n');
        if (!sameSize || !sameLines) {
            std::printf("dialect %d: the floor wrote %lld bytes in %d lines, the plug-in %lld bytes in %d lines: "
                        "no figure\n",
                        d.dialect, (long long)floor.size(), int(floor.count('\n')), (long long)program.size(),
                        int(program.count('\n')));
            return 1;
        }
        std::printf("%-8d %10lld %9d %-10s %10.3f %10.3f %8.3f %8.3f %8.3f %10ld\n", d.dialect,
                    (long long)program.size(), int(program.count('\n')),
                    program == floor ? "same bytes" : "same size", median(pluginTimes), median(floorTimes),
                    median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()), addedKb);
    }
    return 0;
}
