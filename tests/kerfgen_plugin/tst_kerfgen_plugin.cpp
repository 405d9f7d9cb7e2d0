// The plug-in as the host sees it: loaded from its file, cast by interface
// identifier, then driven only through the interface.
#include "Geometry.h"
#include "QL_GcodeInterface.h"

#include <QJsonObject>
#include <QPluginLoader>
#include <QtTest>

// One loaded plug-in object serves every slot, so settings made by one slot carry into later ones.
class TestKerfGenPlugin : public QObject {
    Q_OBJECT

private:
    // The path comes from the KERFGEN_PLUGIN_FILE build definition.
    QPluginLoader loader{QStringLiteral(KERFGEN_PLUGIN_FILE)};
    QObject *instance = nullptr;
    // The interface pointer can differ in address from instance, which the cast rows check.
    QL_GcodeInterface *plugin = nullptr;

private Q_SLOTS:
    void initTestCase();
    void metadata();
    void cast_data();
    void cast();
    void catalogue_data();
    void catalogue();
    void nameFollowsMachineType_data();
    void nameFollowsMachineType();
    void settingsConvertAndAccumulate_data();
    void settingsConvertAndAccumulate();
    void sheetSetsOriginAndZeroesCounters();
    void noDialogForPlainDialects();
};

void TestKerfGenPlugin::initTestCase()
{
    instance = loader.instance();
    // If loading fails here, QtTest skips every later slot, each of which uses plugin.
    QVERIFY2(instance, qPrintable(loader.errorString()));
    plugin = qobject_cast<QL_GcodeInterface *>(instance);
    QVERIFY(plugin);
}

void TestKerfGenPlugin::metadata()
{
    const QJsonObject meta = loader.metaData();
    // This IID differs from the identifier that qt_metacast accepts for the interface.
    QCOMPARE(meta.value(QStringLiteral("IID")).toString(), QStringLiteral("org.quorlex.gcode"));
    QCOMPARE(meta.value(QStringLiteral("className")).toString(), QStringLiteral("KerfGen"));
    // Qt records its major and minor version here, the patch level masked out.
    QCOMPARE(meta.value(QStringLiteral("version")).toInt(), QT_VERSION & 0xffff00);
    // moc leaves out an empty MetaData object; a host reading it gets {} either way.
    QVERIFY(meta.value(QStringLiteral("MetaData")).toObject().isEmpty());
}

void TestKerfGenPlugin::cast_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("answer"); // 0 null, 1 the object, 2 the interface part
    QTest::newRow("class name") << QByteArray("KerfGen") << 1;
    QTest::newRow("interface class") << QByteArray("QL_GcodeInterface") << 2;
    // The versioned identifier casts to the interface part, like the interface class name does.
    QTest::newRow("interface identifier") << QByteArray("org.quorlex.gcodeinterface/1.0") << 2;
    QTest::newRow("metadata IID is not the interface") << QByteArray("org.quorlex.gcode") << 0;
    QTest::newRow("QObject") << QByteArray("QObject") << 1;
    QTest::newRow("unknown") << QByteArray("Nothing") << 0;
}

void TestKerfGenPlugin::cast()
{
    QFETCH(QByteArray, name);
    QFETCH(int, answer);
    // Calls qt_metacast directly, so that any name can be tried, including ones qobject_cast would
    // not use.
    void *result = instance->qt_metacast(name.constData());
    // Comparing addresses also checks the pointer adjustment from the object to its interface
    // part.
    void *expected = answer == 0 ? nullptr : answer == 1 ? static_cast<void *>(instance) : static_cast<void *>(plugin);
    QCOMPARE(result, expected);
}

void TestKerfGenPlugin::catalogue_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("family");
    QTest::newRow("first") << 1 << QStringLiteral("1. 国际标准EIA代码") << 1.0 << 2;
    QTest::newRow("ESSI") << 2 << QStringLiteral("2. 国际标准ESSI代码") << 10.0 << 0;
    QTest::newRow("ratio 100") << 37 << QStringLiteral("37. 上海康普") << 100.0 << 0;
    QTest::newRow("ratio 20") << 41 << QStringLiteral("41. 上海康普KP-CNC") << 20.0 << 0;
    QTest::newRow("47 is family 2, not 3") << 47 << QStringLiteral("47. 西班牙FAGOR(无锡华联)") << 1.0 << 2;
    QTest::newRow("three question marks") << 57 << QStringLiteral("57. <未定义?\?\?>") << 1.0 << 1;
    QTest::newRow("family 4") << 75 << QStringLiteral("75. BURNY-SPIRIT2-400") << 1.0 << 4;
    QTest::newRow("last") << 76 << QStringLiteral("76. PA8KNDL") << 1.0 << 3;
    // Types outside 1–76 have no name and fall back to ratio 1.0 and family 1.
    QTest::newRow("below the range") << 0 << QString() << 1.0 << 1;
    QTest::newRow("above the range") << 77 << QString() << 1.0 << 1;
}

void TestKerfGenPlugin::catalogue()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(double, ratio);
    QFETCH(int, family);
    const QStringList names = plugin->machineTypeNames();
    // Exactly 76 names, so type n is at index n - 1.
    QCOMPARE(names.size(), 76);
    // Out-of-range rows skip the name lookup, which would index outside the list.
    if (!name.isEmpty())
        QCOMPARE(names.at(type - 1), name);
    QCOMPARE(plugin->defaultCodeRatio(type), ratio);
    QCOMPARE(plugin->machineFamily(type), family);
}

void TestKerfGenPlugin::nameFollowsMachineType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("1") << 1 << QStringLiteral("1. 国际标准EIA代码");
    QTest::newRow("77") << 77 << QString();
}

void TestKerfGenPlugin::nameFollowsMachineType()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    plugin->setMachineType(type);
    // An out-of-range type is stored as given, yet it has no name.
    QCOMPARE(plugin->machineType(), type);
    QCOMPARE(plugin->machineTypeName(), name);
}

void TestKerfGenPlugin::settingsConvertAndAccumulate_data()
{
    QTest::addColumn<QVariantMap>("settings");
    QTest::addColumn<unsigned>("decimals");
    QTest::addColumn<double>("codeRatio");
    QTest::addColumn<bool>("checkPlate");
    QTest::addColumn<double>("markOffsetX");
    QTest::addColumn<int>("partNumber");
    // Rows run in order against one plug-in object: absent keys keep earlier values.
    QTest::newRow("defaults after an empty map") << QVariantMap() << 0u << 1.0 << false << 0.0 << 0;
    QTest::newRow("only Decimals") << QVariantMap{{"Decimals", 3}} << 3u << 1.0 << false << 0.0 << 0;
    // Text values convert: "2" gives 2 and "10" gives 10.0.
    QTest::newRow("text converts") << QVariantMap{{"Decimals", "2"}, {"CodeRatio", "10"}} << 2u << 10.0 << false << 0.0 << 0;
    // The lowercase "decimals" is ignored, so the 2 from the row before remains.
    QTest::newRow("keys are case-sensitive") << QVariantMap{{"decimals", 5}, {"CheckPlate", true}} << 2u << 10.0 << true << 0.0 << 0;
    // Text that does not convert, such as "abc", sets 0; "7" still converts for PartNumber.
    QTest::newRow("bad text gives 0") << QVariantMap{{"Decimals", "abc"}, {"MarkOffsetX", 12.5}, {"PartNumber", "7"}}
                                      << 0u << 10.0 << true << 12.5 << 7;
}

void TestKerfGenPlugin::settingsConvertAndAccumulate()
{
    QFETCH(QVariantMap, settings);
    QFETCH(unsigned, decimals);
    QFETCH(double, codeRatio);
    QFETCH(bool, checkPlate);
    QFETCH(double, markOffsetX);
    QFETCH(int, partNumber);
    plugin->setParameters(settings);
    QCOMPARE(plugin->decimals, decimals);
    QCOMPARE(plugin->codeRatio, codeRatio);
    QCOMPARE(plugin->checkPlate, checkPlate);
    QCOMPARE(plugin->markOffset.x, markOffsetX);
    QCOMPARE(plugin->partNumber, partNumber);
    // No row sets MarkOffsetY or the first xcss parameter, so both stay 0.
    QCOMPARE(plugin->markOffset.y, 0.0);
    QCOMPARE(plugin->xcssParams[0], 0);
}

void TestKerfGenPlugin::sheetSetsOriginAndZeroesCounters()
{
    // Non-zero counters make the zeroing by setSheet visible.
    plugin->m_cutLength = 5;
    plugin->m_pierceCount = 3;
    plugin->m_lineCount = 9;
    Shx_Container sheet;
    // The line starts at (100,50), which is also its lower-left corner, so the origin moves there.
    sheet.children << new Shx_Line(Shx_Point(100, 50), Shx_Point(3100, 50));
    plugin->setSheet(&sheet);
    QCOMPARE(plugin->origin.x, 100.0);
    QCOMPARE(plugin->origin.y, 50.0);
    QCOMPARE(plugin->cutLength(), 0.0);
    QCOMPARE(plugin->rapidLength(), 0.0);
    QCOMPARE(plugin->markLength(), 0.0);
    QCOMPARE(plugin->pierceCount(), 0);
    QCOMPARE(plugin->lineCount(), 0);

    Shx_Container empty;
    // A sheet with no children gives an origin of 0.
    plugin->setSheet(&empty);
    QCOMPARE(plugin->origin.x, 0.0);
    plugin->setOrigin(Shx_Point(7, 8));
    QCOMPARE(plugin->origin.y, 8.0);
    // A null sheet clears the stored sheet and resets the origin that setOrigin set, so y returns
    // to 0.
    plugin->setSheet(nullptr);
    QCOMPARE(plugin->sheet, nullptr);
    QCOMPARE(plugin->origin.y, 0.0);

    // setFileName returns a reference to the stored name, which equals fileName.
    QString &stored = plugin->setFileName(QStringLiteral("/tmp/a.nc"));
    QCOMPARE(stored, QStringLiteral("/tmp/a.nc"));
    QCOMPARE(plugin->fileName, stored);
}

void TestKerfGenPlugin::noDialogForPlainDialects()
{
    plugin->setMachineType(1);
    // The test runs without a widget application, so true here means that dialect 1 built no
    // dialog.
    QVERIFY(plugin->showSettingDialog());
}

QTEST_GUILESS_MAIN(TestKerfGenPlugin)
#include "tst_kerfgen_plugin.moc"
