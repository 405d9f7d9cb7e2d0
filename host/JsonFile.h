#pragma once

#include <QJsonObject>
#include <QString>

// Reads a file whose top is one JSON object. On failure returns false and
// sets `error` to one line naming the file and what is wrong with it.
bool readJsonObject(const QString &path, QJsonObject &root, QString &error);
