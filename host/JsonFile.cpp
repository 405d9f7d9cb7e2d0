/*
 * Loads a whole file into memory and parses it with QJsonDocument, accepting it only when the top
 * value is an object. Each of the three failures (open, parse, top-level kind) writes a message
 * that starts with the path and returns false, and leaves `root` untouched.
 */
#include "JsonFile.h"

#include <QFile>
#include <QJsonDocument>

bool readJsonObject(const QString &path, QJsonObject &root, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: cannot open: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = QStringLiteral("%1: not valid JSON at offset %2: %3")
                    .arg(path)
                    .arg(parseError.offset)
                    .arg(parseError.errorString());
        return false;
    }
    if (!document.isObject()) {
        error = QStringLiteral("%1: expected a JSON object at the top").arg(path);
        return false;
    }
    root = document.object();
    return true;
}
