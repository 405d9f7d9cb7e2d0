#pragma once

#include "VersionFile.h"
#include "ui_updateWindow.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMainWindow>
#include <QMap>
#include <QString>

#include <string>

namespace updater {
class DownloadNetworkManager;
}

// The updater's window and its run: token from the host, host ended,
// server asked, files downloaded and moved into place, host restarted.
class updateWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit updateWindow(QWidget *parent = nullptr);

    Ui::updateClass ui;
    updater::DownloadNetworkManager *downloadManager = nullptr;
    QEventLoop waitLoop;
    QElapsedTimer downloadClock;
    QMap<QString, updater::FileVersion> pendingFiles;
    QMap<QString, updater::FileVersion> serverFiles;
    qint32 lastInterval = 0;
    QString downloadUrl;
    QString token;
    std::string publicKeyHex;
    bool closing = false;

    // The folder above the updater's own, with a trailing separator.
    static QString installDir();

    // Asks the server which files are newer; fills downloadUrl, serverFiles
    // and pendingFiles. True when something is to be downloaded.
    bool askServer();

public Q_SLOTS:
    void progressChanged(qint64 bytesReceived, qint64 bytesTotal);
    void on_btnTest_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void runUpdate();
    bool downloadFile(const QString &url, const QString &tmp);
    void reportDownloadFailure(const QString &reason, const QString &file);
    void startHost();
};
