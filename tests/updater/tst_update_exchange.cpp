// The encrypted exchange: cipher steps, the reference server's answer, and
// how the updater reads the reply and config.xml.
#include "ReleaseCatalogue.h"
#include "ServerExchange.h"
#include "ServerKeys.h"
#include "SessionCipher.h"
#include "UpgradeService.h"
#include "UserMessage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace common;
using namespace updater;
using namespace upgrade_server;

namespace {

std::string devKey(const char *name)
{
    // Reads a key file from the development key folder set at build time and trims surrounding
    // whitespace; a missing or unreadable file yields an empty string, which the size checks in
    // the key tests then catch as a mismatch.
    QFile file(QStringLiteral(QUORLEX_DEV_KEYS) + "/" + name);
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    return file.readAll().trimmed().toStdString();
}

void writeFile(const QString &path, const QByteArray &content)
{
    // Missing parent folders are made first, so a test can write a nested path such as
    // release/bin/a.dll into an empty temporary folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // On failure QVERIFY returns only from this helper, so the calling test goes on and fails
    // later on the missing file.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The reply as the updater decrypts and reads it.
QJsonObject clientReads(const std::string &encrypted, const std::string &sessionKey)
{
    // Decrypts with the same fixed IV text the updater uses, so the test reads the answer exactly
    // as the client would.
    const std::string plain = SessionCipher::decryptText(sessionKey, SessionCipher::ivText, encrypted);
    // The QByteArray is built from c_str, so the text stops at its first zero byte; text that does
    // not parse as a JSON object gives an empty object.
    return QJsonDocument::fromJson(QByteArray(plain.c_str())).object();
}

// A finished reply with a fixed body, as the network would hand it over.
class CannedReply : public QNetworkReply {
public:
    // The device is opened and marked finished at once, so code under test can read the whole body
    // without waiting for any network signal.
    explicit CannedReply(const QByteArray &body)
        : m_body(body)
    {
        open(QIODevice::ReadOnly);
        setFinished(true);
    }
    // No transfer is ever in flight, so aborting has nothing to stop.
    void abort() override {}
    // Unread body bytes plus anything QIODevice has already buffered; for a 10-byte body with 4
    // bytes read this reports 6.
    qint64 bytesAvailable() const override { return m_body.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Copies at most maxSize bytes from the current offset; a 10-byte body read with maxSize 4
        // gives 4, 4, 2 and then 0 once m_read reaches the end.
        const qint64 count = qMin(maxSize, qint64(m_body.size()) - m_read);
        memcpy(data, m_body.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }

private:
    QByteArray m_body;
    // Offset of the next unread byte in m_body; it only grows, so each byte is handed out once.
    qint64 m_read = 0;
};

} // namespace

// Tests of the cipher, the reference server's exchange, reply and config reading, and the
// catalogue's path rules; user messages are collected in messages so error dialogs can be checked.
class UpdateExchangeTest : public QObject {
    Q_OBJECT
    QList<QPair<QString, QString>> messages;

private Q_SLOTS:
    void init()
    {
        messages.clear();
        // Every test starts with an empty list and every message raised through UserMessage is
        // recorded as a title and text pair instead of being shown.
        UserMessage::setSink([this](UserMessage::Icon, const QString &title, const QString &text) {
            messages.append({title, text});
        });
    }
    // Removing the sink means no later code calls back into this object after the test ends.
    void cleanup() { UserMessage::setSink({}); }

    // CFB adds no padding: the 13-byte plain text gives 26 hex digits, and "ab\0cd" keeps only its
    // 2 bytes before the zero, which print as 4 hex digits.
    void encryptsLikeAesCfb()
    {
        // Key and IV padded with '0': checked against an independent AES-256-CFB.
        QCOMPARE(SessionCipher::encryptText("Abc123XyZ0", SessionCipher::ivText, "{\"token\":\"t\"}"),
                 std::string("A13FD5CFF0EF546D93348E50D5"));
        // Separators and other non-hex characters in a reply are skipped.
        QCOMPARE(SessionCipher::decryptText("Abc123XyZ0", SessionCipher::ivText, "A1 3F-D5\nCFF0EF546D93348E50D5"),
                 std::string("{\"token\":\"t\"}"));
        // A key text longer than 32 bytes is cut.
        QCOMPARE(SessionCipher::encryptText(std::string(40, 'k'), "iv", "abc"),
                 SessionCipher::encryptText(std::string(32, 'k'), "iv", "abc"));
        // The plain text ends at its first zero byte.
        QCOMPARE(SessionCipher::encryptText("k", "iv", std::string("ab\0cd", 5)).size(), size_t(4));
    }

    // Each of 50 keys must be 10 alphanumeric characters, and the set must hold 50 entries, so no
    // key repeats; the cast to unsigned char keeps std::isalnum defined for any byte.
    void makesFreshSessionKeys()
    {
        QSet<QString> seen;
        for (int i = 0; i < 50; ++i) {
            const std::string key = SessionCipher::makeSessionKey();
            QCOMPARE(key.size(), size_t(10));
            for (const char c : key)
                QVERIFY(std::isalnum(static_cast<unsigned char>(c)));
            seen.insert(QString::fromStdString(key));
        }
        // Keys drawn within the same second differ.
        QCOMPARE(seen.size(), 50);
    }

    void sessionKeyReachesTheServer()
    {
        // The public key text has 320 hex characters, and the encrypted session key 256, one hex
        // pair per byte of its 128-byte cipher.
        const std::string publicKey = devKey("upgrade-public.hex");
        QCOMPARE(publicKey.size(), size_t(320));
        const std::string first = SessionCipher::encryptKey(publicKey, "Abc123XyZ0");
        const std::string second = SessionCipher::encryptKey(publicKey, "Abc123XyZ0");
        QCOMPARE(first.size(), size_t(256));
        QVERIFY(first != second); // fresh padding each time
        std::string plain;
        // The private key must recover the session key, so the client's encryption and the
        // server's decryption agree.
        QVERIFY(ServerKeys::decryptKey(devKey("upgrade-private.hex"), first, plain));
        QCOMPARE(plain, std::string("Abc123XyZ0"));
        QCOMPARE(ServerKeys::publicKeyOf(devKey("upgrade-private.hex")), publicKey);
        // A malformed public key text gives an empty string rather than a cipher.
        QCOMPARE(SessionCipher::encryptKey("0011ZZ", "Abc123XyZ0"), std::string());
    }

    // A freshly generated pair has the same 320-character public form as the development key and
    // round-trips the one-byte key "k".
    void madeKeyPairsHaveTheUpdatersForm()
    {
        std::string privateHex, publicHex;
        ServerKeys::generateKeyPair(privateHex, publicHex);
        QCOMPARE(publicHex.size(), size_t(320));
        std::string plain;
        QVERIFY(ServerKeys::decryptKey(privateHex, SessionCipher::encryptKey(publicHex, "k"), plain));
        QCOMPARE(plain, std::string("k"));
    }

    // Two request bodies built for the same token differ in both the encrypted key and the
    // encrypted value, because each uses a fresh session key.
    void requestBodyIsFreshEveryTime()
    {
        const std::string publicKey = devKey("upgrade-public.hex");
        const std::string key = SessionCipher::makeSessionKey();
        const QJsonObject a = ServerExchange::requestBody("secret", key, publicKey);
        const QJsonObject b = ServerExchange::requestBody("secret", SessionCipher::makeSessionKey(), publicKey);
        QVERIFY(a.value("key") != b.value("key"));
        QVERIFY(a.value("value") != b.value("value"));
        QJsonObject inner{{"token", "secret"}, {"system_type", "x64"}};
        // The value holds one hex pair per byte of the inner object in toJson's default indented
        // form, so its length is exactly twice that byte count.
        QCOMPARE(a.value("value").toString().size(), 2 * QJsonDocument(inner).toJson().size());
        const std::string plain =
            SessionCipher::decryptText(key, SessionCipher::ivText, a.value("value").toString().toStdString());
        QCOMPARE(QJsonDocument::fromJson(QByteArray::fromStdString(plain)).object(), inner);
    }

    void serverAnswersTheExchange_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<int>("files");
        // A listed token gets error 0 and both release files; a refused or empty token gets error
        // 500 and no files.
        QTest::newRow("listed token") << "secret" << 0 << 2;
        QTest::newRow("refused token") << "other" << 500 << 0;
        QTest::newRow("empty token") << "" << 500 << 0;
    }
    void serverAnswersTheExchange()
    {
        QFETCH(QString, token);
        QFETCH(int, errorCode);
        QFETCH(int, files);
        QTemporaryDir dir;
        writeFile(dir.filePath("release/bin/a.dll"), "a");
        writeFile(dir.filePath("release/Quorlex.exe"), "q");
        // Only bin/a.dll has its own version in the map; the test shows the other file then takes
        // the default "1.0.0".
        const ReleaseCatalogue catalogue(dir.filePath("release"), {{"bin/a.dll", "1.2.3"}}, "1.0.0");
        const UpgradeService service(devKey("upgrade-private.hex"), {"secret"}, catalogue);
        const std::string key = SessionCipher::makeSessionKey();
        const QJsonObject body = ServerExchange::requestBody(token, key, devKey("upgrade-public.hex"));
        // The HTTP status is 200 in every row, so a refused token is reported only through
        // error_code inside the encrypted reply.
        const UpgradeService::Answer answer =
            service.exchange(QJsonDocument(body).toJson().toStdString(), "http://here/files");
        QCOMPARE(answer.status, 200);
        const QJsonObject reply = clientReads(answer.body, key);
        QCOMPARE(ServerExchange::errorCode(reply), errorCode);
        const FileStamps stamps = ServerExchange::serverFiles(reply);
        QCOMPARE(stamps.size(), files);
        if (files) {
            QCOMPARE(reply.value("download_url").toString(), QString("http://here/files"));
            QCOMPARE(stamps.value("bin/a.dll").versionText, QString("1.2.3"));
            QCOMPARE(stamps.value("bin/a.dll").major, 1);
            QCOMPARE(stamps.value("Quorlex.exe").versionText, QString("1.0.0"));
            // The times are compared to the second, so sub-second parts of the file time do not
            // decide the result.
            const QString format = "yyyy-MM-ddThh:mm:ss";
            QCOMPARE(stamps.value("Quorlex.exe").modified.toString(format),
                     QFileInfo(dir.filePath("release/Quorlex.exe")).lastModified().toString(format));
        }
    }

    void serverRefusesDamagedRequests_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Each row fails at a different step: parsing the JSON, finding key, decoding key as a hex
        // cipher, and reading key as a string.
        QTest::newRow("not json") << QByteArray("key=1");
        QTest::newRow("no key") << QByteArray("{\"value\":\"00\"}");
        QTest::newRow("key not hex of a cipher") << QByteArray("{\"key\":\"ZZ\",\"value\":\"00\"}");
        QTest::newRow("key of the wrong type") << QByteArray("{\"key\":5,\"value\":\"00\"}");
    }
    void serverRefusesDamagedRequests()
    {
        QFETCH(QByteArray, body);
        QTemporaryDir dir;
        const UpgradeService service(devKey("upgrade-private.hex"), {"secret"},
                                     ReleaseCatalogue(dir.path(), {}, "1.0.0"));
        // Every damaged request is refused with HTTP 400, before any token is checked.
        QCOMPARE(service.exchange(body.toStdString(), "http://here/files").status, 400);
    }

    void readsServerFileLists_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("version");
        // An entry without file_name is dropped even though it has a file_path.
        QTest::newRow("no file_name ignored")
            << QByteArray("{\"files\":[{\"file_path\":\"a\",\"file_version\":\"1.0.0\"}]}") << QStringList() << "";
        QTest::newRow("later entry wins")
            << QByteArray("{\"files\":[{\"file_name\":\"a\",\"file_path\":\"a\",\"file_version\":\"1.0.0\"},"
                          "{\"file_name\":\"a\",\"file_path\":\"a\",\"file_version\":\"2.0.0\"}]}")
            << QStringList{"a"} << "2.0.0";
        // Here file_name is the number 1, yet the entry is listed under "a" from file_path, and
        // the numeric version and array time read as empty.
        QTest::newRow("wrong types read as empty")
            << QByteArray("{\"files\":[{\"file_name\":1,\"file_path\":\"a\",\"file_version\":3,\"modified_time\":[]}]}")
            << QStringList{"a"} << "";
        QTest::newRow("files not an array") << QByteArray("{\"files\":\"a\"}") << QStringList() << "";
        QTest::newRow("entries not objects") << QByteArray("{\"files\":[1,\"a\",null]}") << QStringList() << "";
    }
    void readsServerFileLists()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, paths);
        QFETCH(QString, version);
        const FileStamps stamps = ServerExchange::serverFiles(QJsonDocument::fromJson(reply).object());
        // Only non-object entries and a non-array files member give an empty list; the version is
        // checked only where one entry remains.
        QCOMPARE(stamps.keys(), paths);
        if (!paths.isEmpty())
            QCOMPARE(stamps.first().versionText, version);
    }

    void readsReplies_data()
    {
        const std::string key = "Abc123XyZ0";
        // Encrypts a text with the fixed session key and IV, giving the hex body a working server
        // would send.
        const auto encrypted = [&key](const char *text) {
            return QByteArray::fromStdString(SessionCipher::encryptText(key, SessionCipher::ivText, text));
        };
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("sessionKey");
        QTest::addColumn<QJsonObject>("reply");
        QTest::newRow("encrypted object") << encrypted("{\"error_code\":0,\"files\":[]}") << "Abc123XyZ0"
                                          << QJsonObject{{"error_code", 0}, {"files", QJsonArray()}};
        // With a session key set, the body is always read as hex cipher, so plain JSON, HTML, a
        // wrong key, non-object plain text or an empty body all give an empty object.
        QTest::newRow("plain json read as hex") << QByteArray("{\"files\":[]}") << "Abc123XyZ0" << QJsonObject();
        QTest::newRow("not hex at all") << QByteArray("<html>oops</html>") << "Abc123XyZ0" << QJsonObject();
        QTest::newRow("other session key") << encrypted("{\"files\":[]}") << "Zzz999zzz9" << QJsonObject();
        QTest::newRow("encrypted non-json") << encrypted("files: none") << "Abc123XyZ0" << QJsonObject();
        QTest::newRow("encrypted array") << encrypted("[1,2]") << "Abc123XyZ0" << QJsonObject();
        QTest::newRow("empty body") << QByteArray() << "Abc123XyZ0" << QJsonObject();
        // Only with an empty session key is the body read as plain JSON.
        QTest::newRow("no session key: plain") << QByteArray("{\"download_url\":\"u\"}") << ""
                                               << QJsonObject{{"download_url", "u"}};
    }
    void readsReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, sessionKey);
        QFETCH(QJsonObject, reply);
        // The QPointer becomes null when the reply is deleted, which lets the test see whether
        // readReply released it.
        QPointer<CannedReply> canned = new CannedReply(body);
        QCOMPARE(ServerExchange::readReply(canned, sessionKey.toStdString()), reply);
        // Running the pending deferred deletions must leave the pointer null, so readReply
        // releases the reply in every row, directly or through deleteLater.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(canned.isNull()); // the reply is released
    }

    void readsErrorCodes()
    {
        QCOMPARE(ServerExchange::errorCode(QJsonDocument::fromJson("{\"error_code\":500}").object()), 500);
        // error_code counts only as a JSON number: the string "500" and a missing member both read
        // as 0.
        QCOMPARE(ServerExchange::errorCode(QJsonDocument::fromJson("{\"error_code\":\"500\"}").object()), 0);
        QCOMPARE(ServerExchange::errorCode(QJsonObject()), 0);
    }

    void readsConfig_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("message");
        // The nested Update comes first in document order and is the one read, so the first Update
        // element anywhere wins over the later "b".
        QTest::newRow("address") << QByteArray("<C><X><Update>http://u:1/api/upgrade</Update></X><Update>b</Update></C>")
                                 << true << "http://u:1/api/upgrade" << "";
        QTest::newRow("no Update") << QByteArray("<C/>") << true << "" << "";
        // A file that exists but is not XML, empty included, and a missing file each raise exactly
        // one message with different texts; no Update element gives an empty address silently.
        QTest::newRow("not xml") << QByteArray("Update=x") << true << "" << "open config.xml as xml failed!";
        QTest::newRow("empty") << QByteArray() << true << "" << "open config.xml as xml failed!";
        QTest::newRow("missing") << QByteArray() << false << "" << "open config.xml failed!";
    }
    void readsConfig()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        QFETCH(QString, url);
        QFETCH(QString, message);
        QTemporaryDir dir;
        if (present)
            writeFile(dir.filePath("config.xml"), content);
        QCOMPARE(ServerExchange::readServerUrl(dir.filePath("config.xml")), url);
        if (message.isEmpty()) {
            QVERIFY(messages.isEmpty());
        } else {
            QCOMPARE(messages.size(), 1);
            // The message comes through the sink installed in init, titled "Error".
            QCOMPARE(messages.first(), qMakePair(QString("Error"), message));
        }
    }

    void catalogueStaysInsideItsFolder_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("served");
        QTest::newRow("file") << "bin/a.dll" << true;
        QTest::newRow("climbing") << "../secret.txt" << false;
        // A path that climbs out and back in is refused even though it would end on a served file,
        // so any ".." part is refused.
        QTest::newRow("climbing back in") << "bin/../bin/a.dll" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "bin\\a.dll" << false;
        QTest::newRow("folder") << "bin" << false;
        // A link inside the release folder pointing outside it is neither served nor listed.
        QTest::newRow("link out") << "bin/out.txt" << false;
        QTest::newRow("missing") << "bin/b.dll" << false;
    }
    void catalogueStaysInsideItsFolder()
    {
        QFETCH(QString, request);
        QFETCH(bool, served);
        QTemporaryDir dir;
        writeFile(dir.filePath("release/bin/a.dll"), "a");
        writeFile(dir.filePath("secret.txt"), "s");
        // secret.txt sits beside the release folder, so only the link leads to it.
        QVERIFY(QFile::link(dir.filePath("secret.txt"), dir.filePath("release/bin/out.txt")));
        const ReleaseCatalogue catalogue(dir.filePath("release"), {}, "1.0.0");
        QCOMPARE(!catalogue.resolve(request).isEmpty(), served);
        QStringList listed;
        for (const ReleaseCatalogue::File &file : catalogue.files())
            listed << file.path;
        // The listing holds only the real file: the link and the folder itself are left out.
        QCOMPARE(listed, QStringList{"bin/a.dll"});
    }
};

// Runs the tests with a core application and no GUI; the moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(UpdateExchangeTest)
#include "tst_update_exchange.moc"
