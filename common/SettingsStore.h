#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

namespace common {

// The plug-ins' persistent dialog values, kept in the platform's native
// settings under organisation "Quorlex" and the library's own application
// name. A full key is the current group followed directly by the key
// ("/AreaSetting" + "/Area1"). A value, once read or written, is served from
// the cache for the rest of the library's life.
class SettingsStore {
public:
    // The library's store, created on first use. Each plug-in links its own
    // copy of this code and therefore has its own store.
    static SettingsStore &instance();

    // The library's application name; "GCode_Interface" until a library
    // sets its own.
    void setApplication(const QString &name) { application = name; }

    void setGroup(const QString &prefix) { group = prefix; }
    void clearGroup() { group.clear(); }

    // `exists` is written only when the settings are consulted, that is on
    // the first read of a key; a value served from the cache leaves it alone.
    QString stringValue(const QString &key, const QString &defaultValue, bool *exists = nullptr);
    int intValue(const QString &key, int defaultValue);
    bool setStringValue(const QString &key, const QString &value);
    bool setIntValue(const QString &key, int value);

private:
    SettingsStore() = default;
    QVariant value(const QString &key, const QVariant &defaultValue, bool *exists);
    void store(const QString &key, const QVariant &value);
    QString fullKey(const QString &key) const { return QStringLiteral("%1%2").arg(group, key); }

    QMap<QString, QVariant> cache;
    QString organization = QStringLiteral("Quorlex");
    QString application = QStringLiteral("GCode_Interface");
    QString group;
};

} // namespace common
