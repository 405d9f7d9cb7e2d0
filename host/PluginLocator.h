#pragma once

#include <QObject>
#include <QPluginLoader>
#include <QString>
#include <QStringList>

// Loads a plug-in the way the host program does: QPluginLoader on the
// library file, then a cast by interface identifier.
class PluginLocator {
public:
    // Folders searched in order: the build layout (bin/../plugins), an
    // installed layout (the program's own folder and its plugins/ folder).
    static QStringList searchFolders();

    // The plug-in's root object, or null with `error` filled in.
    static QObject *load(const QString &baseName, QString &error);
};
