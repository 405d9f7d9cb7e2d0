// The updater's reading of the upgrade server's answer on arbitrary bytes:
// decryption with the session key (or none), the JSON, the error code, the
// files offered, their comparison with an installed file and the text of
// version.xml that would record them. The first byte chooses whether the
// body is read as it stands or decrypted; the rest is the body.
#include "ServerExchange.h"
#include "VersionFile.h"

#include <QCoreApplication>
#include <QNetworkReply>

#include <cstring>

using namespace updater;

namespace {

// A finished reply whose body is the fuzz input.
class BufferReply : public QNetworkReply {
public:
    explicit BufferReply(const QByteArray &data) : body(data)
    {
        open(QIODevice::ReadOnly);
        setFinished(true);
    }
    void abort() override {}
    qint64 bytesAvailable() const override { return body.size() - offset + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = qMin<qint64>(maxSize, body.size() - offset);
        std::memcpy(data, body.constData() + offset, size_t(count));
        offset += count;
        return count;
    }

private:
    QByteArray body;
    qint64 offset = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The reply removes itself through the event queue.
    static int argc = 1;
    static char name[] = "fuzz_updater_reply";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *application = new QCoreApplication(argc, argv);
    Q_UNUSED(application);

    const bool encrypted = size > 0 && (data[0] & 1);
    const size_t skip = size > 0 ? 1 : 0;
    const QByteArray body(reinterpret_cast<const char *>(data + skip), int(size - skip));
    const QJsonObject answer = ServerExchange::readReply(new BufferReply(body), encrypted ? "Ab3dE6gH9k" : "");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ServerExchange::errorCode(answer);
    const FileStamps offered = ServerExchange::serverFiles(answer);
    FileStamp installed;
    installed.versionText = QStringLiteral("1.2.3");
    installed.modified = QDateTime(QDate(2026, 1, 1), QTime(12, 0));
    parseVersion(installed);
    FileVersions record;
    for (auto it = offered.cbegin(); it != offered.cend(); ++it) {
        isOutdated(installed, it.value());
        record.insert(it.key(), it.value());
    }
    versionFileText(record);
    return 0;
}
