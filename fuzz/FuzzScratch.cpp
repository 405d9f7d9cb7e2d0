/*
 * Gives each fuzz process one scratch folder under the system temp folder and writes inputs into
 * it as named files, so readers that only take a path can run on fuzz bytes.
 */
#include "FuzzScratch.h"

#include "UserMessage.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace common;

namespace {

// Made on first use, removed when the process ends normally.
struct ScratchFolder {
    // The process id in the name keeps parallel fuzz processes out of each other's files.
    ScratchFolder() : path(QDir::temp().filePath(QStringLiteral("quorlex-fuzz-%1").arg(getpid())))
    {
        UserMessage::setSink([](UserMessage::Icon, const QString &, const QString &) {});
        QDir().mkpath(path);
    }
    ~ScratchFolder() { QDir(path).removeRecursively(); }
    const QString path;
};

QString scratchFolder()
{
    static const ScratchFolder folder;
    return folder.path;
}

} // namespace

QString writeScratchFile(const char *fileName, const uint8_t *data, size_t size)
{
    const QString path = scratchFolder() + QLatin1Char('/') + QLatin1String(fileName);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    return path;
}
