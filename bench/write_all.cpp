// `quorlex-host write <job> --all <folder>` on a generated sheet of 2,000
// contours, set beside a reference doing the same writes: a process that
// builds the same geometry in memory for each dialect (no job file) and
// writes the 76 programs straight through the plug-in, with the settings
// the host hands over. Both run by turns, each as its own process, in a
// fresh home (no stored dialog values). Before reporting, the 76 programs
// of each are checked to be the same bytes (the clock dialect 76 prints
// aside). The host's own part is what it takes beyond the reference.
#include "ChildProcess.h"
#include "JobProgram.h"
#include "KerfGen.h"
#include "RunFigures.h"
#include "SheetJob.h"
#include "Spread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kParts = 2000;
constexpr int kPathMoves = 8; // a plate's outline: four sides, four corners
constexpr int kDialects = 76;
constexpr int kRuns = 5;

QString programName(int dialect)
{
    return QStringLiteral("%1.nc").arg(dialect, 2, 10, QLatin1Char('0'));
}

// The reference: the writes alone, each from fresh geometry.
int writeReference(const QString &folder)
{
    QDir().mkpath(folder);
    KerfGen plugin;
    for (int dialect = 1; dialect <= kDialects; ++dialect) {
        const Job job = generateSheetJob(kParts, kPathMoves);
        plugin.setMachineType(dialect);
        // The values the host hands over while no dialog was ever accepted.
        const double area[] = {0.02, 0.06, 0.1};
        for (int k = 0; k < 3; ++k)
            plugin.areaParams[k] = area[k];
        const int xcss[] = {0, 0, 1, 24};
        for (int k = 0; k < 4; ++k)
            plugin.xcssParams[k] = xcss[k];
        if (!writeJobProgram(&plugin, job, QDir(folder).filePath(programName(dialect))))
            return 1;
    }
    return 0;
}

QString withoutClock(const QByteArray &program)
{
    static const QRegularExpression clock(QStringLiteral("\\d\\d:\\d\\d:\\d\\d"));
    return QString::fromLatin1(program).replace(clock, QStringLiteral("hh:mm:ss"));
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The dialects whose programs differ, or are missing.
QStringList differing(const QDir &a, const QDir &b)
{
    QStringList names;
    for (int dialect = 1; dialect <= kDialects; ++dialect) {
        const QString x = a.filePath(programName(dialect));
        const QString y = b.filePath(programName(dialect));
        if (!QFile::exists(x) || !QFile::exists(y) || withoutClock(contents(x)) != withoutClock(contents(y)))
            names << programName(dialect);
    }
    return names;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--reference")
        return writeReference(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir work;
    const QDir dir(work.path());
    dir.mkpath(QStringLiteral("home"));
    QFile::copy(QStringLiteral(EXAMPLES_DIR "/GCodeType.xml"), dir.filePath(QStringLiteral("GCodeType.xml")));
    const QString jobPath = dir.filePath(QStringLiteral("job.json"));
    const long moves = moveCount(generateSheetJob(kParts, kPathMoves, jobPath));
    const QString host = QCoreApplication::applicationDirPath() + QStringLiteral("/quorlex-host");
    const QString self = QCoreApplication::applicationFilePath();
    const QString home = dir.filePath(QStringLiteral("home"));

    RunFigures hostRuns, refRuns;
    std::vector<double> ratio, cpuRatio, own, ownCpu;
    for (int run = 0; run < kRuns; ++run) {
        const ChildRun h = runChild(host, {QStringLiteral("write"), jobPath, QStringLiteral("--all"), QStringLiteral("host")},
                                    work.path(), home);
        const ChildRun r = runChild(self, {QStringLiteral("--reference"), QStringLiteral("reference")}, work.path(), home);
        if (!h.exitedCleanly || !r.exitedCleanly) {
            std::printf("a run failed: host %d, reference %d\n", h.exitedCleanly, r.exitedCleanly);
            return 1;
        }
        if (run == 0) {
            const QStringList differ = differing(QDir(dir.filePath(QStringLiteral("host"))),
                                                 QDir(dir.filePath(QStringLiteral("reference"))));
            if (!differ.isEmpty()) {
                std::printf("the host and the reference wrote different programs: %s\n",
                            qPrintable(differ.join(QStringLiteral(", "))));
                return 1;
            }
        }
        hostRuns.add(h.wallSeconds, h.cpuSeconds, h.peakMiB);
        refRuns.add(r.wallSeconds, r.cpuSeconds, r.peakMiB);
        ratio.push_back(h.wallSeconds / r.wallSeconds);
        own.push_back(h.wallSeconds - r.wallSeconds);
        cpuRatio.push_back(h.cpuSeconds / r.cpuSeconds);
        ownCpu.push_back(h.cpuSeconds - r.cpuSeconds);
    }
    std::printf("write --all: %d contours, %ld moves a program, %d dialects, %d runs by turns, median (min..max)\n",
                kParts, moves, kDialects, kRuns);
    std::printf("  checked: the host and the reference wrote the same %d programs\n", kDialects);
    std::printf("  %-36s %-24s %-24s %s\n", "", "wall s", "cpu s", "peak MiB");
    printRunRow(36, "quorlex-host write --all", hostRuns);
    printRunRow(36, "reference: the 76 writes alone", refRuns);
    std::printf("  ratio host / reference: wall %s, cpu %s\n", shown(spreadOf(ratio), 2).c_str(),
                shown(spreadOf(cpuRatio), 2).c_str());
    std::printf("  the host's own part (host - reference): wall %s s, cpu %s s\n", shown(spreadOf(own), 3).c_str(),
                shown(spreadOf(ownCpu), 3).c_str());
    return 0;
}
