/*
 * Reads and writes the XML record of installed files and their versions, and compares a local
 * record with the server's. readVersionFile turns each FILE element into a FileVersion and calls
 * parseVersion to fill in the numbers. readLocalFiles adds each file's modification time, which
 * isOutdated uses to decide between equal version numbers. versionFileText builds the same layout
 * back, and writeTextFile replaces the file only after the whole text is written.
 */
#include "VersionFile.h"

#include "XMLNode.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <memory>

namespace updater {

void parseVersion(FileVersion &file)
{
    // Zeroed first, so every early return below leaves 0.0.0.
    file.major = file.minor = file.patch = 0;
    const QStringList parts = file.versionText.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return;
    qint32 numbers[3];
    for (int i = 0; i < 3; ++i) {
        const QString &part = parts.at(i);
        // Digits only: toInt alone would also take a sign, so "-1.0.0" would otherwise parse.
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return;
        }
        bool ok = false;
        numbers[i] = part.toInt(&ok);
        if (!ok) // beyond 32 bits: not a version we can compare
            return;
    }
    // Assigned only after all three parts pass, so "1.x.3" leaves 0.0.0 rather than a partial
    // 1.0.0.
    file.major = numbers[0];
    file.minor = numbers[1];
    file.patch = numbers[2];
}

bool isOutdated(const FileStamp &local, const FileStamp &server)
{
    if (local.major == server.major && local.minor == server.minor && local.patch == server.patch)
        return local.modified < server.modified;
    return true;
}

FileVersions readVersionFile(const QString &versionFile)
{
    FileVersions result;
    QFile file(versionFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return result;
    QDomDocument document;
    if (!document.setContent(&file) || document.isNull())
        return result;
    // elementsByTagName searches all descendants, so FILE elements are found at any depth below
    // the root.
    const QDomNodeList elements = document.documentElement().elementsByTagName(QStringLiteral("FILE"));
    for (int i = 0; i < elements.size(); ++i) {
        const QDomElement element = elements.at(i).toElement();
        FileVersion entry;
        entry.path = element.text();
        entry.versionText = element.attribute(QStringLiteral("version"));
        parseVersion(entry);
        // A path listed twice keeps its last entry, since QMap::insert replaces the earlier one.
        result.insert(entry.path, entry);
    }
    return result;
}

FileStamps readLocalFiles(const QString &versionFile, const QString &baseFolder)
{
    FileStamps result;
    const FileVersions files = readVersionFile(versionFile);
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        FileStamp stamp;
        // Copies only the FileVersion part; modified stays invalid unless the file is found below.
        static_cast<FileVersion &>(stamp) = it.value();
        // baseFolder is joined without a separator, so it must end with one: "C:/app/" and
        // "bin/a.dll" give "C:/app/bin/a.dll".
        const QFileInfo info(baseFolder + it.key());
        if (info.exists())
            stamp.modified = info.lastModified();
        result.insert(it.key(), stamp);
    }
    return result;
}

QString versionFileText(const FileVersions &files)
{
    XMLNode root;
    root.setName(QStringLiteral("Quorlex"));
    auto count = std::make_shared<XMLNode>();
    count->setName(QStringLiteral("COUNT"));
    count->setValue(QString::number(files.size()));
    auto list = std::make_shared<XMLNode>();
    list->setName(QStringLiteral("FILES"));
    // A QMap iterates in key order, so the FILE elements come out sorted by path.
    for (const FileVersion &entry : files) {
        auto element = std::make_shared<XMLNode>();
        element->setName(QStringLiteral("FILE"));
        element->setAttribute(QStringLiteral("version"), entry.versionText);
        element->setValue(entry.path);
        list->childNodes.append(element);
    }
    root.childNodes.append(count);
    root.childNodes.append(list);
    return root.documentText();
}

bool writeVersionFile(const FileVersions &files, const QString &versionFile)
{
    return writeTextFile(versionFileText(files), versionFile);
}

bool writeTextFile(const QString &text, const QString &path)
{
    // Written beside the old file and renamed over it only when every byte
    // is on disk: a full disk leaves the old record, never a cut one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    stream << text << Qt::endl;
    stream.flush();
    // Checked after the flush so that a write error discards the temporary file instead of
    // committing a partial one.
    if (stream.status() != QTextStream::Ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace updater
