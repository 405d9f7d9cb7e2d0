/*
 * Finds and loads a plug-in library by base name. It searches a list of folders and tries the
 * shared-object name, lib<name>.so, and then the DLL name, <name>.dll, in each folder.
 */
#include "PluginLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QStringList PluginLocator::searchFolders()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    QStringList folders;
    // A folder named by QUORLEX_PLUGIN_DIR, when that variable is set and not empty, is searched
    // before the fixed folders.
    const QString fromEnvironment = qEnvironmentVariable("QUORLEX_PLUGIN_DIR");
    if (!fromEnvironment.isEmpty())
        folders << fromEnvironment;
    folders << exeDir + QStringLiteral("/../plugins") << exeDir << exeDir + QStringLiteral("/plugins");
    return folders;
}

QObject *PluginLocator::load(const QString &baseName, QString &error)
{
    const QStringList fileNames = {QStringLiteral("lib%1.so").arg(baseName), QStringLiteral("%1.dll").arg(baseName)};
    for (const QString &folder : searchFolders()) {
        for (const QString &fileName : fileNames) {
            const QString path = QDir(folder).absoluteFilePath(fileName);
            if (!QFileInfo::exists(path))
                continue;
            // The loader keeps the library loaded for the life of the process.
            QPluginLoader loader(QDir::cleanPath(path));
            // The first file that exists decides the result. If it fails to load, its loader's
            // error is returned and no later name or folder is tried.
            if (QObject *instance = loader.instance())
                return instance;
            error = loader.errorString();
            return nullptr;
        }
    }
    error = QStringLiteral("plug-in \"%1\" not found in: %2")
                .arg(baseName, searchFolders().join(QStringLiteral(", ")));
    return nullptr;
}
