/*
 * Maps request paths to files under a release folder and lists those files with their versions.
 * The root is made canonical once. resolve accepts a relative path only if its real location is a
 * regular file inside that root. files() lists only what resolve accepts, each with its version
 * from the map built by readVersionList, or the default version.
 */
#include "ReleaseCatalogue.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace upgrade_server {

// canonicalFilePath is empty for a missing root, and an empty root makes files() and resolve()
// return nothing.
ReleaseCatalogue::ReleaseCatalogue(const QString &root, const QMap<QString, QString> &versions,
                                   const QString &defaultVersion)
    : m_root(QFileInfo(root).canonicalFilePath())
    , m_versions(versions)
    , m_defaultVersion(defaultVersion)
{
}

QMap<QString, QString> ReleaseCatalogue::readVersionList(const QString &listFile, bool &ok)
{
    QMap<QString, QString> versions;
    QFile file(listFile);
    ok = file.open(QIODevice::ReadOnly | QIODevice::Text);
    if (!ok)
        return versions;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Splits at the last space so paths may contain spaces: "bin/my tool.dll 1.2.3" maps
        // "bin/my tool.dll" to "1.2.3". A line without a space is skipped, and a later line for
        // the same path replaces an earlier one.
        const int blank = line.lastIndexOf(QLatin1Char(' '));
        if (blank > 0)
            versions.insert(line.left(blank).trimmed(), line.mid(blank + 1));
    }
    return versions;
}

QList<ReleaseCatalogue::File> ReleaseCatalogue::files() const
{
    QList<File> result;
    if (m_root.isEmpty())
        return result;
    QDirIterator it(m_root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString absolute = it.next();
        // Strips the root and its slash; this works because the iterator starts from the canonical
        // root.
        const QString relative = absolute.mid(m_root.size() + 1);
        // Drops links that lead outside the root or to anything that is not a regular file.
        if (resolve(relative).isEmpty())
            continue;
        File file;
        file.path = relative;
        file.version = m_versions.value(relative, m_defaultVersion);
        file.modified = it.fileInfo().lastModified();
        result << file;
    }
    return result;
}

QString ReleaseCatalogue::resolve(const QString &requestPath) const
{
    if (m_root.isEmpty() || requestPath.isEmpty() || requestPath.contains(QLatin1Char('\\'))
        || requestPath.contains(QChar(0)))
        return QString();
    for (const QString &part : requestPath.split(QLatin1Char('/'))) {
        // Rejects leading, trailing or doubled slashes and any "." or ".." segment before the disk
        // is touched.
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return QString();
    }
    // Links may point anywhere: judge the file by where it really lies.
    const QFileInfo info(m_root + QLatin1Char('/') + requestPath);
    const QString real = info.canonicalFilePath();
    // Comparing against the root plus '/' keeps a sibling such as "/srv/release-old" from passing
    // as inside "/srv/release".
    if (real.isEmpty() || !real.startsWith(m_root + QLatin1Char('/')) || !QFileInfo(real).isFile())
        return QString();
    return real;
}

} // namespace upgrade_server
