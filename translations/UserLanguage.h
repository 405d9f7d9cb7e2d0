#pragma once

#include <QString>
#include <QStringList>

// The language of the user-visible texts of a program of the suite. The
// texts are written in Chinese; other languages come from the Qt
// translation files quorlex_<language>.qm beside the program.
namespace UserLanguage {

// The languages a user may ask for by name: "zh" (the texts as written) and
// every language a translation file ships for.
QStringList known();

// Installs the translation that fits: `language` when given, else the one
// named in QUORLEX_LANG, else the system locale's. A language without a
// translation file (or "zh") installs nothing, so the texts stay as written.
// Returns the file installed, or an empty string. Needs the application.
QString install(const QString &language = QString());

// Makes the programs this one starts (the updater) use `language` too.
void passOn(const QString &language);

} // namespace UserLanguage
