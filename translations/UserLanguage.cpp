#include "UserLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

namespace UserLanguage {
namespace {

const char kEnvironment[] = "QUORLEX_LANG";
const char kSourceLanguage[] = "zh";

// Beside the program (an installed layout keeps it at the top, the updater
// one folder down) or one folder up (the build tree's bin/).
QStringList searchFolders()
{
    const QString here = QCoreApplication::applicationDirPath();
    return {here + QStringLiteral("/translations"), here + QStringLiteral("/../translations")};
}

bool loadInto(QTranslator &translator, const QString &language)
{
    for (const QString &folder : searchFolders()) {
        const bool loaded = language.isEmpty()
            ? translator.load(QLocale::system(), QStringLiteral("quorlex"), QStringLiteral("_"), folder)
            : translator.load(QStringLiteral("quorlex_") + language, folder);
        if (loaded)
            return true;
    }
    return false;
}

} // namespace

QStringList known()
{
    return {QLatin1String(kSourceLanguage), QStringLiteral("en")};
}

QString install(const QString &language)
{
    QString wanted = language;
    if (wanted.isEmpty()) {
        // An unknown name in the environment counts as not set.
        const QString fromEnvironment = qEnvironmentVariable(kEnvironment);
        if (known().contains(fromEnvironment))
            wanted = fromEnvironment;
    }
    if (wanted == QLatin1String(kSourceLanguage))
        return QString();
    // Owned by the application, which keeps it for as long as it runs.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!loadInto(*translator, wanted)) {
        delete translator;
        return QString();
    }
    QCoreApplication::installTranslator(translator);
    return translator->filePath();
}

void passOn(const QString &language)
{
    qputenv(kEnvironment, language.toUtf8());
}

} // namespace UserLanguage
