/*
 * Reads and writes dialog values in the platform's native settings through a per-key cache. value
 * consults QSettings only on a key's first read, and store writes to both the settings and the
 * cache. Every full key is the current group followed by the key.
 */
#include "SettingsStore.h"

#include <QSettings>

namespace common {

SettingsStore &SettingsStore::instance()
{
    // Never destroyed: dialogs may still read it while the library unloads.
    static SettingsStore *store = new SettingsStore;
    return *store;
}

QVariant SettingsStore::value(const QString &key, const QVariant &defaultValue, bool *exists)
{
    const QString full = fullKey(key);
    const auto cached = cache.constFind(full);
    if (cached != cache.constEnd())
        return cached.value();
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organization, application);
    if (exists)
        *exists = settings.contains(full);
    const QVariant result = settings.value(full, defaultValue);
    // The default is cached when the key is missing, so a later read with another default still
    // gets the first one.
    cache.insert(full, result);
    return result;
}

void SettingsStore::store(const QString &key, const QVariant &value)
{
    const QString full = fullKey(key);
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organization, application);
    settings.setValue(full, value);
    cache.insert(full, value);
}

QString SettingsStore::stringValue(const QString &key, const QString &defaultValue, bool *exists)
{
    return value(key, defaultValue, exists).toString();
}

int SettingsStore::intValue(const QString &key, int defaultValue)
{
    return value(key, defaultValue, nullptr).toInt();
}

bool SettingsStore::setStringValue(const QString &key, const QString &value)
{
    store(key, value);
    // Writing cannot report failure here; both setters always return true.
    return true;
}

bool SettingsStore::setIntValue(const QString &key, int value)
{
    store(key, value);
    return true;
}

} // namespace common
