#pragma once

#include "VersionFile.h"

#include <QJsonObject>
#include <QString>

#include <string>

class QNetworkAccessManager;
class QNetworkReply;

namespace updater {

// The pieces of the one exchange with the upgrade server.
namespace ServerExchange {

// The text of the first element "Update" of config.xml, or empty (after
// telling the user when the file is missing or not XML).
QString readServerUrl(const QString &configPath);

// Posts the object as JSON and waits for the answer, following 302 answers
// at most `maxRedirects` times. The finished reply, or null when the
// redirects do not end. A wait without any transfer for `timeoutMs`, an
// exchange (redirects included) longer than `exchangeLimitMs` and a reply
// above `replyLimitBytes` abort it.
QNetworkReply *postJson(QNetworkAccessManager *manager, const QString &url, const QJsonObject &object);

// The reply's body decrypted with the session key (taken as is when the key
// is empty) and read as a JSON object; empty when that fails. Schedules the
// reply for deletion.
QJsonObject readReply(QNetworkReply *reply, const std::string &sessionKey);

// The outer request body: the inner object under a session key, and the
// session key under the server's public key.
QJsonObject requestBody(const QString &token, const std::string &sessionKey, const std::string &publicKeyHex);

// The entries of "files" that carry "file_name", keyed by "file_path".
FileStamps serverFiles(const QJsonObject &reply);

// "error_code" as a number; 0 when absent or not a number.
int errorCode(const QJsonObject &reply);

extern int maxRedirects;
extern int timeoutMs;
extern int exchangeLimitMs;
extern qint64 replyLimitBytes;

} // namespace ServerExchange

} // namespace updater
