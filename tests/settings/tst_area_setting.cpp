// The settings store and the part-area dialog: first-use values, what
// accepting stores, the order check, and the store's cache.
#include "QL_DlgAreaSetting.h"
#include "SettingsStore.h"
#include "UserMessage.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace common;

namespace {

// Finds a row's line edit by object name, "leArea" plus the row number 1 to 3; findChild returns
// null when no such child exists.
QLineEdit *edit(QDialog &dialog, int row)
{
    return dialog.findChild<QLineEdit *>(QStringLiteral("leArea%1").arg(row));
}

QString stored(const QString &key)
{
    QSettings settings(QStringLiteral("Quorlex"), QStringLiteral("GCode_Interface"));
    return settings.value(QStringLiteral("/AreaSetting") + key, QStringLiteral("<none>")).toString();
}

// Presses Ok through the child named "buttonBox", the same accept path a user click takes.
void clickOk(QDialog &dialog)
{
    dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
}

} // namespace

class TestAreaSetting : public QObject {
    Q_OBJECT

private:
    // QSettings is pointed at this folder in initTestCase, so every value written during the run
    // disappears with the test object.
    QTemporaryDir settingsDir;
    // Each message passed to the UserMessage sink is added as "title: text"; init empties it so
    // each test function sees only its own messages.
    QStringList messages;

private Q_SLOTS:
    void initTestCase();
    void init() { messages.clear(); }
    // The sink lambda captures this, so an empty sink is installed before the test object goes
    // away.
    void cleanupTestCase() { UserMessage::setSink({}); }
    // Order matters: the store's cache lives as long as the process.
    void firstUse();
    void limitsOutOfOrderAreRefused_data();
    void limitsOutOfOrderAreRefused();
    void acceptStoresTextsAsTyped();
    void cancelStoresNothing();
    void cachedValueHidesOutsideChanges();
    void groupsMakeFullKeys();
};

// setPath only affects QSettings objects created afterwards, so this has to run before any dialog
// or store touches settings; both formats are redirected so whichever one is used lands in the
// temporary folder.
void TestAreaSetting::initTestCase()
{
    // Never the user's real settings.
    QVERIFY(settingsDir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    UserMessage::setSink([this](UserMessage::Icon, const QString &title, const QString &text) {
        messages << title + QLatin1String(": ") + text;
    });
}

// Relies on running first against empty settings: the dialog shows the defaults 0.02, 0.06 and
// 0.1, nothing is stored until Ok, and accepting writes those defaults as text.
void TestAreaSetting::firstUse()
{
    QL_DlgAreaSetting dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("零件面积设置"));
    QCOMPARE(edit(dialog, 1)->text(), QStringLiteral("0.02"));
    QCOMPARE(edit(dialog, 2)->text(), QStringLiteral("0.06"));
    QCOMPARE(edit(dialog, 3)->text(), QStringLiteral("0.1"));
    QCOMPARE(dialog.smallArea(), 0.02);
    QCOMPARE(stored(QStringLiteral("/Area1")), QStringLiteral("<none>"));
    clickOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(stored(QStringLiteral("/Area1")), QStringLiteral("0.02"));
    QCOMPARE(stored(QStringLiteral("/Area2")), QStringLiteral("0.06"));
    QCOMPARE(stored(QStringLiteral("/Area3")), QStringLiteral("0.1"));
}

// Ok is accepted only when small ≤ middle ≤ large, so equal limits pass, and texts that are not
// numbers all read as 0 and pass as equal.
void TestAreaSetting::limitsOutOfOrderAreRefused_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("small above middle") << QStringList{"0.05", "0.02", "0.1"} << false;
    QTest::newRow("middle above large") << QStringList{"0.01", "0.2", "0.1"} << false;
    QTest::newRow("equal limits") << QStringList{"0.05", "0.05", "0.05"} << true;
    QTest::newRow("not numbers count as 0") << QStringList{"a", "b", "c"} << true;
}

void TestAreaSetting::limitsOutOfOrderAreRefused()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, accepted);
    QSettings(QStringLiteral("Quorlex"), QStringLiteral("GCode_Interface")).remove(QStringLiteral("/AreaSetting"));
    QL_DlgAreaSetting dialog;
    // Shown so that isVisible afterwards tells whether Ok closed the dialog; a refused input
    // leaves it open.
    dialog.show();
    for (int row = 1; row <= 3; ++row)
        edit(dialog, row)->setText(texts.at(row - 1));
    clickOk(dialog);
    QCOMPARE(dialog.isVisible(), !accepted);
    QCOMPARE(messages, accepted ? QStringList() : QStringList{QStringLiteral("ERROR: The input is invalid.")});
    QCOMPARE(stored(QStringLiteral("/Area1")), accepted ? texts.at(0) : QStringLiteral("<none>"));
}

// "0.010" is stored exactly as typed rather than as 0.01, while the getters parse it; a fresh
// dialog shows the typed text again.
void TestAreaSetting::acceptStoresTextsAsTyped()
{
    QL_DlgAreaSetting dialog;
    edit(dialog, 1)->setText(QStringLiteral("0.010"));
    edit(dialog, 2)->setText(QStringLiteral("0.03"));
    edit(dialog, 3)->setText(QStringLiteral("0.3"));
    clickOk(dialog);
    QCOMPARE(stored(QStringLiteral("/Area1")), QStringLiteral("0.010"));
    QL_DlgAreaSetting again;
    QCOMPARE(edit(again, 1)->text(), QStringLiteral("0.010"));
    QCOMPARE(again.smallArea(), 0.01);
    QCOMPARE(again.middleArea(), 0.03);
    QCOMPARE(again.largeArea(), 0.3);
}

// Depends on acceptStoresTextsAsTyped having stored "0.010" earlier; Cancel must leave that value
// in place.
void TestAreaSetting::cancelStoresNothing()
{
    QL_DlgAreaSetting dialog;
    edit(dialog, 1)->setText(QStringLiteral("0.001"));
    dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(stored(QStringLiteral("/Area1")), QStringLiteral("0.010"));
}

// 0.5 is written behind the store's back, yet a new dialog still shows "0.010", because the store
// answers from its cache.
void TestAreaSetting::cachedValueHidesOutsideChanges()
{
    QSettings(QStringLiteral("Quorlex"), QStringLiteral("GCode_Interface"))
        .setValue(QStringLiteral("/AreaSetting/Area1"), QStringLiteral("0.5"));
    QL_DlgAreaSetting dialog;
    QCOMPARE(edit(dialog, 1)->text(), QStringLiteral("0.010"));
}

// With group "/Test", the key "/Count" becomes "/Test/Count"; for a missing key the default comes
// back and exists is set to false.
void TestAreaSetting::groupsMakeFullKeys()
{
    SettingsStore &store = SettingsStore::instance();
    store.setGroup(QStringLiteral("/Test"));
    bool exists = true;
    QCOMPARE(store.stringValue(QStringLiteral("/Missing"), QStringLiteral("d"), &exists), QStringLiteral("d"));
    QVERIFY(!exists);
    QVERIFY(store.setIntValue(QStringLiteral("/Count"), 7));
    store.clearGroup();
    QCOMPARE(store.intValue(QStringLiteral("/Test/Count"), 0), 7);
    QCOMPARE(QSettings(QStringLiteral("Quorlex"), QStringLiteral("GCode_Interface")).value(QStringLiteral("/Test/Count")).toInt(), 7);
}

QTEST_MAIN(TestAreaSetting)
#include "tst_area_setting.moc"
