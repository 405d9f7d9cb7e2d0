#pragma once

#include "ReleaseCatalogue.h"

#include <QSet>
#include <QString>

#include <string>

namespace upgrade_server {

// The exchange of the upgrade server: decrypts the session key and the
// request, checks the token and answers with the encrypted file list.
class UpgradeService {
public:
    struct Answer {
        int status;
        std::string body;
    };

    UpgradeService(const std::string &privateKeyHex, const QSet<QString> &tokens, const ReleaseCatalogue &catalogue);

    // `downloadUrl` is the base address of the files given to the client.
    Answer exchange(const std::string &requestBody, const QString &downloadUrl) const;

    // Reads one token per line; blank lines are skipped.
    static QSet<QString> readTokens(const QString &tokenFile, bool &ok);

private:
    std::string m_privateKeyHex;
    QSet<QString> m_tokens;
    ReleaseCatalogue m_catalogue;
};

} // namespace upgrade_server
