#include "HostCommands.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSharedMemory>
#include <QThread>

#include <csignal>
#include <cstring>

namespace {

// The updater reads the segment first thing; this bounds how long the host
// holds it when the updater does not end the host.
const int kSegmentHoldMs = 60000;

QByteArray serialisedToken(const QString &token)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    stream << token;
    return bytes;
}

// A host that was ended leaves its segment behind; the last one to detach
// from it removes it, so attaching and detaching clears a stale one.
bool createSegment(QSharedMemory &memory, int size)
{
    if (memory.create(size))
        return true;
    if (memory.error() != QSharedMemory::AlreadyExists)
        return false;
    if (memory.attach())
        memory.detach();
    return memory.create(size);
}

volatile std::sig_atomic_t endRequested = 0;

void requestEnd(int)
{
    endRequested = 1;
}

bool processRuns(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0;
}

} // namespace

// Leaves the token for the updater in shared memory and starts the updater
// from the installation's updater/ folder, as the host does before an update.
int updateCommand(const QStringList &args)
{
    if (args.size() != 1) {
        fail(QStringLiteral("update needs exactly one token"));
        return 2;
    }
    const QByteArray token = serialisedToken(args.first());
    QSharedMemory memory(QStringLiteral("Download_inf"));
    if (!createSegment(memory, token.size())) {
        fail(QStringLiteral("cannot create the shared memory for the updater: %1").arg(memory.errorString()));
        return 1;
    }
    memory.lock();
    std::memcpy(memory.data(), token.constData(), size_t(token.size()));
    memory.unlock();

    const QString updaterFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/updater");
    const QString updater = updaterFolder + QStringLiteral("/updater");
    qint64 pid = 0;
    if (!QFileInfo(updater).isExecutable()
        || !QProcess::startDetached(updater, QStringList(), updaterFolder, &pid)) {
        fail(QStringLiteral("cannot start %1").arg(updater));
        return 1;
    }
    // The updater ends this process once it has the token; leaving normally
    // then releases the segment. A host installed under another name holds
    // the segment until the updater ends.
    std::signal(SIGTERM, requestEnd);
    QElapsedTimer clock;
    clock.start();
    while (!endRequested && processRuns(pid) && clock.elapsed() < kSegmentHoldMs)
        QThread::msleep(50);
    return 0;
}
