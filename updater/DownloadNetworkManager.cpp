#include "DownloadNetworkManager.h"

#include <QAuthenticator>
#include <QFile>
#include <QNetworkRequest>

namespace updater {

int DownloadNetworkManager::idleTimeoutMs = 60000;
int DownloadNetworkManager::maxRedirects = 5;
int DownloadNetworkManager::progressWindowMs = 60000;
qint64 DownloadNetworkManager::minimumProgressBytes = 1024;

namespace {

const qint64 kReadBufferBytes = 4 << 20;

// Only a 2xx answer carries the file; the body of a redirect or an error
// page must never end up in it. Non-HTTP addresses have no status.
bool carriesFile(const QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return !status.isValid() || (status.toInt() >= 200 && status.toInt() < 300);
}

} // namespace

DownloadNetworkManager::DownloadNetworkManager(QObject *parent)
    : QNetworkAccessManager(parent)
{
    connect(this, &QNetworkAccessManager::finished, this,
            static_cast<void (DownloadNetworkManager::*)(QNetworkReply *)>(&DownloadNetworkManager::replyFinished));
    connect(this, &QNetworkAccessManager::authenticationRequired, this, &DownloadNetworkManager::onAuthenticationRequest,
            Qt::UniqueConnection);
    connect(&progressCheck, &QTimer::timeout, this, &DownloadNetworkManager::checkProgress);
}

bool DownloadNetworkManager::download(const QString &url, const QString &filePath)
{
    errorCode = QNetworkReply::UnknownNetworkError;
    errorText.clear();
    failureCode = QNetworkReply::NoError;
    failureText.clear();
    targetUrl = QUrl(url, QUrl::TolerantMode);
    targetPath = filePath;
    // Created now, so that a file without a body installs as an empty file
    // rather than leaving nothing to move into place.
    QFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        errorText = target.errorString();
        currentReply = nullptr;
        QMetaObject::invokeMethod(this, [this] { Q_EMIT replyFinished(); }, Qt::QueuedConnection);
        return true;
    }
    target.close();
    QNetworkRequest request(targetUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/zip"));
    request.setTransferTimeout(idleTimeoutMs);
    // A moved file is fetched from its new address; https is never left
    // for plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(maxRedirects);
    currentReply = get(request);
    // The network waits while the window is busy instead of piling the file
    // up in memory.
    currentReply->setReadBufferSize(kReadBufferBytes);
    connect(currentReply, &QNetworkReply::downloadProgress, this, &DownloadNetworkManager::downloadProgress);
    connect(currentReply, &QNetworkReply::downloadProgress, this,
            [this](qint64 bytesReceived, qint64) { noteProgress(bytesReceived); });
    connect(currentReply, &QNetworkReply::readyRead, this, &DownloadNetworkManager::readyRead);
    // The idle timeout counts only silence; a server that trickles a byte
    // now and then would hold the update forever.
    progressSamples.clear();
    progressSamples.enqueue({0, 0});
    progressClock.start();
    progressCheck.start(qBound(1, progressWindowMs / 8, 1000));
    return true;
}

void DownloadNetworkManager::noteProgress(qint64 bytesReceived)
{
    progressSamples.enqueue({progressClock.elapsed(), bytesReceived});
}

void DownloadNetworkManager::checkProgress()
{
    if (!currentReply || !currentReply->isRunning()) {
        progressCheck.stop();
        return;
    }
    const qint64 now = progressClock.elapsed();
    if (now < progressWindowMs)
        return;
    // What had arrived a window ago: the last sample at or before then.
    while (progressSamples.size() > 1 && progressSamples.at(1).first <= now - progressWindowMs)
        progressSamples.dequeue();
    const qint64 received = progressSamples.last().second - progressSamples.first().second;
    if (received < minimumProgressBytes)
        fail(QNetworkReply::TimeoutError,
             tr("less than %1 bytes in %2 s").arg(minimumProgressBytes).arg(progressWindowMs / 1000.0));
}

void DownloadNetworkManager::abortDownload()
{
    if (currentReply && currentReply->isRunning())
        currentReply->abort();
}

void DownloadNetworkManager::readyRead()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || reply != currentReply)
        return;
    if (!carriesFile(reply)) {
        reply->readAll();
        return;
    }
    QFile file(targetPath);
    // A file that cannot be written whole (disk full) must not be installed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        failWriting(file.errorString());
        return;
    }
    // Chunk by chunk, so a large file never sits in memory whole.
    char buffer[65536];
    qint64 got;
    while ((got = reply->read(buffer, sizeof buffer)) > 0) {
        if (file.write(buffer, got) != got || !file.flush()) {
            failWriting(file.errorString());
            return;
        }
    }
}

void DownloadNetworkManager::fail(QNetworkReply::NetworkError code, const QString &reason)
{
    if (failureText.isEmpty()) {
        failureCode = code;
        failureText = reason;
    }
    abortDownload();
}

void DownloadNetworkManager::failWriting(const QString &reason)
{
    fail(QNetworkReply::UnknownContentError, reason.isEmpty() ? tr("cannot write the temporary file") : reason);
}

void DownloadNetworkManager::replyFinished(QNetworkReply *reply)
{
    if (reply != currentReply)
        return;
    // Bytes that arrived together with the end of the transfer.
    if (reply->bytesAvailable() > 0 && carriesFile(reply)) {
        QFile file(targetPath);
        const QByteArray rest = reply->readAll();
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(rest) != rest.size() || !file.flush()) {
            failureCode = QNetworkReply::UnknownContentError;
            failureText = file.errorString();
        }
    }
    progressCheck.stop();
    errorCode = reply->error();
    errorText = reply->errorString();
    // Qt reports a final 3xx (no usable target) as no error.
    if (errorCode == QNetworkReply::NoError && !carriesFile(reply)) {
        errorCode = QNetworkReply::ProtocolFailure;
        errorText = tr("server replied: %1 %2")
                        .arg(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt())
                        .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    }
    if (!failureText.isEmpty()) {
        errorCode = failureCode;
        errorText = failureText;
    }
    Q_EMIT replyFinished();
}

void DownloadNetworkManager::onAuthenticationRequest(QNetworkReply *, QAuthenticator *)
{
}

} // namespace updater
