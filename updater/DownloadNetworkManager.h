#pragma once

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPair>
#include <QQueue>
#include <QString>
#include <QTimer>
#include <QUrl>

class QAuthenticator;

namespace updater {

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

    // Always true; a download without any transfer for `idleTimeoutMs`, or
    // that moves less than `minimumProgressBytes` in any `progressWindowMs`,
    // is aborted and fails.
    bool download(const QString &url, const QString &filePath);
    // Stops the current download, which then fails.
    void abortDownload();

    static int idleTimeoutMs;
    static int progressWindowMs;
    static qint64 minimumProgressBytes;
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
    void fail(QNetworkReply::NetworkError code, const QString &reason);
    void failWriting(const QString &reason);
    void noteProgress(qint64 bytesReceived);
    void checkProgress();

    QNetworkReply::NetworkError failureCode = QNetworkReply::NoError;
    QString failureText;
    // Bytes received so far, sampled against the download's clock.
    QElapsedTimer progressClock;
    QQueue<QPair<qint64, qint64>> progressSamples; // (ms, bytes)
    QTimer progressCheck;
};

} // namespace updater
