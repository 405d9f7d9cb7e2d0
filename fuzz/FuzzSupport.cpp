#include "FuzzSupport.h"

#include "UserMessage.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

QString scratchFolder()
{
    static const QString folder = [] {
        // Messages would otherwise wait for a screen.
        UserMessage::setSink([](UserMessage::Icon, const QString &, const QString &) {});
        const QString path = QDir::temp().filePath(QStringLiteral("quorlex-fuzz-%1").arg(getpid()));
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

} // namespace

FuzzInput::FuzzInput(const uint8_t *data, size_t size, const char *fileName)
{
    static const double kRatios[] = {1.0, 10.0, 20.0, 100.0, 0.0, 0.5};
    const uint8_t first = size > 0 ? data[0] : 0;
    const uint8_t second = size > 1 ? data[1] : 0;
    const size_t skip = size < 2 ? size : 2;
    plugin.setMachineType(first % 76 + 1);
    plugin.codeRatio = kRatios[second % 6];
    plugin.markOffset = Shx_Point(20.0, -5.0);
    plugin.backend = QStringLiteral("nc");
    markingEnd = second / 6;

    path = scratchFolder() + QLatin1Char('/') + QLatin1String(fileName);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data + skip), static_cast<qint64>(size - skip));
}
