#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

namespace upgrade_server {

// The files of a release folder as the upgrade server offers them.
class ReleaseCatalogue {
public:
    struct File {
        QString path; // below the release folder, "/"-separated
        QString version;
        QDateTime modified;
    };

    // `versions` maps a path to its version; other files get defaultVersion.
    ReleaseCatalogue(const QString &root, const QMap<QString, QString> &versions, const QString &defaultVersion);

    // Reads "<path> <version>" lines; blank lines and "#" comments are skipped.
    static QMap<QString, QString> readVersionList(const QString &listFile, bool &ok);

    // Every regular file inside the folder, read afresh at each call.
    QList<File> files() const;
    // The absolute path of a requested file when it lies inside the folder,
    // otherwise empty.
    QString resolve(const QString &requestPath) const;

private:
    QString m_root; // canonical, no trailing separator
    QMap<QString, QString> m_versions;
    QString m_defaultVersion;
};

} // namespace upgrade_server
