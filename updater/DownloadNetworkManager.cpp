#include "DownloadNetworkManager.h"

#include <QAuthenticator>
#include <QFile>
#include <QNetworkRequest>

int DownloadNetworkManager::idleTimeoutMs = 60000;

namespace {

const qint64 kReadBufferBytes = 4 << 20;

} // namespace

DownloadNetworkManager::DownloadNetworkManager(QObject *parent)
    : QNetworkAccessManager(parent)
{
    connect(this, &QNetworkAccessManager::finished, this,
            static_cast<void (DownloadNetworkManager::*)(QNetworkReply *)>(&DownloadNetworkManager::replyFinished));
    connect(this, &QNetworkAccessManager::authenticationRequired, this, &DownloadNetworkManager::onAuthenticationRequest,
            Qt::UniqueConnection);
}

bool DownloadNetworkManager::download(const QString &url, const QString &filePath)
{
    errorCode = QNetworkReply::UnknownNetworkError;
    errorText.clear();
    targetUrl = QUrl(url, QUrl::TolerantMode);
    targetPath = filePath;
    QNetworkRequest request(targetUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/zip"));
    request.setTransferTimeout(idleTimeoutMs);
    currentReply = get(request);
    // The network waits while the window is busy instead of piling the file
    // up in memory.
    currentReply->setReadBufferSize(kReadBufferBytes);
    connect(currentReply, &QNetworkReply::downloadProgress, this, &DownloadNetworkManager::downloadProgress);
    connect(currentReply, &QNetworkReply::readyRead, this, &DownloadNetworkManager::readyRead);
    return true;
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
    QFile file(targetPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // Chunk by chunk, so a large file never sits in memory whole.
    char buffer[65536];
    qint64 got;
    while ((got = reply->read(buffer, sizeof buffer)) > 0)
        file.write(buffer, got);
}

void DownloadNetworkManager::replyFinished(QNetworkReply *reply)
{
    if (reply != currentReply)
        return;
    // Bytes that arrived together with the end of the transfer.
    if (reply->bytesAvailable() > 0) {
        QFile file(targetPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write(reply->readAll());
    }
    errorCode = reply->error();
    errorText = reply->errorString();
    Q_EMIT replyFinished();
}

void DownloadNetworkManager::onAuthenticationRequest(QNetworkReply *, QAuthenticator *)
{
}
