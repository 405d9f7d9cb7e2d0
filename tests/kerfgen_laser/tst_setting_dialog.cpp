// showSettingDialog: which dialect opens which dialog, and what an accepted
// or cancelled dialog leaves in the plug-in's parameters.
#include "KerfGen.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Presses a button of the next modal dialog once it runs, after `edit` had
// its chance to change the dialog. Records the dialog's title.
void pressWhenModal(QDialogButtonBox::StandardButton button, QString *title, std::function<void(QWidget *)> edit)
{
    // A zero timeout fires once the event loop runs, which happens inside the dialog's modal loop,
    // so the active modal widget is that dialog.
    QTimer::singleShot(0, [button, title, edit] {
        QWidget *dialog = QApplication::activeModalWidget();
        // A failing QVERIFY here returns only from this lambda; the test records the failure.
        QVERIFY(dialog);
        *title = dialog->windowTitle();
        // The edits run before the click, so an accepted dialog reads the changed values.
        edit(dialog);
        // The dialog must have a button box named "buttonBox" that holds the requested button.
        dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(button)->click();
    });
}

} // namespace

class SettingDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void dialogPerDialect_data();
    void dialogPerDialect();

private:
    QTemporaryDir settingsDir;
};

void SettingDialogTest::initTestCase()
{
    // Never the user's real settings.
    QVERIFY(settingsDir.isValid());
    // Any settings that the dialogs store go to this temporary directory.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
}

void SettingDialogTest::dialogPerDialect_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("areas");
    QTest::addColumn<QString>("codes");

    // The -1 values left by dialogPerDialect show that a dialog did not touch these parameters.
    const QString untouchedAreas = QStringLiteral("-1 -1 -1");
    const QString untouchedCodes = QStringLiteral("-1 -1 -1 -1");
    // The area edits are set to 0.01, 0.05 and 0.2 and the tool to 6 kW
    // before the button is pressed.
    QTest::newRow("72 accepted") << 72 << true << true << QStringLiteral("零件面积设置")
                                 << QStringLiteral("0.01 0.05 0.2") << untouchedCodes;
    QTest::newRow("75 accepted") << 75 << true << true << QStringLiteral("零件面积设置")
                                 << QStringLiteral("0.01 0.05 0.2") << untouchedCodes;
    QTest::newRow("75 cancelled") << 75 << false << false << QStringLiteral("零件面积设置") << untouchedAreas
                                  << untouchedCodes;
    // Dialect 74 opens a different dialog: its combo box index 2 sets the four codes, and the area
    // values stay at -1.
    QTest::newRow("74 accepted") << 74 << true << true << QStringLiteral("小池酸素-参数设置") << untouchedAreas
                                 << QStringLiteral("0 0 1 26");
    QTest::newRow("74 cancelled") << 74 << false << false << QStringLiteral("小池酸素-参数设置") << untouchedAreas
                                  << untouchedCodes;
    // Dialect 1 shows no dialog and returns true, so no title is recorded.
    QTest::newRow("1 shows nothing") << 1 << true << true << QString() << untouchedAreas << untouchedCodes;
}

void SettingDialogTest::dialogPerDialect()
{
    QFETCH(int, dialect);
    QFETCH(bool, accept);
    QFETCH(bool, result);
    QFETCH(QString, title);
    QFETCH(QString, areas);
    QFETCH(QString, codes);

    KerfGen plugin;
    plugin.setMachineType(dialect);
    // The -1 fill makes any change by the dialog visible.
    std::fill(std::begin(plugin.areaParams), std::end(plugin.areaParams), -1.0);
    std::fill(std::begin(plugin.xcssParams), std::end(plugin.xcssParams), -1);
    QString shown;
    // The timer is armed only when a dialog is expected. Otherwise it would fire later with no
    // modal widget.
    if (!title.isEmpty()) {
        pressWhenModal(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel, &shown, [](QWidget *dialog) {
            const char *texts[] = {"0.01", "0.05", "0.2"};
            for (int i = 0; i < 3; ++i) {
                // A dialog without these edits or the combo box skips them, so one editor serves
                // both kinds of dialog.
                if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("leArea%1").arg(i + 1)))
                    edit->setText(QLatin1String(texts[i]));
            }
            if (auto *tool = dialog->findChild<QComboBox *>(QStringLiteral("cbTool")))
                tool->setCurrentIndex(2);
        });
    }
    // Blocks in the dialog's modal loop, during which the timer presses the button.
    QCOMPARE(plugin.showSettingDialog(), result);
    QCOMPARE(shown, title);
    // Doubles format without trailing zeros, so 0.01 prints as "0.01" and -1 prints as "-1".
    QCOMPARE(QStringLiteral("%1 %2 %3").arg(plugin.areaParams[0]).arg(plugin.areaParams[1]).arg(plugin.areaParams[2]),
             areas);
    QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                 .arg(plugin.xcssParams[0]).arg(plugin.xcssParams[1]).arg(plugin.xcssParams[2]).arg(plugin.xcssParams[3]),
             codes);
}

QTEST_MAIN(SettingDialogTest)
#include "tst_setting_dialog.moc"
