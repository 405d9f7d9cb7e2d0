#pragma once

#include <QByteArray>
#include <QString>

namespace kerfgen {

// The program's base name: the path after its last folder separator ("/" or
// "\"), up to the last "." of the whole path (a dot that sits only in a
// folder name is ignored).
QString programBaseName(const QString &path);

// The base name as the dialect's header prints it, with the dialect's prefix
// and ending, in UTF-8.
QByteArray programName(int dialect, const QString &path);

} // namespace kerfgen
