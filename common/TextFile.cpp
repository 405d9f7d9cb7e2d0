/*
 * Reads a whole file in text mode, so line endings become "\n", then decodes it as UTF-8.
 */
#include "TextFile.h"

#include <QFile>

namespace common {

QString readTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace common
