// A host without a widget application asks for a setting dialog: no widget
// may be built (it would abort the process); the answer is false and the
// user is told why.
#include "KerfGen.h"
#include "UserMessage.h"

#include <QtTest>

using namespace common;

class HeadlessSettingDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusedWithoutWidgets_data();
    void refusedWithoutWidgets();
};

void HeadlessSettingDialogTest::refusedWithoutWidgets_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("messages");
    QTest::newRow("72") << 72 << false << 1;
    QTest::newRow("74") << 74 << false << 1;
    QTest::newRow("75") << 75 << false << 1;
    QTest::newRow("1 needs no dialog") << 1 << true << 0;
}

void HeadlessSettingDialogTest::refusedWithoutWidgets()
{
    QFETCH(int, dialect);
    QFETCH(bool, result);
    QFETCH(int, messages);
    QStringList seen;
    UserMessage::setSink([&seen](UserMessage::Icon, const QString &title, const QString &text) {
        seen.append(title + QLatin1String(": ") + text);
    });
    KerfGen plugin;
    plugin.setMachineType(dialect);
    plugin.areaParams[0] = 0.5;
    QCOMPARE(plugin.showSettingDialog(), result);
    UserMessage::setSink({});
    QCOMPARE(seen.size(), messages);
    if (messages)
        QCOMPARE(seen.first(), QStringLiteral("Error: The setting dialog cannot be shown without a desktop application."));
    QCOMPARE(plugin.areaParams[0], 0.5);
}

QTEST_GUILESS_MAIN(HeadlessSettingDialogTest)
#include "tst_setting_dialog_headless.moc"
