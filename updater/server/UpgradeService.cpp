/*
 * Answers one encrypted request from the updater. exchange parses the outer JSON and recovers the
 * session key with the server's private key. It then decrypts the inner JSON with that key and
 * checks its token against the set loaded by readTokens. The reply, either an error code or the
 * catalogue's file list, is encrypted with the same session key. A request whose outer form or
 * session key is unusable gets a plain 400, since there is no key to encrypt an answer with.
 */
#include "UpgradeService.h"

#include "ServerKeys.h"
#include "SessionCipher.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace upgrade_server {

namespace {

// The client builds its keys from these characters only.
bool isSessionKey(const std::string &key)
{
    // Length is checked before content, so a nine-character key or a ten-character key containing
    // '_' is refused.
    if (key.size() != 10)
        return false;
    for (const char c : key) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!ok)
            return false;
    }
    return true;
}

UpgradeService::Answer badRequest()
{
    return {400, "bad request\n"};
}

} // namespace

UpgradeService::UpgradeService(const std::string &privateKeyHex, const QSet<QString> &tokens,
                               const ReleaseCatalogue &catalogue)
    : m_privateKeyHex(privateKeyHex)
    , m_tokens(tokens)
    , m_catalogue(catalogue)
{
}

QSet<QString> UpgradeService::readTokens(const QString &tokenFile, bool &ok)
{
    QSet<QString> tokens;
    QFile file(tokenFile);
    ok = file.open(QIODevice::ReadOnly | QIODevice::Text);
    if (!ok)
        return tokens;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (!line.isEmpty())
            tokens.insert(line);
    }
    return tokens;
}

UpgradeService::Answer UpgradeService::exchange(const std::string &requestBody, const QString &downloadUrl) const
{
    const QJsonDocument outer = QJsonDocument::fromJson(QByteArray::fromStdString(requestBody));
    if (!outer.isObject())
        return badRequest();
    const std::string keyHex = outer.object().value(QStringLiteral("key")).toString().toStdString();
    const std::string valueHex = outer.object().value(QStringLiteral("value")).toString().toStdString();
    std::string sessionKey;
    if (!ServerKeys::decryptKey(m_privateKeyHex, keyHex, sessionKey) || !isSessionKey(sessionKey))
        return badRequest();

    const std::string innerText =
        updater::SessionCipher::decryptText(sessionKey, updater::SessionCipher::ivText, valueHex);
    const QJsonDocument inner = QJsonDocument::fromJson(QByteArray::fromStdString(innerText));
    const QString token = inner.object().value(QStringLiteral("token")).toString();

    QJsonObject reply;
    // A refused token still gets status 200 with an encrypted error_code 500. An inner text that
    // is not a JSON object gives an empty token and ends here too.
    if (!inner.isObject() || token.isEmpty() || !m_tokens.contains(token)) {
        reply.insert(QStringLiteral("error_code"), 500);
    } else {
        QJsonArray files;
        for (const ReleaseCatalogue::File &file : m_catalogue.files()) {
            QJsonObject entry;
            // file_name is the last '/' section, so "bin/app.dll" gives "app.dll" and a path
            // without '/' gives itself.
            entry.insert(QStringLiteral("file_name"), file.path.section(QLatin1Char('/'), -1));
            entry.insert(QStringLiteral("file_path"), file.path);
            entry.insert(QStringLiteral("file_version"), file.version);
            entry.insert(QStringLiteral("modified_time"), file.modified.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")));
            files.append(entry);
        }
        reply.insert(QStringLiteral("error_code"), 0);
        reply.insert(QStringLiteral("download_url"), downloadUrl);
        reply.insert(QStringLiteral("files"), files);
    }
    // The compact JSON is turned into the local 8-bit encoding before encryption, so the bytes of
    // non-ASCII file names follow the server's locale.
    const QByteArray replyText = QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)).toLocal8Bit();
    return {200,
            updater::SessionCipher::encryptText(sessionKey, updater::SessionCipher::ivText, replyText.toStdString())};
}

} // namespace upgrade_server
