// The English translation: complete for the texts as they stand in the
// sources, faithful where a text carries values or names, loaded by the
// plug-ins' host, and short enough for the dialogs it shows in.
#include "QL_DlgAreaSetting.h"
#include "QL_DlgMessarSetting.h"
#include "QL_DlgXCSS.h"
#include "QL_GcodeInterface.h"
#include "updateWindow.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPluginLoader>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// One message entry of a Qt Linguist .ts file, paired with the name of the context it appears
// under.
struct Message {
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished" (no longer in the sources), "obsolete" or empty when finished
};

// Streams the XML and keeps the last context name it saw. Each <message> starts a fresh entry,
// which is appended only when its <translation> is read, so an entry without a translation element
// is not listed. A file that cannot be opened yields an empty list.
QList<Message> readMessages(const QString &path)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // In a .ts file a context's <name> comes before its messages, so later messages take this
        // context.
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            current = Message{context, QString(), QString(), QString()};
        } else if (xml.name() == QLatin1String("source")) {
            current.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attribute is read before readElementText, because that call moves the reader
            // past the start element that carries the attributes.
            current.type = xml.attributes().value(QLatin1String("type")).toString();
            current.translation = xml.readElementText();
            messages << current;
        }
    }
    return messages;
}

// Sorting makes the comparison ignore order: "%2 of %1" and "%1 of %2" both give ["%1", "%2"], so
// a translation may reorder placeholders.
QStringList matches(const QString &text, const QRegularExpression &pattern)
{
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

QString describe(const Message &m)
{
    return QStringLiteral("%1: \"%2\"").arg(m.context, m.source);
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private:
    // Gives the dialogs built here a throwaway settings location instead of the user's own.
    QTemporaryDir settingsDir;
    // Held as a member because an installed translator has to stay alive while it is installed.
    QTranslator english;

private Q_SLOTS:
    void initTestCase();
    void everySourceTextHasAFinishedTranslation();
    void translationsKeepValuesAndNames();
    void pluginAnswersInEnglish();
    void dialogsFitTheirTexts_data();
    void dialogsFitTheirTexts();
};

void TestTranslations::initTestCase()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QVERIFY(english.load(QStringLiteral(ENGLISH_QM)));
    QVERIFY(QCoreApplication::installTranslator(&english));
}

// lupdate run on today's sources over a copy of the translation file: a text
// added or changed since comes out unfinished and fails here.
void TestTranslations::everySourceTextHasAFinishedTranslation()
{
    // Working on a copy leaves the real translation file untouched by this lupdate run.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("quorlex_en.ts"));
    QVERIFY(QFile::copy(QStringLiteral(ENGLISH_TS), copy));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // TEXT_SOURCES is one '|'-separated string, split here into one argument per source;
    // "-locations none" keeps source positions out of the copy.
    lupdate.start(QStringLiteral(LUPDATE_PROGRAM),
                  QStringList{QStringLiteral("-locations"), QStringLiteral("none")}
                      + QStringLiteral(TEXT_SOURCES).split(QLatin1Char('|'))
                      + QStringList{QStringLiteral("-ts"), copy});
    QVERIFY(lupdate.waitForFinished(120000));
    QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());

    const QList<Message> messages = readMessages(copy);
    // A floor on the count, so a nearly empty file cannot pass the loop below with nothing to
    // check.
    QVERIFY(messages.size() > 76);
    // A translation whose text left the sources ("vanished") does no harm;
    // translations_update drops it.
    QStringList open;
    for (const Message &m : messages) {
        if (m.type == QLatin1String("vanished") || m.type == QLatin1String("obsolete"))
            continue;
        // Every other entry is open when it has any type at all, such as "unfinished", or an empty
        // translation; the report shows "empty" when only the text is missing.
        if (!m.type.isEmpty() || m.translation.isEmpty())
            open << QStringLiteral("%1 (%2)").arg(describe(m), m.type.isEmpty() ? QStringLiteral("empty") : m.type);
    }
    QVERIFY2(open.isEmpty(), qPrintable(QStringLiteral("not translated (build the target translations_update, "
                                                       "then translate):\n")
                                        + open.join(QLatin1Char('\n'))));
}

// A translation that loses a %1 shows the wrong value (or none); one that
// loses a number, maker or model sends the operator to the wrong dialect.
void TestTranslations::translationsKeepValuesAndNames()
{
    // Matches "%" and exactly one digit, so "%10" counts as "%1".
    const QRegularExpression placeholder(QStringLiteral("%\\d"));
    const QRegularExpression dialectNumber(QStringLiteral("^\\d+\\. "));
    // Runs of Latin letters and digits that may contain _ . / and -, so a model name like "A-12/3"
    // counts as one word.
    const QRegularExpression latinWord(QStringLiteral("[A-Za-z0-9][A-Za-z0-9_./-]*"));
    for (const Message &m : readMessages(QStringLiteral(ENGLISH_TS))) {
        QVERIFY2(matches(m.translation, placeholder) == matches(m.source, placeholder), qPrintable(describe(m)));
        // Only QObject texts that begin with a number, a dot and a space are treated as dialect
        // names: the number must stay the same, and every Latin word of the source must appear in
        // the translation.
        if (m.context == QLatin1String("QObject") && dialectNumber.match(m.source).hasMatch()) {
            QCOMPARE(dialectNumber.match(m.translation).captured(), dialectNumber.match(m.source).captured());
            for (const QString &word : matches(m.source, latinWord))
                QVERIFY2(m.translation.contains(word), qPrintable(describe(m) + QStringLiteral(" lost ") + word));
        }
    }
}

// The plug-in's names go through the host application's translators.
void TestTranslations::pluginAnswersInEnglish()
{
    QPluginLoader loader(QStringLiteral(KERFGEN_PLUGIN));
    // qobject_cast gives null when the loaded instance is not this interface, and the loader's
    // error text explains a failed load.
    auto *plugin = qobject_cast<QL_GcodeInterface *>(loader.instance());
    QVERIFY2(plugin, qPrintable(loader.errorString()));
    const QStringList names = plugin->machineTypeNames();
    QCOMPARE(names.size(), 76);
    QCOMPARE(names.first(), QStringLiteral("1. International standard EIA code"));
    // Position 56 holds number 57, so the list is in order of the numbers.
    QCOMPARE(names.at(56), QStringLiteral("57. <undefined?\?\?>"));
    // The expected name starts with "74.", the number passed in, whereas list position 74 would
    // hold "75.".
    plugin->setMachineType(74);
    QCOMPARE(plugin->machineTypeName(), QStringLiteral("74. 小池 (Koike) LS-2540Z"));
}

// Each row gives a window's class name and the English title it must show.
void TestTranslations::dialogsFitTheirTexts_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::newRow("part area") << QStringLiteral("QL_DlgAreaSetting") << QStringLiteral("Part area setting");
    QTest::newRow("laser parameters") << QStringLiteral("QL_DlgXCSS") << QStringLiteral("Koike Sanso - parameters");
    QTest::newRow("nozzle distances") << QStringLiteral("QL_DlgMessarSetting")
                                      << QStringLiteral("Messer strip cutter settings");
    QTest::newRow("updater") << QStringLiteral("updateWindow") << QStringLiteral("update");
}

void TestTranslations::dialogsFitTheirTexts()
{
    QFETCH(QString, window);
    QFETCH(QString, title);
    // Any name not matched before falls through to updateWindow.
    std::unique_ptr<QWidget> widget;
    if (window == QLatin1String("QL_DlgAreaSetting"))
        widget = std::make_unique<QL_DlgAreaSetting>();
    else if (window == QLatin1String("QL_DlgXCSS"))
        widget = std::make_unique<QL_DlgXCSS>();
    else if (window == QLatin1String("QL_DlgMessarSetting"))
        widget = std::make_unique<QL_DlgMessarSetting>();
    else
        widget = std::make_unique<updateWindow>();
    QCOMPARE(widget->windowTitle(), title);
    widget->show();
    // Waiting until the window is exposed lets the layout run, so the widths checked below are the
    // real ones.
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));

    const QRect inside = widget->rect();
    for (QLabel *label : widget->findChildren<QLabel *>()) {
        if (!label->isVisible())
            continue;
        // A label fits only if its preferred width fits its actual width and its rectangle, mapped
        // into the window, lies inside the window.
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName() + label->text()));
        QVERIFY2(inside.contains(QRect(label->mapTo(widget.get(), QPoint(0, 0)), label->size())),
                 qPrintable(label->objectName()));
    }
    // A caption that takes the room of its edit hides the value.
    for (QLineEdit *edit : widget->findChildren<QLineEdit *>()) {
        const int textWidth = edit->fontMetrics().horizontalAdvance(edit->text());
        // 10 pixels are left for the edit's frame and margins around the text.
        QVERIFY2(textWidth + 10 < edit->width(), qPrintable(edit->objectName()));
    }
    for (QComboBox *box : widget->findChildren<QComboBox *>()) {
        for (int i = 0; i < box->count(); ++i) {
            const int textWidth = box->fontMetrics().horizontalAdvance(box->itemText(i));
            // 20 pixels are kept free for the drop-down arrow; group titles below use the same
            // allowance.
            QVERIFY2(textWidth < box->width() - 20, qPrintable(box->itemText(i)));
        }
    }
    for (QGroupBox *group : widget->findChildren<QGroupBox *>())
        QVERIFY2(group->fontMetrics().horizontalAdvance(group->title()) < group->width() - 20, qPrintable(group->title()));

    // When the environment variable is set, each window is also saved as "<class>_en.png" in that
    // folder.
    const QString shots = qEnvironmentVariable("QUORLEX_DIALOG_SHOTS");
    if (!shots.isEmpty())
        QVERIFY(widget->grab().save(shots + QStringLiteral("/%1_en.png").arg(window)));
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
