#pragma once

#include <QString>

namespace common {

// The whole content of a text file decoded as UTF-8; a null string when the
// file cannot be opened.
QString readTextFile(const QString &path);

} // namespace common
