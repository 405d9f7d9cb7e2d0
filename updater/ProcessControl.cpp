#include "ProcessControl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QThread>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace updater {

// Linux form: the process list is /proc. A process's executable name is its
// command name (the base name it was started under) or the base name of its
// executable file, so a host started through a link or script still matches.
namespace {

const int kGraceMs = 2000;
const int kGiveUpMs = 5000;

QByteArray commandName(const QString &processDir)
{
    QFile file(processDir + QStringLiteral("/comm"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll().trimmed();
}

QByteArray executableName(const QString &processDir)
{
    return QFileInfo(QFileInfo(processDir + QStringLiteral("/exe")).symLinkTarget()).fileName().toLocal8Bit();
}

// A killed process lingers as a zombie until its parent reaps it; it no
// longer holds any file then.
bool hasEnded(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray stat = file.readAll();
    const int close = stat.lastIndexOf(')');
    return close < 0 || stat.mid(close + 2, 1) == "Z";
}

} // namespace

bool endHostProcess(const QString &name)
{
    const QByteArray wanted = name.toLocal8Bit();
    const pid_t self = getpid();
    bool matched = false;
    bool lastEnded = true;
    QList<pid_t> ending;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        if (!isPid || pid == self)
            continue;
        const QString processDir = QStringLiteral("/proc/") + entry;
        if (!commandName(processDir).contains(wanted) && !executableName(processDir).contains(wanted))
            continue;
        matched = true;
        // Asked first, so that the host can release what it holds (its
        // shared memory above all); ended for good below if it lingers.
        lastEnded = ::kill(pid, SIGTERM) == 0;
        if (lastEnded)
            ending << pid;
    }
    // Files are replaced next: wait until the ended processes are gone.
    QElapsedTimer clock;
    clock.start();
    bool forced = false;
    while (!ending.isEmpty() && clock.elapsed() < kGiveUpMs) {
        if (!forced && clock.elapsed() >= kGraceMs) {
            for (const pid_t pid : qAsConst(ending))
                ::kill(pid, SIGKILL);
            forced = true;
        }
        if (hasEnded(ending.first()))
            ending.removeFirst();
        else
            QThread::msleep(10);
    }
    return !matched || lastEnded;
}

} // namespace updater
