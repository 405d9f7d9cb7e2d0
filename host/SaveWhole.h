#pragma once

#include <QByteArray>
#include <QString>

// Writes the file whole or not at all; on failure `reason` says why.
bool saveWhole(const QString &path, const QByteArray &bytes, QString &reason);
