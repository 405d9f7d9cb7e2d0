/*
 * Runs one update pass from the window's button. The token is read from a shared memory segment,
 * the host program is ended, and the server is asked which files changed. Each changed file is
 * downloaded to a temporary file and moved over the installed one, then the host is started again.
 * closing is shared between the pass and closeEvent: a close during a download quits the nested
 * waitLoop, and the pass stops before the next file. progressChanged updates the figures while
 * downloadFile waits.
 */
#include "updateWindow.h"

#include "DownloadNetworkManager.h"
#include "InstallFiles.h"
#include "ProcessControl.h"
#include "ProgressFigures.h"
#include "ServerExchange.h"
#include "SessionCipher.h"
#include "UpdaterBuildSettings.h"
#include "UserMessage.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDataStream>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSharedMemory>

#include <climits>
#include <cmath>

namespace {

const char kHostExecutable[] = "Quorlex.exe";

} // namespace

updateWindow::updateWindow(QWidget *parent)
    : QMainWindow(parent)
    , waitLoop(this)
    , publicKeyHex(QUORLEX_UPDATER_PUBLIC_KEY)
{
    ui.setupUi(this);
}

QString updateWindow::installDir()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../");
}

void updateWindow::on_btnTest_clicked()
{
    // closing is cleared so this pass can detect a close requested while it runs.
    closing = false;
    QSharedMemory memory;
    memory.setKey(QStringLiteral("Download_inf"));
    if (!memory.attach(QSharedMemory::ReadWrite)) {
        common::UserMessage::show(common::UserMessage::Icon::Information, QString(), tr("LoginFailed"));
        return;
    }
    token.clear();
    // The segment is locked during the read so its writer cannot change it midway. The bytes are
    // copied into a QBuffer so QDataStream can parse them as a serialized QString.
    memory.lock();
    {
        QBuffer buffer;
        buffer.setData(static_cast<const char *>(memory.constData()), memory.size());
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        stream >> token;
        // A segment holding garbage gives no token rather than a partial one.
        if (stream.status() != QDataStream::Ok)
            token.clear();
    }
    memory.unlock();
    memory.detach();

    if (token.isEmpty()) {
        common::UserMessage::show(common::UserMessage::Icon::Information, QString(), QString());
        return;
    }
    runUpdate();
    // Temporary files are removed after every pass, successful or not, once with an empty folder
    // argument and once in the installation folder.
    updater::InstallFiles::cleanTempFiles(QString());
    updater::InstallFiles::cleanTempFiles(installDir());
    // A close during the pass only set closing in closeEvent, so close() runs again now that the
    // pass is over. closing stays true afterwards, so a later closeEvent goes straight to
    // QMainWindow's handler.
    if (closing)
        close();
    closing = true;
}

bool updateWindow::askServer()
{
    QString url =
        updater::ServerExchange::readServerUrl(QCoreApplication::applicationDirPath() + QStringLiteral("/config.xml"));
    if (url.isEmpty())
        url = QStringLiteral(QUORLEX_UPDATER_DEFAULT_URL);
    const std::string sessionKey = updater::SessionCipher::makeSessionKey();
    QNetworkAccessManager manager;
    QNetworkReply *reply = updater::ServerExchange::postJson(
        &manager, url, updater::ServerExchange::requestBody(token, sessionKey, publicKeyHex));
    // A transport failure returns false without a message, and runUpdate then closes the window.
    if (!reply || reply->error() != QNetworkReply::NoError)
        return false;
    const QJsonObject answer = updater::ServerExchange::readReply(reply, sessionKey);
    // 500 is the server's encrypted answer for a refused token.
    if (updater::ServerExchange::errorCode(answer) == 500) {
        common::UserMessage::show(common::UserMessage::Icon::Information, tr("ERROR"), tr("Error Key!"));
        return false;
    }
    // download_url is replaced only when present, so an earlier value survives an answer without
    // it.
    if (answer.contains(QStringLiteral("download_url")))
        downloadUrl = answer.value(QStringLiteral("download_url")).toString();
    if (!answer.contains(QStringLiteral("files")))
        return false;

    const updater::FileStamps offered = updater::ServerExchange::serverFiles(answer);
    serverFiles.clear();
    for (auto it = offered.cbegin(); it != offered.cend(); ++it)
        serverFiles.insert(it.key(), it.value());
    const updater::FileStamps installed =
        updater::readLocalFiles(installDir() + QStringLiteral("version.xml"), installDir());
    pendingFiles.clear();
    // A file is pending when it is not installed or isOutdated reports the local stamp as older.
    // serverFiles keeps every offered file for the version record.
    for (auto it = offered.cbegin(); it != offered.cend(); ++it) {
        const auto local = installed.constFind(it.key());
        if (local != installed.cend() && !updater::isOutdated(local.value(), it.value()))
            continue;
        pendingFiles.insert(it.key(), it.value());
    }
    return !pendingFiles.isEmpty();
}

void updateWindow::runUpdate()
{
    // If the host cannot be ended or askServer finds nothing to download, the window closes
    // without starting the host.
    if (!updater::endHostProcess(QLatin1String(kHostExecutable)) || !askServer()) {
        close();
        return;
    }
    // With no download URL the pass returns and leaves the window open.
    if (downloadUrl.isEmpty())
        return;

    const int total = pendingFiles.size();
    ui.leQuantity->setText(QString::number(total));
    int replaced = 0;
    bool failed = false;
    for (auto it = pendingFiles.cbegin(); it != pendingFiles.cend(); ++it) {
        // Checked before each file, so a close during a download ends the loop once downloadFile
        // has aborted that transfer.
        if (closing)
            return;
        const QString &p = it.key();
        ui.teFiles->append(p);
        ui.leFileName->setText(p);
        const QString path = it.value().path;

        // A server path that leaves the installation must never touch a file.
        if (!updater::InstallFiles::isInstallPath(path)) {
            reportDownloadFailure(tr("path outside the installation"), p);
            failed = true;
            continue;
        }
        const QString tmp = updater::InstallFiles::makeTempFileName(installDir());
        if (tmp.isEmpty()) {
            reportDownloadFailure(tr("no temporary file name"), p);
            failed = true;
            continue;
        }
        if (!downloadFile(downloadUrl + QStringLiteral("/") + path, tmp)) {
            reportDownloadFailure(downloadManager->errorText, p);
            failed = true;
            continue;
        }
        // The target is replaced only from a complete temporary file, so a failed transfer never
        // overwrites an installed file.
        if (!updater::InstallFiles::replaceFile(tmp, installDir() + path)) {
            if (!closing)
                common::UserMessage::error(tr("Error: cover file [%1] failed!").arg(p));
            failed = true;
            continue;
        }
        ++replaced;
        ui.leProgress->setText(tr("Downloading (%1/%2)...").arg(replaced).arg(total));
    }

    // Only a pass where every file was replaced writes the record and restarts the host. With the
    // token "NoToken" the host is restarted after failures too.
    if (!failed) {
        // The files are in place whatever happens to the record; an old
        // record only makes the next run fetch them again.
        if (!updater::writeVersionFile(serverFiles, installDir() + QStringLiteral("version.xml")))
            common::UserMessage::error(tr("Error: write file [%1] failed!").arg(QStringLiteral("version.xml")));
        startHost();
    } else if (token == QLatin1String("NoToken")) {
        startHost();
    }
    close();
}

void updateWindow::reportDownloadFailure(const QString &reason, const QString &file)
{
    ui.teFiles->append(tr("<span style='color:#ff0000;'>Download Failed!</span>"));
    if (!closing)
        common::UserMessage::error(tr("%1: download file [%2] failed!").arg(reason, file));
}

void updateWindow::startHost()
{
    QProcess::startDetached(installDir() + QLatin1String(kHostExecutable), QStringList(), installDir());
}

bool updateWindow::downloadFile(const QString &url, const QString &tmp)
{
    if (!downloadManager) {
        downloadManager = new updater::DownloadNetworkManager(this);
        connect(downloadManager, &updater::DownloadNetworkManager::downloadProgress, this,
                &updateWindow::progressChanged, Qt::QueuedConnection);
    }
    // The queued connection means a reply that finishes inside download() still quits waitLoop,
    // because the call is delivered once exec is running.
    const QMetaObject::Connection finished =
        connect(downloadManager, qOverload<>(&updater::DownloadNetworkManager::replyFinished), &waitLoop,
                &QEventLoop::quit, Qt::QueuedConnection);
    downloadManager->download(url, tmp);
    downloadClock.restart();
    // If closing is already set, no wait happens and the transfer is aborted below.
    if (!closing)
        waitLoop.exec();
    disconnect(finished);
    // Closed while waiting: stop the transfer so nothing more is written.
    if (closing)
        downloadManager->abortDownload();
    return downloadManager->errorCode == 0;
}

void updateWindow::progressChanged(qint64 bytesReceived, qint64 bytesTotal)
{
    // The rate is the average since this file's download started.
    const qint64 elapsed = downloadClock.isValid() ? downloadClock.elapsed() : 0;
    // Example: 5,000,000 bytes after 2,000 ms give 2,500,000 bytes/s. With 10,000,000 bytes in
    // total, the remaining 5,000,000 take ceil(2.0) = 2 s.
    const double rate = elapsed > 0 ? double(bytesReceived) * 1000.0 / double(elapsed) : 0.0;
    int remaining = 0;
    if (rate > 0 && bytesTotal > bytesReceived)
        remaining = int(std::min(std::ceil(double(bytesTotal - bytesReceived) / rate), double(INT_MAX)));
    // The elapsed milliseconds are capped so they fit a qint32.
    lastInterval = qint32(std::min<qint64>(elapsed, INT_MAX));

    ui.leSpeed->setText(updater::formatSpeed(rate));
    ui.leTime->setText(updater::formatDuration(remaining));
    ui.leFileSize->setText(updater::formatSize(bytesTotal));
    ui.leDownLoaded->setText(updater::formatSize(bytesReceived));

    if (bytesTotal <= 0) {
        ui.pbProgress->setRange(0, 0); // size unknown: busy indicator
        return;
    }
    // The bar counts in 32 bits: scale files above 2 GiB down.
    qint64 unit = 1;
    // Example: a 5 GiB file (5,368,709,120 bytes) exceeds INT_MAX, so unit becomes 1024 and the
    // bar counts 5,242,880 units. Files up to INT_MAX bytes keep unit 1.
    while (bytesTotal / unit > INT_MAX)
        unit *= 1024;
    ui.pbProgress->setRange(0, int(bytesTotal / unit));
    // Received bytes are capped at the total so the value never passes the bar's range.
    ui.pbProgress->setValue(int(std::min(bytesReceived, bytesTotal) / unit));
}

void updateWindow::closeEvent(QCloseEvent *event)
{
    // Once closing is set the close goes through normally. Before that, the first close sets
    // closing and quits the wait so downloadFile can abort, then accepts.
    if (closing) {
        QMainWindow::closeEvent(event);
        return;
    }
    closing = true;
    waitLoop.quit();
    event->accept();
}
