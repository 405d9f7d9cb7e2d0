// The updater: started by the host without arguments of its own.
#include "DownloadNetworkManager.h"
#include "ServerExchange.h"
#include "UserLanguage.h"
#include "updateWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The host's language (QUORLEX_LANG), else the user's locale.
    UserLanguage::install();
    // An operator (or a test) on a slow or fast link may shorten or lengthen
    // the waits without any transfer.
    bool ok = false;
    const int timeoutMs = qEnvironmentVariableIntValue("QUORLEX_UPDATER_TIMEOUT_MS", &ok);
    if (ok && timeoutMs > 0) {
        updater::ServerExchange::timeoutMs = timeoutMs;
        updater::DownloadNetworkManager::idleTimeoutMs = timeoutMs;
    }
    // Likewise the bound on the whole exchange and the window in which a
    // download must move at least 1 KiB.
    const int exchangeLimitMs = qEnvironmentVariableIntValue("QUORLEX_UPDATER_EXCHANGE_LIMIT_MS", &ok);
    if (ok && exchangeLimitMs > 0)
        updater::ServerExchange::exchangeLimitMs = exchangeLimitMs;
    const int progressWindowMs = qEnvironmentVariableIntValue("QUORLEX_UPDATER_PROGRESS_WINDOW_MS", &ok);
    if (ok && progressWindowMs > 0)
        updater::DownloadNetworkManager::progressWindowMs = progressWindowMs;
    updateWindow window;
    window.show();
    window.on_btnTest_clicked();
    // Whatever happened was told to the user; the host reads no status.
    return 0;
}
