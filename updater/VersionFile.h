#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

namespace updater {

// One file of an installation and its version.
struct FileVersion {
    QString versionText;
    QString path; // relative to the installation folder, "/"-separated; the file's identity
    qint32 major = 0;
    qint32 minor = 0;
    qint32 patch = 0;
};

struct FileStamp : FileVersion {
    QDateTime modified;
};

using FileVersions = QMap<QString, FileVersion>;
using FileStamps = QMap<QString, FileStamp>;

// Sets major, minor and patch from versionText; all 0 unless the text is
// three decimal numbers (empty parts between dots are dropped).
void parseVersion(FileVersion &file);

// Outdated when the numbers differ, or when they are equal and the local
// file is older than the server's.
bool isOutdated(const FileStamp &local, const FileStamp &server);

// The entries of a version file; empty when it is missing or not XML.
FileVersions readVersionFile(const QString &versionFile);
// The version file's entries with the modification times of the files
// below baseFolder (invalid for a missing file).
FileStamps readLocalFiles(const QString &versionFile, const QString &baseFolder);

// The text of version.xml listing every file of `files`.
QString versionFileText(const FileVersions &files);
// Both replace the file only once the new text is written whole; false
// (the old file left as it was) when it cannot be written.
bool writeVersionFile(const FileVersions &files, const QString &versionFile);
// Writes the text and one end of line as UTF-8.
bool writeTextFile(const QString &text, const QString &path);

} // namespace updater
