// Writes a generated sheet of one million moves (lines and arcs, 3 decimals,
// ratio 1) in dialects 1 and 2 and sets it beside a floor: a plain C loop
// printing the same number of lines of the same shape with fprintf.
// Reports moves per second and the memory the write adds on top of the
// geometry, for two program lengths, so growth with length shows.
#include "Geometry.h"
#include "KerfGen.h"
#include "ProcessMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Sheet {
    std::vector<std::unique_ptr<Shx_Container>> paths;
    std::vector<std::unique_ptr<ContourRecord>> records;
    QList<ContourRecord *> parts;
};

// Parts of `perPart` moves each: lines of 10 mm and quarter arcs of radius 5.
void buildSheet(Sheet &sheet, int moves, int perPart)
{
    for (int done = 0; done < moves; done += perPart + 1) {
        auto path = std::make_unique<Shx_Container>();
        for (int i = 0; i < perPart; ++i) {
            const double t = i * 0.37;
            if (i % 2 == 0)
                path->children.append(new Shx_Line(Shx_Point(0, 0), Shx_Point(10.0 + t, 3.3 - t)));
            else
                path->children.append(new Shx_Arc(Shx_Point(0, 0), 5.0 + t, 0.1, 1.7, i % 4 == 1));
        }
        auto record = std::make_unique<ContourRecord>();
        record->path = path.get();
        sheet.parts.append(record.get());
        sheet.paths.push_back(std::move(path));
        sheet.records.push_back(std::move(record));
    }
}

double floorSeconds(const QString &path, int dialect, int moves)
{
    QElapsedTimer timer;
    timer.start();
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "w");
    double x = 0.0;
    for (int i = 0; i < moves; ++i) {
        x += 0.37;
        if (dialect == 1) {
            if (i % 2 == 0)
                std::fprintf(f, "G01 X%.3f Y%.3f\n", 10.0 + x, 3.3 - x);
            else
                std::fprintf(f, "G02 X%.3f Y%.3f I%.3f J%.3f\n", 5.0 + x, -2.1 + x, -4.9 - x, 1.2 + x);
        } else {
            if (i % 2 == 0)
                std::fprintf(f, "%+.3f%+.3f\n", 10.0 + x, 3.3 - x);
            else
                std::fprintf(f, "%+.3f%+.3f%+.3f%+.3f-\n", 5.0 + x, -2.1 + x, -4.9 - x, 1.2 + x);
        }
    }
    std::fclose(f);
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    std::printf("%-8s %9s %10s %12s %10s %7s %14s\n", "dialect", "moves", "seconds", "moves/s", "floor s", "ratio",
                "write adds KiB");
    for (int dialect : {1, 2}) {
        for (int moves : {100000, 1000000}) {
            Sheet sheet;
            buildSheet(sheet, moves, 999);
            KerfGen plugin;
            plugin.setMachineType(dialect);
            plugin.setParameters({{QStringLiteral("Decimals"), 3}, {QStringLiteral("CodeRatio"), 1.0}});
            plugin.setSheet(nullptr);
            plugin.setFileName(dir.filePath(QStringLiteral("program.nc")));

            const long before = statusKb("VmRSS:");
            resetPeak();
            QElapsedTimer timer;
            timer.start();
            const bool ok = plugin.writeProgram({}, sheet.parts);
            const double seconds = timer.nsecsElapsed() / 1e9;
            const long peak = statusKb("VmHWM:");
            const double floor = floorSeconds(dir.filePath(QStringLiteral("floor.nc")), dialect, moves);
            std::printf("%-8d %9d %10.3f %12.0f %10.3f %7.2f %14ld%s\n", dialect, moves, seconds, moves / seconds, floor,
                        seconds / floor, peak - before, ok ? "" : "  (write failed)");
        }
    }
    return 0;
}
