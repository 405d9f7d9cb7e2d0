#include "InstallFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace updater {

namespace InstallFiles {

QString makeTempFileName(const QString &installDir)
{
    const QString dir = installDir + QStringLiteral("tmps");
    if (!QFileInfo(dir).isDir()) {
        if (!QDir::setCurrent(installDir) || !QDir().mkdir(QStringLiteral("tmps")))
            return QString();
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss-zzz"));
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString name = attempt == 0 ? installDir + QStringLiteral("/tmps/%1.tmp").arg(stamp)
                                          : installDir + QStringLiteral("/tmps/%1_%2.tmp").arg(stamp).arg(attempt);
        if (!QFileInfo::exists(name))
            return name;
    }
    return QString();
}

namespace {

// A new file that is a program (script or ELF image) gets the execute
// rights matching its read rights, as a linker or installer would give it;
// anything else keeps the rights it was created with.
void giveNewFileRights(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray head = file.read(4);
    file.close();
    if (!head.startsWith("#!") && head != QByteArray("\x7f" "ELF"))
        return;
    QFile::Permissions rights = QFile::permissions(path);
    if (rights & QFile::ReadOwner)
        rights |= QFile::ExeOwner | QFile::ExeUser;
    if (rights & QFile::ReadGroup)
        rights |= QFile::ExeGroup;
    if (rights & QFile::ReadOther)
        rights |= QFile::ExeOther;
    QFile::setPermissions(path, rights);
}

} // namespace

bool replaceFile(const QString &tmp, const QString &dest)
{
    // Without a downloaded copy the installed file must stay as it is.
    if (!QFileInfo(tmp).isFile())
        return false;
    const QString folder = QFileInfo(dest).absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return false;
    if (QFileInfo::exists(dest)) {
        // The new copy keeps the old one's rights: a replaced host must
        // still be startable.
        QFile::setPermissions(tmp, QFile::permissions(dest));
        if (!QFile::remove(dest))
            return false;
    } else {
        giveNewFileRights(tmp);
    }
    return QFile::rename(tmp, dest);
}

void cleanTempFiles(const QString &folder)
{
    QDir dir(folder + QStringLiteral("tmps"));
    if (!dir.exists())
        return;
    const QStringList names = dir.entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        dir.remove(name);
}

bool isInstallPath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))
        || path.contains(QLatin1Char(':')) || path.contains(QChar(0)))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

} // namespace InstallFiles

} // namespace updater
