// The laser parameter dialog: first-use choices, what accepting and
// cancelling store, and a stored index the boxes do not have.
#include "QL_DlgXCSS.h"
#include "SettingsStore.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace common;

class TestXcssDialog : public QObject {
    Q_OBJECT

private:
    QTemporaryDir settingsDir;

    // The tool box, found by its object name cbTool.
    static QComboBox *tool(QL_DlgXCSS &dialog) { return dialog.findChild<QComboBox *>(QStringLiteral("cbTool")); }
    // Reads the stored index directly, bypassing the dialog; -99 means nothing was stored.
    static int storedTool()
    {
        QSettings settings(QStringLiteral("Quorlex"), QStringLiteral("GCode_Interface"));
        return settings.value(QStringLiteral("/XCSS/Tool"), -99).toInt();
    }

private Q_SLOTS:
    void initTestCase();
    void firstUse();
    void acceptStoresAndCancelDoesNot();
    void looksRight();
    void storedIndexOutsideTheItems();
};

void TestXcssDialog::initTestCase()
{
    // Never the user's real settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    // Both formats are pointed at the temporary folder, so settings in either format land there.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
}

void TestXcssDialog::firstUse()
{
    QL_DlgXCSS dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("小池酸素-参数设置"));
    // On first use the tool shown maps to code 24, and nothing is stored before the dialog is
    // accepted.
    QCOMPARE(tool(dialog)->currentText(), QStringLiteral("4KW 激光 (E24)"));
    QCOMPARE(dialog.materialCode(), 0);
    QCOMPARE(dialog.processCode(), 0);
    QCOMPARE(dialog.nozzleCode(), 1);
    QCOMPARE(dialog.toolCode(), 24);
    QCOMPARE(storedTool(), -99);
}

void TestXcssDialog::acceptStoresAndCancelDoesNot()
{
    {
        QL_DlgXCSS dialog;
        // Index 2 gives code 26, while index 0, used below, gives 22.
        tool(dialog)->setCurrentIndex(2);
        QCOMPARE(dialog.toolCode(), 26);
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // Accepting stored the box's index, not the tool code.
    QCOMPARE(storedTool(), 2);
    {
        QL_DlgXCSS dialog;
        // A new dialog starts from the stored index.
        QCOMPARE(tool(dialog)->currentIndex(), 2);
        tool(dialog)->setCurrentIndex(0);
        QCOMPARE(dialog.toolCode(), 22);
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    // Cancelling left the stored index from the earlier accept unchanged.
    QCOMPARE(storedTool(), 2);
    QL_DlgXCSS again;
    QCOMPARE(tool(again)->currentIndex(), 2);
}

// Runs last in declaration order; firstUse, which runs first, depends on nothing being stored yet.
void TestXcssDialog::storedIndexOutsideTheItems()
{
    // Writes index 5 under /XCSS/Tool through SettingsStore, then clears the group so later keys
    // are not written inside it.
    SettingsStore &store = SettingsStore::instance();
    store.setGroup(QStringLiteral("/XCSS"));
    store.setIntValue(QStringLiteral("/Tool"), 5);
    store.clearGroup();
    QL_DlgXCSS dialog;
    // Index 5 is beyond the box's items, so the box selects nothing and toolCode falls back to 24,
    // as on first use.
    QCOMPARE(tool(dialog)->currentIndex(), -1);
    QCOMPARE(dialog.toolCode(), 24);
}

void TestXcssDialog::looksRight()
{
    QL_DlgXCSS dialog;
    // The dialog has a fixed size; each caption's text must fit in its label's width.
    QCOMPARE(dialog.size(), QSize(294, 172));
    // Every caption fits its label.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
    const QString shots = qEnvironmentVariable("QUORLEX_DIALOG_SHOTS");
    if (!shots.isEmpty())
        QVERIFY(dialog.grab().save(shots + QStringLiteral("/QL_DlgXCSS.png")));
}

QTEST_MAIN(TestXcssDialog)
#include "tst_xcss_dialog.moc"
