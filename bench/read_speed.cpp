// Reads a generated one-million-line G-code program and an ESSI program of the
// same contours through the plug-in's readProgram, and sets each read beside
// references that read the same file, in interleaved runs:
//  - LinuxCNC's G-code interpreter rs274 (Debian package linuxcnc-uspace),
//    when it is installed, on the G-code file; it must find as many motions
//    as the reader finds entities, or the comparison is not made;
//  - a floor: the same file read line by line with fgets, nothing built.
// Prints the median [min, max] of each one's seconds and of the ratio within
// each round of runs, in wall time and in processor time (on a shared machine
// the second is the steadier), and the memory the first read adds beside what
// its entities keep. With a folder argument the programs stay there.
#include "TimedChild.h"
#include "KerfGen.h"
#include "ProcessMemory.h"
#include "ReadPrograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Wall and processor seconds of one run.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

template <class Work>
Timing timed(Work work)
{
    const double cpu = cpuSeconds();
    const Clock::time_point start = Clock::now();
    work();
    return {secondsSince(start), cpuSeconds() - cpu};
}

struct Spread {
    double median, min, max;
};

Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return {median, values.front(), values.back()};
}

// One read through the plug-in, the way the host asks for it.
struct PluginRead {
    Timing time;
    int entities = 0;
    long peakAddedKib = 0;
    long keptKib = 0;
};

PluginRead readThroughPlugin(int dialect, double ratio, const QString &path, bool freshMemory = false)
{
    KerfGen plugin;
    plugin.setMachineType(dialect);
    plugin.setParameters({{QStringLiteral("CodeRatio"), ratio}});
    plugin.setFileName(path);
    PluginRead read;
    // What earlier reads freed goes back to the system: this read takes its
    // memory from the system as a first read does, and is counted alone.
    if (freshMemory)
        malloc_trim(0);
    const long before = statusKb("VmRSS:");
    resetPeak();
    Shx_Container *result = nullptr;
    read.time = timed([&] { plugin.readProgram(&result); });
    std::unique_ptr<Shx_Container> program(result);
    read.peakAddedKib = statusKb("VmHWM:") - before;
    read.keptKib = statusKb("VmRSS:") - before;
    read.entities = program ? program->count() : 0;
    return read;
}

Timing fgetsFloor(const QString &path)
{
    return timed([&] {
        std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "r");
        char line[100];
        while (fgets_unlocked(line, sizeof line, f)) {
        }
        std::fclose(f);
    });
}

// How many motions rs274 finds in the file: its canonical calls that move.
long rs274Motions(const std::string &rs274, const QString &program, const QString &canon)
{
    if (!timeChild({rs274, "-g", QFile::encodeName(program).toStdString(), QFile::encodeName(canon).toStdString()})
             .ok)
        return -1;
    QFile file(canon);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    long motions = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.contains("STRAIGHT_TRAVERSE(") || line.contains("STRAIGHT_FEED(") || line.contains("ARC_FEED("))
            ++motions;
    }
    return motions;
}

struct Reference {
    const char *name;
    bool floor; // does less than the reader: the reader's time is compared to it
    std::function<Timing()> run;
    std::vector<Timing> times;
};

std::vector<double> pick(const std::vector<Timing> &times, double Timing::*which)
{
    std::vector<double> values;
    for (const Timing &time : times)
        values.push_back(time.*which);
    return values;
}

void printReference(const Reference &reference, const std::vector<Timing> &ours, double Timing::*which)
{
    const Spread theirs = spread(pick(reference.times, which));
    std::vector<double> ratios;
    for (std::size_t run = 0; run < ours.size(); ++run) {
        const double their = reference.times[run].*which, our = ours[run].*which;
        ratios.push_back(reference.floor ? our / their : their / our);
    }
    const Spread factor = spread(ratios);
    std::printf("  %-8s %-18s %7.3f s [%.3f, %.3f]  %s %.1fx [%.1f, %.1f]\n", which == &Timing::wall ? "wall" : "cpu",
                reference.name, theirs.median, theirs.min, theirs.max,
                reference.floor ? "ours takes" : "ours is faster", factor.median, factor.min, factor.max);
}

void report(const char *label, const QString &path, int dialect, double ratio, std::vector<Reference> references,
            int runs, const PluginRead &first)
{
    std::vector<Timing> ours;
    for (int run = 0; run < runs; ++run) {
        ours.push_back(readThroughPlugin(dialect, ratio, path).time);
        for (Reference &reference : references)
            reference.times.push_back(reference.run());
    }
    std::printf("%s, dialect %d: %d lines, %d entities, %d runs, median [min, max]\n", label, dialect, kProgramLines,
                first.entities, runs);
    for (double Timing::*which : {&Timing::wall, &Timing::cpu}) {
        const Spread own = spread(pick(ours, which));
        std::printf("  %-8s %-18s %7.3f s [%.3f, %.3f]  %.2f M lines/s\n", which == &Timing::wall ? "wall" : "cpu",
                    "our reader", own.median, own.min, own.max, kProgramLines / own.median / 1e6);
        for (const Reference &reference : references)
            printReference(reference, ours, which);
    }
    // The runs above take memory that earlier reads gave back to the heap, as
    // a host that has read before does; a first read takes it from the system.
    std::printf("  first read, memory fresh from the system: %.3f s wall, %.3f s cpu", first.time.wall,
                first.time.cpu);
    for (const Reference &reference : references) {
        if (!reference.floor)
            std::printf("; %s is %.1fx its cpu time", reference.name,
                        spread(pick(reference.times, &Timing::cpu)).median / first.time.cpu);
    }
    std::printf("\n  memory: the first read adds at most %.1f MiB, its entities keep %.1f MiB\n",
                first.peakAddedKib / 1024.0, first.keptKib / 1024.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.path());
    const char *runsText = std::getenv("READ_BENCH_RUNS");
    const int runs = std::max(1, runsText ? std::atoi(runsText) : 5);
    const QString eia = folder.filePath(QStringLiteral("eia.ngc"));
    const QString essi = folder.filePath(QStringLiteral("essi.txt"));
    writeEiaProgram(eia);
    writeEssiProgram(essi);
    const PluginRead fresh = readThroughPlugin(1, 1.0, eia, true);

    std::vector<Reference> eiaReferences;
    const std::string rs274 = findOnPath("rs274");
    if (rs274.empty()) {
        std::printf("rs274: not installed, not compared (apt-get install linuxcnc-uspace)\n");
    } else {
        const long motions = rs274Motions(rs274, eia, folder.filePath(QStringLiteral("eia.canon")));
        const int entities = fresh.entities;
        if (motions != entities) {
            std::printf("rs274: finds %ld motions where the reader finds %d entities: not compared\n", motions,
                        entities);
        } else {
            std::printf("rs274: finds the same %ld motions in the same file\n", motions);
            const std::string file = QFile::encodeName(eia).toStdString();
            eiaReferences.push_back({"rs274 (LinuxCNC)", false, [rs274, file] {
                                         const TimedRun run = timeChild({rs274, "-g", file, "/dev/null"});
                                         return Timing{run.seconds, run.cpuSeconds};
                                     }, {}});
        }
    }
    eiaReferences.push_back({"fgets floor", true, [eia] { return fgetsFloor(eia); }, {}});
    report("G-code", eia, 1, 1.0, eiaReferences, runs, fresh);
    report("ESSI", essi, 2, 10.0, {{"fgets floor", true, [essi] { return fgetsFloor(essi); }, {}}}, runs,
           readThroughPlugin(2, 10.0, essi, true));
    return 0;
}
