#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

class QAuthenticator;

// Fetches one file at a time with HTTP GET, appending the bytes to a target
// file as they arrive; the outcome is in errorCode/errorText once
// replyFinished() was emitted.
class DownloadNetworkManager : public QNetworkAccessManager {
    Q_OBJECT
public:
    qint32 errorCode = QNetworkReply::UnknownNetworkError;
    QString errorText;
    QUrl targetUrl;
    QString targetPath;
    QNetworkReply *currentReply = nullptr;

    explicit DownloadNetworkManager(QObject *parent);

    // Always true; a download without any transfer for `idleTimeoutMs` is
    // aborted and fails.
    bool download(const QString &url, const QString &filePath);
    // Stops the current download, which then fails.
    void abortDownload();

    static int idleTimeoutMs;
    // Redirects followed per file before the download fails.
    static int maxRedirects;

Q_SIGNALS:
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void replyFinished();

protected Q_SLOTS:
    void readyRead();
    void replyFinished(QNetworkReply *reply);
    void onAuthenticationRequest(QNetworkReply *reply, QAuthenticator *authenticator);

private:
    void failWriting(const QString &reason);

    QString writeError;
};
