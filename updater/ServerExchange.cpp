/*
 * Carries out the exchange with the update server. The server address is read from the config
 * file, a JSON body is posted and awaited in a local event loop, and 302 redirects are re-posted
 * within one shared deadline. readReply then decrypts and parses the answer, and serverFiles
 * builds the file list from it. requestBody and readReply must use the same session key. The
 * limits live in the namespace variables below.
 */
#include "ServerExchange.h"

#include "SessionCipher.h"
#include "UserMessage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDomDocument>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace updater {

namespace ServerExchange {

int maxRedirects = 5;
int timeoutMs = 30000;
int exchangeLimitMs = 120000;
// 16 << 20 is 16777216 bytes. exchangeLimitMs bounds the whole exchange, redirects included, while
// timeoutMs bounds only silence on one request.
qint64 replyLimitBytes = 16 << 20;

namespace {

// Each hop posts the same body, uses up one redirect and shares the caller's deadline. It returns
// nullptr when the deadline has passed, the reply is too large or the redirects run out.
QNetworkReply *postJsonFollowing(QNetworkAccessManager *manager, const QString &url, const QJsonObject &object,
                                 int redirectsLeft, const QDeadlineTimer &deadline)
{
    if (deadline.hasExpired())
        return nullptr;
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Redirects are handled below rather than by Qt, so that each one is re-posted with the body
    // and counted against the deadline.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager->post(request, QJsonDocument(object).toJson());
    // A reply that has already finished skips the wait.
    if (reply->isRunning()) {
        // The transfer timeout counts only silence: a server that trickles
        // would hold the exchange forever, and one that talks on would fill
        // the memory. Both end the exchange like a network error.
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
            // total is the announced length, so an oversized answer can be aborted before its
            // bytes arrive.
            if (received > replyLimitBytes || total > replyLimitBytes)
                reply->abort();
        });
        QTimer overall;
        overall.setSingleShot(true);
        QObject::connect(&overall, &QTimer::timeout, reply, &QNetworkReply::abort);
        // A spent deadline gives 0, so the abort fires at once.
        overall.start(int(qMax<qint64>(0, deadline.remainingTime())));
        loop.exec();
    }
    // A reply that came in whole before its progress was looked at is held
    // to the same bound.
    if (reply->bytesAvailable() > replyLimitBytes) {
        reply->deleteLater();
        return nullptr;
    }
    // Only 302 is followed; any other status, 3xx included, goes back to the caller.
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 302)
        return reply;
    reply->deleteLater();
    // With maxRedirects at 5, the calls run 5, 4, … 0, so five 302s are followed and a sixth gives
    // nullptr.
    if (redirectsLeft <= 0)
        return nullptr;
    const QString location = QString::fromUtf8(reply->rawHeader("Location"));
    return postJsonFollowing(manager, location, object, redirectsLeft - 1, deadline);
}

QString stringOf(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

} // namespace

// Returns the text of the first Update element, or an empty string when there is none. When the
// file cannot be opened or parsed, it shows a message and returns an empty string.
QString readServerUrl(const QString &configPath)
{
    const QString shownName = QStringLiteral("config.xml");
    QFile file(configPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        common::UserMessage::show(common::UserMessage::Icon::Information,
                                  QCoreApplication::translate("updateWindow", "Error"),
                                  QCoreApplication::translate("updateWindow", "open %1 failed!").arg(shownName));
        return QString();
    }
    QDomDocument document;
    if (!document.setContent(&file) || document.isNull()) {
        common::UserMessage::show(common::UserMessage::Icon::Information,
                                  QCoreApplication::translate("updateWindow", "Error"),
                                  QCoreApplication::translate("updateWindow", "open %1 as xml failed!").arg(shownName));
        return QString();
    }
    const QDomNodeList updates = document.elementsByTagName(QStringLiteral("Update"));
    return updates.isEmpty() ? QString() : updates.at(0).toElement().text();
}

QNetworkReply *postJson(QNetworkAccessManager *manager, const QString &url, const QJsonObject &object)
{
    return postJsonFollowing(manager, url, object, maxRedirects, QDeadlineTimer(exchangeLimitMs));
}

// Reads the reply and schedules its deletion, so the caller must not use it afterwards. With an
// empty session key the body is read as it came. A body that is not a JSON object gives an empty
// object.
QJsonObject readReply(QNetworkReply *reply, const std::string &sessionKey)
{
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    QString text;
    if (sessionKey.empty()) {
        text = QString::fromLocal8Bit(body);
    } else {
        const std::string plain = SessionCipher::decryptText(sessionKey, SessionCipher::ivText, body.toStdString());
        text = QString::fromLocal8Bit(plain.c_str());
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return QJsonObject();
    return document.object();
}

// The token is sent encrypted with the session key, and the session key itself is sent encrypted
// with the server's public key.
QJsonObject requestBody(const QString &token, const std::string &sessionKey, const std::string &publicKeyHex)
{
    QJsonObject inner;
    inner.insert(QStringLiteral("token"), token);
    inner.insert(QStringLiteral("system_type"), QStringLiteral("x64"));
    const QByteArray innerText = QJsonDocument(inner).toJson();
    QJsonObject outer;
    outer.insert(QStringLiteral("key"),
                 QString::fromStdString(SessionCipher::encryptKey(publicKeyHex, sessionKey)));
    outer.insert(QStringLiteral("value"),
                 QString::fromStdString(SessionCipher::encryptText(sessionKey, SessionCipher::ivText,
                                                                   innerText.toStdString())));
    return outer;
}

// Entries without file_name are skipped. Stamps are keyed by path, so a later entry with the same
// path replaces an earlier one.
FileStamps serverFiles(const QJsonObject &reply)
{
    FileStamps files;
    const QJsonArray entries = reply.value(QStringLiteral("files")).toArray();
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        if (!entry.contains(QStringLiteral("file_name")))
            continue;
        FileStamp stamp;
        stamp.path = stringOf(entry, "file_path");
        stamp.versionText = stringOf(entry, "file_version");
        // A time in another format gives an invalid QDateTime.
        stamp.modified = QDateTime::fromString(stringOf(entry, "modified_time"), QStringLiteral("yyyy-MM-ddThh:mm:ss"));
        parseVersion(stamp);
        files.insert(stamp.path, stamp);
    }
    return files;
}

// A missing or non-numeric error_code reads as 0.
int errorCode(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("error_code")).toInt();
}

} // namespace ServerExchange

} // namespace updater
