// Reads a generated one-million-line incremental EIA program (lines and
// arcs, 3 decimals) and an ESSI program of the same length back through the
// plug-in's readProgram, and reports lines per second, the peak memory the
// read adds, and the memory the entities read keep. With a folder argument
// the generated programs stay there (with a copy of the EIA program cleaned
// for interpreters that want a feed word and no compensation codes), so that
// bench/read_compare.sh can hand the same file to other G-code readers.
#include "KerfGen.h"
#include "ProcessMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kLines = 1000000;
constexpr int kMovesPerContour = 996; // + rapid, side, tool on, tool off

// The i-th move of a contour: straight lines of varying length between
// quarter arcs that turn the tool around their centre, so the path stays
// on the sheet and every arc is consistent (end on the circle).
void eiaMove(std::FILE *f, int i)
{
    const double r = 5.0 + (i % 97) * 0.013;
    if (i % 2 == 0) {
        const double d = 10.0 + (i % 89) * 0.007;
        std::fprintf(f, "G01 X%.3f Y%.3f\n", (i % 4 == 0) ? d : -d, (i % 8 < 4) ? 1.5 : -1.5);
        return;
    }
    // Counter-clockwise quarter from the angle 90 * q to 90 * (q + 1).
    static const int dx[4] = {-1, -1, 1, 1}, dy[4] = {1, -1, -1, 1};
    static const int ci[4] = {-1, 0, 1, 0}, cj[4] = {0, -1, 0, 1};
    const int q = (i / 2) % 4;
    std::fprintf(f, "G03 X%.3f Y%.3f I%.3f J%.3f\n", dx[q] * r, dy[q] * r, ci[q] * r, cj[q] * r);
}

// A program of exactly kLines lines as the dialect 1 writer lays it out.
void writeEia(const QString &path, bool forInterpreters)
{
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "w");
    int lines = 0;
    if (forInterpreters) {
        std::fputs("G21 G91 F1000\n", f);
        ++lines;
    } else {
        std::fputs("G92 X0 Y0\nG21\nG91\n", f);
        lines += 3;
    }
    for (int contour = 0; lines < kLines - 1; ++contour) {
        std::fprintf(f, "G00 X%.3f Y%.3f\n", 25.0 + (contour % 7) * 0.125, (contour % 2) ? -12.5 : 12.5);
        ++lines;
        if (!forInterpreters) {
            std::fputs("G41\nM07\n", f);
            lines += 2;
        }
        for (int i = 0; i < kMovesPerContour && lines < kLines - 3; ++i, ++lines)
            eiaMove(f, i);
        if (!forInterpreters) {
            std::fputs("M08\nG40\n", f);
            lines += 2;
        }
    }
    while (lines < kLines - 1) {
        std::fputs("G01 X1.000 Y0.000\n", f);
        ++lines;
    }
    std::fputs("M02\n", f);
    std::fclose(f);
}

// The same shape in ESSI code (ratio 10, whole tenths of a millimetre).
void writeEssi(const QString &path)
{
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "w");
    int lines = 0;
    for (int contour = 0; lines < kLines - 1; ++contour) {
        std::fprintf(f, "5\n%+d%+d\n6\n29\n7\n", 250 + contour % 7, (contour % 2) ? -125 : 125);
        lines += 5;
        for (int i = 0; i < kMovesPerContour && lines < kLines - 3; ++i, ++lines) {
            const int r = 50 + i % 97;
            if (i % 2 == 0) {
                const int d = 100 + i % 89;
                std::fprintf(f, "%+d%+d\n", (i % 4 == 0) ? d : -d, (i % 8 < 4) ? 15 : -15);
            } else {
                static const int dx[4] = {-1, -1, 1, 1}, dy[4] = {1, -1, -1, 1};
                static const int ci[4] = {-1, 0, 1, 0}, cj[4] = {0, -1, 0, 1};
                const int q = (i / 2) % 4;
                std::fprintf(f, "%+d%+d%+d%+d+\n", dx[q] * r, dy[q] * r, ci[q] * r, cj[q] * r);
            }
        }
        std::fputs("8\n38\n", f);
        lines += 2;
    }
    while (lines < kLines) {
        std::fputs("5\n", f);
        ++lines;
    }
    std::fclose(f);
}

void measure(const char *label, int dialect, double ratio, const QString &path)
{
    KerfGen plugin;
    plugin.setMachineType(dialect);
    plugin.setParameters({{QStringLiteral("CodeRatio"), ratio}});
    plugin.setSheet(nullptr);
    plugin.setFileName(path);

    double best = 0.0;
    long peakAdded = 0;
    long kept = 0;
    int entities = 0;
    for (int run = 0; run < 3; ++run) {
        const long before = statusKb("VmRSS:");
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        Shx_Container *result = nullptr;
        plugin.readProgram(&result);
        const double seconds = timer.nsecsElapsed() / 1e9;
        std::unique_ptr<Shx_Container> program(result);
        const long after = statusKb("VmRSS:");
        const long peak = statusKb("VmHWM:");
        // Memory from the first run: later runs reuse what the first freed.
        if (run == 0) {
            peakAdded = peak - before;
            kept = after - before;
        }
        if (run == 0 || seconds < best)
            best = seconds;
        entities = program ? program->count() : 0;
    }
    std::printf("%-6s %9d %9d %8.3f %12.0f %14ld %14ld\n", label, kLines, entities, best, kLines / best, peakAdded,
                kept);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.path());
    const QString eia = folder.filePath(QStringLiteral("eia.nc"));
    const QString essi = folder.filePath(QStringLiteral("essi.txt"));
    writeEia(eia, false);
    writeEia(folder.filePath(QStringLiteral("eia-interpreters.ngc")), true);
    writeEssi(essi);

    std::printf("%-6s %9s %9s %8s %12s %14s %14s\n", "reader", "lines", "entities", "seconds", "lines/s",
                "peak adds KiB", "entities KiB");
    measure("EIA", 1, 1.0, eia);
    measure("ESSI", 2, 10.0, essi);
    return 0;
}
