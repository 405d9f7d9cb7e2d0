// The nozzle distance dialog and the dialogs the plug-in opens per family.
#include "KerfGenX.h"
#include "QL_DlgMessarSetting.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The tests read what the dialog saved through this store; initTestCase redirects the user-scope
// paths before any store is opened.
QSettings pluginSettings()
{
    return QSettings(QStringLiteral("Quorlex"), QStringLiteral("DUrevI_Ruzavuduz"));
}

// Returns null when the dialog has no field with this name, and familyDialogs relies on that for
// the area dialog.
QLineEdit *distance(QWidget *dialog, int torch)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("leDist%1").arg(torch));
}

// Presses a button of the next modal dialog once it runs, after `edit` had
// its chance to change the dialog.
void pressWhenModal(QDialogButtonBox::StandardButton button, std::function<void(QWidget *)> edit = {})
{
    // A zero-delay single shot runs only once an event loop turns, and the caller's modal exec
    // provides that loop. A press scheduled without a following exec would find no modal widget.
    // QVERIFY inside the lambda returns only from the lambda, so a missing dialog is recorded as a
    // failure and the click is skipped.
    QTimer::singleShot(0, [button, edit] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        if (edit)
            edit(dialog);
        // Clicking Ok or Cancel ends the modal loop, so the exec waiting in the test returns with
        // that result.
        dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(button)->click();
    });
}

} // namespace

class TestSettingsDialogs : public QObject {
    Q_OBJECT

private:
    // Holds the redirected settings files for the whole run and removes them when the test object
    // is destroyed.
    QTemporaryDir settingsDir;

private Q_SLOTS:
    void initTestCase();
    // Order matters: the settings store caches what it has read.
    void nozzleDialogFirstUse();
    void nozzleTextsStoredAsTyped();
    void familyDialogs_data();
    void familyDialogs();
};

void TestSettingsDialogs::initTestCase()
{
    // Never the user's real settings.
    QVERIFY(settingsDir.isValid());
    // Both formats are redirected so the store lands here whichever format it uses; setPath only
    // affects stores created afterwards.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
}

// With an empty store every torch from 4 to 13 shows 100.0 and nozzleMap agrees; merely opening
// the dialog writes no Dist4 key.
void TestSettingsDialogs::nozzleDialogFirstUse()
{
    QL_DlgMessarSetting dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("梅塞尔板条机参数设置"));
    QMap<int, double> expected;
    for (int torch = 4; torch <= 13; ++torch) {
        QCOMPARE(distance(&dialog, torch)->text(), QStringLiteral("100.0"));
        QVERIFY(distance(&dialog, torch)->minimumHeight() >= 23);
        expected.insert(torch, 100.0);
    }
    QCOMPARE(dialog.nozzleMap(), expected);
    QVERIFY(!pluginSettings().contains(QStringLiteral("/MessarSetting/Dist4")));
}

// Ok stores each field's text as typed, even "-5" and "abc", while nozzleMap yields 0.0 for both
// and 250.5 for torch 13. The untouched field 6 stores its shown 100.0. A new dialog then shows
// the stored 250.5 again.
void TestSettingsDialogs::nozzleTextsStoredAsTyped()
{
    QL_DlgMessarSetting dialog;
    distance(&dialog, 4)->setText(QStringLiteral("-5"));
    distance(&dialog, 5)->setText(QStringLiteral("abc"));
    distance(&dialog, 13)->setText(QStringLiteral("250.5"));
    dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(pluginSettings().value(QStringLiteral("/MessarSetting/Dist4")).toString(), QStringLiteral("-5"));
    QCOMPARE(pluginSettings().value(QStringLiteral("/MessarSetting/Dist5")).toString(), QStringLiteral("abc"));
    QCOMPARE(pluginSettings().value(QStringLiteral("/MessarSetting/Dist6")).toString(), QStringLiteral("100.0"));
    const QMap<int, double> map = dialog.nozzleMap();
    QCOMPARE(map.value(4), 0.0);
    QCOMPARE(map.value(5), 0.0);
    QCOMPARE(map.value(13), 250.5);

    QL_DlgMessarSetting again;
    QCOMPARE(distance(&again, 13)->text(), QStringLiteral("250.5"));
}

// Family 1 asks for the area limits, family 4 for the nozzle distances; the
// others have nothing to ask. Cancel keeps what the plug-in had.
void TestSettingsDialogs::familyDialogs_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("result");
    QTest::addColumn<double>("smallArea");
    QTest::addColumn<double>("nozzle7");
    QTest::newRow("area accepted") << 1 << true << true << 0.02 << -1.0;
    QTest::newRow("area cancelled") << 1 << false << false << -1.0 << -1.0;
    QTest::newRow("nozzles accepted") << 4 << true << true << -1.0 << 70.0;
    QTest::newRow("nozzles cancelled") << 4 << false << false << -1.0 << -1.0;
    QTest::newRow("flame: no dialog") << 3 << true << true << -1.0 << -1.0;
}

// The -1.0 sentinels show whether a dialog wrote anything back. The edit only touches torch 7's
// field, so the accepted area dialog returns its own opening value, 0.02 in the data rows.
void TestSettingsDialogs::familyDialogs()
{
    QFETCH(int, family);
    QFETCH(bool, accept);
    QFETCH(bool, result);
    QFETCH(double, smallArea);
    QFETCH(double, nozzle7);
    KerfGenX plugin;
    plugin.m_machineType = family;
    plugin.smallArea = -1.0;
    plugin.m_nozzleMap = {{7, -1.0}};
    // Family 3 opens no dialog, so no press is scheduled; a pending single shot would otherwise
    // run later and fail to find a modal widget.
    if (family != 3) {
        pressWhenModal(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel, [](QWidget *dialog) {
            if (QLineEdit *edit = distance(dialog, 7))
                edit->setText(QStringLiteral("70"));
        });
    }
    QCOMPARE(plugin.execSettingsDialog(), result);
    QCOMPARE(plugin.smallArea, smallArea);
    QCOMPARE(plugin.m_nozzleMap.value(7), nozzle7);
}

QTEST_MAIN(TestSettingsDialogs)
#include "tst_settings_dialogs.moc"
