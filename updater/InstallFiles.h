#pragma once

#include <QString>

namespace updater {

// File operations of an update run on the installation folder.
namespace InstallFiles {

// A free name "<time>.tmp" or "<time>_<n>.tmp" in installDir + "tmps",
// creating that folder when needed; empty when no name can be had.
QString makeTempFileName(const QString &installDir);

// Moves tmp over dest, creating dest's folders first; false at the first
// step that fails, and dest untouched when tmp does not exist. A replaced
// file keeps its rights; a new program file becomes executable.
bool replaceFile(const QString &tmp, const QString &dest);

// Deletes the "*.tmp" files of the folder "tmps" below `folder`.
void cleanTempFiles(const QString &folder);

// True when a server path names a file strictly below the installation
// folder: relative, "/"-separated, no "..", no drive letter or backslash.
bool isInstallPath(const QString &path);

} // namespace InstallFiles

} // namespace updater
