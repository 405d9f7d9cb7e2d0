// `quorlex-host read <program>`, which also draws the program (SVG and
// PNG), on generated dialect 1 programs of about 100,000 and 1,000,000
// lines, set beside a reference doing the read alone: a process that hands
// the same file to the plug-in's readProgram and nothing more. Both run by
// turns, each as its own process. Before reporting, the moves the host
// counts are checked to be the entities the reference reads. The host's
// time per line at both lengths shows whether the cost grows linearly.
#include "ChildProcess.h"
#include "KerfGen.h"
#include "SheetJob.h"
#include "Spread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kRuns = 5;
constexpr int kPathMoves = 996;

// The reference: the read alone; prints how many entities it read.
int readReference(const QString &program)
{
    KerfGen plugin;
    plugin.setMachineType(1);
    plugin.setParameters({});
    plugin.setSheet(nullptr);
    plugin.setFileName(program);
    Shx_Container *result = nullptr;
    if (!plugin.readProgram(&result))
        return 1;
    const std::unique_ptr<Shx_Container> read(result);
    std::printf("entities %d\n", read->count());
    return 0;
}

// A dialect 1 program of `parts` contours, written by the plug-in.
long writeProgram(int parts, const QString &path)
{
    Job job = generateSheetJob(parts, kPathMoves);
    KerfGen plugin;
    plugin.setMachineType(1);
    plugin.setFileName(path);
    plugin.setParameters(job.settings);
    plugin.setSheet(job.sheet.get());
    if (!plugin.writeProgram(job.markList(), job.partList()))
        return 0;
    return plugin.lineCount();
}

// The moves the host's summary counts, all kinds together.
long hostMoves(const QByteArray &output)
{
    const QRegularExpression line(QStringLiteral("^moves: +(.*)$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(QString::fromUtf8(output));
    long total = 0;
    QRegularExpressionMatchIterator numbers = QRegularExpression(QStringLiteral("\\d+")).globalMatch(m.captured(1));
    while (numbers.hasNext())
        total += numbers.next().captured().toLong();
    return m.hasMatch() ? total : -1;
}

struct Size {
    explicit Size(int contours) : parts(contours) {}
    int parts;
    long lines = 0;
    QString program;
    std::vector<double> hostWall, hostCpu, hostPeak, refWall, refCpu, refPeak, ratio, cpuRatio;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--read")
        return readReference(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && QByteArray(argv[1]) == "--write") {
        std::printf("%ld\n", writeProgram(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3])));
        return 0;
    }

    QTemporaryDir work;
    const QDir dir(work.path());
    const QString host = QCoreApplication::applicationDirPath() + QStringLiteral("/quorlex-host");
    const QString self = QCoreApplication::applicationFilePath();
    const QString home = QDir::homePath();
    Size sizes[] = {Size(100), Size(1000)};
    for (Size &size : sizes) {
        size.program = dir.filePath(QStringLiteral("program-%1.nc").arg(size.parts));
        // Written by a process of its own: a child's peak memory counts
        // this process's peak up to its start.
        size.lines = runChild(self, {QStringLiteral("--write"), QString::number(size.parts), size.program},
                              work.path(), home)
                         .output.trimmed()
                         .toLong();
        if (size.lines == 0) {
            std::printf("the program could not be written\n");
            return 1;
        }
    }
    for (int run = 0; run < kRuns; ++run) {
        for (Size &size : sizes) {
            const ChildRun h = runChild(host, {QStringLiteral("read"), size.program}, work.path(), home);
            const ChildRun r = runChild(self, {QStringLiteral("--read"), size.program}, work.path(), home);
            if (!h.exitedCleanly || !r.exitedCleanly) {
                std::printf("a run failed: host %d, reference %d\n", h.exitedCleanly, r.exitedCleanly);
                return 1;
            }
            const long read = r.output.mid(9).trimmed().toLong();
            if (run == 0 && hostMoves(h.output) != read) {
                std::printf("the host counts %ld moves, the reference read %ld entities\n", hostMoves(h.output), read);
                return 1;
            }
            size.hostWall.push_back(h.wallSeconds);
            size.hostCpu.push_back(h.cpuSeconds);
            size.hostPeak.push_back(h.peakMiB);
            size.refWall.push_back(r.wallSeconds);
            size.refCpu.push_back(r.cpuSeconds);
            size.refPeak.push_back(r.peakMiB);
            size.ratio.push_back(h.wallSeconds / r.wallSeconds);
            size.cpuRatio.push_back(h.cpuSeconds / r.cpuSeconds);
        }
    }
    std::printf("read with its picture: dialect 1 programs, %d runs by turns, median (min..max)\n", kRuns);
    std::printf("  checked: the moves the host counts are the entities the read alone gives\n");
    std::printf("  %-9s %-28s %-24s %-24s %s\n", "lines", "", "wall s", "cpu s", "peak MiB");
    for (const Size &size : sizes) {
        std::printf("  %-9ld %-28s %-24s %-24s %s\n", size.lines, "quorlex-host read",
                    shown(spreadOf(size.hostWall), 3).c_str(), shown(spreadOf(size.hostCpu), 3).c_str(),
                    shown(spreadOf(size.hostPeak), 0).c_str());
        std::printf("  %-9s %-28s %-24s %-24s %s\n", "", "reference: the read alone", shown(spreadOf(size.refWall), 3).c_str(),
                    shown(spreadOf(size.refCpu), 3).c_str(), shown(spreadOf(size.refPeak), 0).c_str());
        std::printf("  %-9s ratio host / reference: wall %s, cpu %s\n", "", shown(spreadOf(size.ratio), 2).c_str(),
                    shown(spreadOf(size.cpuRatio), 2).c_str());
    }
    // Linear at most: the long program's time no more than its lines'
    // multiple of the short one's (start-up is the same for both).
    std::vector<double> growth;
    for (int run = 0; run < kRuns; ++run)
        growth.push_back(sizes[1].hostCpu[run] / sizes[0].hostCpu[run]);
    std::printf("  host cpu, %ld lines against %ld (%.1fx the lines): %sx\n", sizes[1].lines, sizes[0].lines,
                double(sizes[1].lines) / sizes[0].lines, shown(spreadOf(growth), 1).c_str());
    return 0;
}
