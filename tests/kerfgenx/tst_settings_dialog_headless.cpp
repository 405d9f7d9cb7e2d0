// A host without a widget application asks for the settings dialog: no
// widget may be built (it would abort the process); the answer is false,
// the user is told why and the settings stay as they were.
#include "KerfGenX.h"
#include "UserMessage.h"

#include <QtTest>

using namespace common;

class TestSettingsDialogHeadless : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusedWithoutWidgets_data();
    void refusedWithoutWidgets();
};

void TestSettingsDialogHeadless::refusedWithoutWidgets_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("messages");
    QTest::newRow("1 area dialog") << 1 << false << 1;
    QTest::newRow("4 nozzle dialog") << 4 << false << 1;
    QTest::newRow("2 needs no dialog") << 2 << true << 0;
    QTest::newRow("3 needs no dialog") << 3 << true << 0;
}

void TestSettingsDialogHeadless::refusedWithoutWidgets()
{
    QFETCH(int, family);
    QFETCH(bool, result);
    QFETCH(int, messages);
    QStringList seen;
    UserMessage::setSink([&seen](UserMessage::Icon, const QString &title, const QString &text) {
        seen.append(title + QLatin1String(": ") + text);
    });
    KerfGenX plugin;
    plugin.setMachineType(family);
    plugin.smallArea = 0.5;
    plugin.setNozzleMap({{1, 300.0}});
    QCOMPARE(plugin.execSettingsDialog(), result);
    UserMessage::setSink({});
    QCOMPARE(seen.size(), messages);
    if (messages)
        QCOMPARE(seen.first(), QStringLiteral("Error: The setting dialog cannot be shown without a desktop application."));
    QCOMPARE(plugin.smallArea, 0.5);
    QCOMPARE(plugin.m_nozzleMap, (QMap<int, double>{{1, 300.0}}));
}

QTEST_GUILESS_MAIN(TestSettingsDialogHeadless)
#include "tst_settings_dialog_headless.moc"
