/*
 * Writes through QSaveFile, so the target changes only if open, write and commit all succeed.
 */
#include "SaveWhole.h"

#include <QSaveFile>

bool saveWhole(const QString &path, const QByteArray &bytes, QString &reason)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) >= 0 && file.commit())
        return true;
    reason = file.errorString();
    return false;
}
