// Loads a generated job file of a million moves and sets the load beside
// the write of the same job, in the same runs, taken by turns: the goal is
// a load that costs no more than the write. The reader the host used
// before (the whole file as one JSON document) runs by turns too. Before
// reporting, the job the host loads is checked to be, bit for bit, the job
// generated, and the one the document reader builds.
#include "JobProgram.h"
#include "JobReaders.h"
#include "KerfGen.h"
#include "ProcessMemory.h"
#include "RunFigures.h"
#include "SheetJob.h"
#include "Spread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <malloc.h>

#include <ctime>

#include <cstdio>
#include <functional>

namespace {

constexpr int kParts = 1000;
constexpr int kPathMoves = 998; // with the lead-in and lead-out, 1000 moves a part
constexpr int kRuns = 5;
constexpr int kDialects = 76;

struct Figures {
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    double peakAddsMiB = 0.0;
};

double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Times one piece of work and the memory it adds at its peak, starting from
// what the process holds once freed memory went back to the system.
Figures measure(const std::function<bool()> &work, bool &ok)
{
    malloc_trim(0);
    const long before = statusKb("VmRSS:");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    const double cpu = cpuNow();
    ok = work() && ok;
    Figures f;
    f.seconds = timer.nsecsElapsed() / 1e9;
    f.cpuSeconds = cpuNow() - cpu;
    f.peakAddsMiB = (statusKb("VmHWM:") - before) / 1024.0;
    return f;
}

bool writeProgram(const Job &job, const QString &path)
{
    KerfGen plugin;
    plugin.setMachineType(job.dialect);
    return writeJobProgram(&plugin, job, path);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString jobPath = dir.filePath(QStringLiteral("job.json"));
    const QString program = dir.filePath(QStringLiteral("program.nc"));
    const Job generated = generateSheetJob(kParts, kPathMoves, jobPath);
    const long moves = moveCount(generated);

    // Like with like: both readers build the job generated.
    QString error;
    Job streamed, document;
    if (!loadJob(jobPath, kDialects, streamed, error) || !sameJob(streamed, generated)) {
        std::printf("the job loaded is not the job generated: %s\n", qPrintable(error));
        return 1;
    }
    if (!readJobDocument(jobPath, kDialects, document, error) || !sameJob(document, generated)) {
        std::printf("the document reader's job is not the job generated: %s\n", qPrintable(error));
        return 1;
    }
    streamed = Job();
    document = Job();

    RunFigures load, write, before;
    std::vector<double> loadToWrite, loadToWriteCpu, loadToBefore;
    bool ok = true;
    for (int run = 0; run < kRuns; ++run) {
        Job job;
        const Figures l = measure([&] { return loadJob(jobPath, kDialects, job, error); }, ok);
        const Figures w = measure([&] { return writeProgram(job, program); }, ok);
        job = Job();
        Job old;
        const Figures d = measure([&] { return readJobDocument(jobPath, kDialects, old, error); }, ok);
        old = Job();
        load.add(l.seconds, l.cpuSeconds, l.peakAddsMiB);
        write.add(w.seconds, w.cpuSeconds);
        before.add(d.seconds, d.cpuSeconds, d.peakAddsMiB);
        loadToWrite.push_back(l.seconds / w.seconds);
        loadToWriteCpu.push_back(l.cpuSeconds / w.cpuSeconds);
        loadToBefore.push_back(l.seconds / d.seconds);
    }
    if (!ok) {
        std::printf("a load or a write failed\n");
        return 1;
    }
    std::printf("job loading: %ld moves, job file %.1f MiB, %d runs by turns, median (min..max)\n", moves,
                QFileInfo(jobPath).size() / 1048576.0, kRuns);
    std::printf("  checked: the job loaded is the job generated, entity for entity\n");
    std::printf("  %-34s %-24s %-24s %s\n", "", "wall s", "cpu s", "peak adds MiB");
    printRunRow(34, "load (stream reader)", load);
    printRunRow(34, "write of the same job, dialect 1", write);
    printRunRow(34, "load as before (whole document)", before);
    std::printf("  ratio load / write: wall %s, cpu %s\n", shown(spreadOf(loadToWrite), 2).c_str(),
                shown(spreadOf(loadToWriteCpu), 2).c_str());
    std::printf("  ratio load / before: wall %s\n", shown(spreadOf(loadToBefore), 2).c_str());
    return 0;
}
