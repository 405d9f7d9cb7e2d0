// The plug-in as the host sees it: loaded from its file, cast by interface
// identifier, then driven only through the interface.
#include "Geometry.h"
#include "QGX_Task.h"
#include "QL_GcodeXInterface.h"

#include <QFile>
#include <QJsonObject>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QtTest>

namespace P = QGX_Parameter;

class TestKerfGenXPlugin : public QObject {
    Q_OBJECT

private:
    // KERFGENX_PLUGIN_FILE names the built plugin library.
    QPluginLoader loader{QStringLiteral(KERFGENX_PLUGIN_FILE)};
    QObject *instance = nullptr;
    // One instance serves every test function, and the functions run in declaration order. A
    // machine type, file path, origin or parameter set by one test is still in place in the next.
    QL_GcodeXInterface *plugin = nullptr;
    QTemporaryDir dir;

private Q_SLOTS:
    void initTestCase();
    void metadata();
    void cast_data();
    void cast();
    void machineName_data();
    void machineName();
    void parameterTable_data();
    void parameterTable();
    void parametersApplyInKeyOrder();
    void geometrySetsOriginAndResetsTotals();
    void writeWithoutFamilyEmptiesFile_data();
    void writeWithoutFamilyEmptiesFile();
    void writeToUnopenableFileFails();
    void totalsReadBackAfterWrite();
    void fixedAnswers();
};

void TestKerfGenXPlugin::initTestCase()
{
    // Loads the library and creates its root object, or returns null with the reason in
    // errorString.
    instance = loader.instance();
    QVERIFY2(instance, qPrintable(loader.errorString()));
    // The cast goes through the interface identifier, not the class name.
    plugin = qobject_cast<QL_GcodeXInterface *>(instance);
    QVERIFY(plugin);
    QVERIFY(dir.isValid());
}

void TestKerfGenXPlugin::metadata()
{
    const QJsonObject meta = loader.metaData();
    // The metadata IID differs from the interface identifier that qt_metacast accepts, and the
    // cast test checks that.
    QCOMPARE(meta.value(QStringLiteral("IID")).toString(), QStringLiteral("org.quorlex.gcode"));
    QCOMPARE(meta.value(QStringLiteral("className")).toString(), QStringLiteral("KerfGenX"));
    QVERIFY(meta.value(QStringLiteral("MetaData")).toObject().isEmpty());
}

void TestKerfGenXPlugin::cast_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("answer"); // 0 null, 1 the object, 2 the interface part
    QTest::newRow("class name") << QByteArray("KerfGenX") << 1;
    QTest::newRow("interface class") << QByteArray("QL_GcodeXInterface") << 2;
    QTest::newRow("interface identifier") << QByteArray("org.quorlex.gcodexinterface/1.0") << 2;
    QTest::newRow("metadata IID") << QByteArray("org.quorlex.gcode") << 0;
    QTest::newRow("other plug-in's interface") << QByteArray("org.quorlex.gcodeinterface/1.0") << 0;
    QTest::newRow("QObject") << QByteArray("QObject") << 1;
}

void TestKerfGenXPlugin::cast()
{
    QFETCH(QByteArray, name);
    QFETCH(int, answer);
    // The interface part can sit at a different address from the QObject, so the two non-null
    // answers are compared against different pointers.
    void *cast = instance->qt_metacast(name.constData());
    void *expected = answer == 0 ? nullptr : answer == 1 ? static_cast<void *>(instance) : static_cast<void *>(plugin);
    QCOMPARE(cast, expected);
}

void TestKerfGenXPlugin::machineName_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    // 0, 5 and -1 give an empty string, and only 1 to 4 have names.
    QTest::newRow("below") << 0 << QString();
    QTest::newRow("plasma") << 1 << QStringLiteral("梅塞尔");
    QTest::newRow("engrave drill cut") << 2 << QStringLiteral("法利莱");
    QTest::newRow("flame") << 3 << QStringLiteral("梅塞尔火焰");
    QTest::newRow("strip") << 4 << QStringLiteral("梅塞尔板条机");
    QTest::newRow("above") << 5 << QString();
    QTest::newRow("negative") << -1 << QString();
}

void TestKerfGenXPlugin::machineName()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QCOMPARE(plugin->machineName(index), name);
    QCOMPARE(plugin->machineList().size(), 4);
}

// Every id once: what it stores, and what parameter() gives back. Ids that
// only store answer an invalid variant; result ids ignore what is set.
void TestKerfGenXPlugin::parameterTable_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("settable");
    // These ids give back the 7.5 that was set.
    const QList<int> readBack = {P::PlateLength, P::PlateWidth, P::Thickness, P::MachineWidth};
    // These ids ignore the set value and read 0 after setGeometry(nullptr).
    const QList<int> resultsOnly = {P::TotalCutLength, P::TotalRapidLength, P::SpareLength, P::TotalMarkLength,
                                    P::PierceCount, P::LineTally, P::SpareCount};
    // These ids keep the value but answer parameter() with an invalid variant.
    const QList<int> storeOnly = {P::CodeRatio, P::Decimals, P::Param2, P::Param3, P::Material, P::FilePath,
                                  P::Param9, P::Param10, P::CutSpeed, P::RapidSpeed, P::PathMarkSpeed,
                                  P::MarkSpeed, P::PathMarkerX, P::PathMarkerY, P::TextMarkerX, P::TextMarkerY,
                                  P::CheckPlate, P::ReturnToOrigin, P::Param30, P::Param31, P::TorchOffsetY};
    for (int id : readBack)
        QTest::addRow("id %d read back", id) << id << true << true;
    for (int id : resultsOnly)
        QTest::addRow("id %d result", id) << id << true << false;
    for (int id : storeOnly)
        QTest::addRow("id %d stored", id) << id << false << true;
    // These ids neither store nor answer.
    for (int id : {11, 12, 13, 14, 36, -1})
        QTest::addRow("id %d unknown", id) << id << false << false;
}

void TestKerfGenXPlugin::parameterTable()
{
    QFETCH(int, id);
    QFETCH(bool, readable);
    QFETCH(bool, settable);
    // Clearing the geometry resets the results to 0, so values from the earlier tests don't show
    // through.
    plugin->setGeometry(nullptr); // results back to 0
    plugin->setParameter(id, 7.5);
    const QVariant answer = plugin->parameter(id);
    QCOMPARE(answer.isValid(), readable);
    if (!readable)
        return;
    if (settable)
        QCOMPARE(answer.toDouble(), 7.5);
    else
        QCOMPARE(answer.toDouble(), id == P::LineTally ? answer.toDouble() : 0.0); // the tally only grows
}

void TestKerfGenXPlugin::parametersApplyInKeyOrder()
{
    // Each value is converted when read back: the text "2500" reads as 2500 and true reads as 1.0.
    plugin->setParameters({{P::PlateLength, QStringLiteral("2500")}, {P::PlateWidth, 1250}, {P::Thickness, true}});
    QCOMPARE(plugin->parameter(P::PlateLength).toDouble(), 2500.0);
    QCOMPARE(plugin->parameter(P::PlateWidth).toDouble(), 1250.0);
    QCOMPARE(plugin->parameter(P::Thickness).toDouble(), 1.0);
}

void TestKerfGenXPlugin::geometrySetsOriginAndResetsTotals()
{
    Shx_Container sheet;
    // A sheet starting at (10, 20). Set after setOrigin({1, 2}), it replaces that origin.
    sheet.children << new Shx_Line({10, 20}, {3010, 20});
    plugin->setOrigin({1, 2});
    plugin->setGeometry(&sheet);
    for (int id : {P::TotalCutLength, P::TotalRapidLength, P::SpareLength, P::TotalMarkLength, P::PierceCount,
                   P::SpareCount})
        QCOMPARE(plugin->parameter(id).toDouble(), 0.0);

    // An empty container and a null one leave the origin alone; the origin
    // shows in the coordinates written.
    Shx_Container empty;
    // Neither the empty sheet nor the null one moves the origin away from (10, 20).
    plugin->setGeometry(&empty);
    plugin->setGeometry(nullptr);
    plugin->setMachineType(3);
    plugin->setParameters({{P::CodeRatio, 1.0}, {P::Decimals, 2},
                           {P::FilePath, dir.filePath(QStringLiteral("origin.mpg"))}});
    QGX_ContourTask contour;
    Shx_Container path;
    path.children << new Shx_Line({20, 30}, {30, 30});
    contour.path = &path;
    // writeProgram writes to the FilePath set above and returns true on success.
    QVERIFY(plugin->writeProgram({&contour}));
    QFile file(dir.filePath(QStringLiteral("origin.mpg")));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString program = QString::fromUtf8(file.readAll());
    // The path's start (20, 30) minus the origin (10, 20) gives X10.00 Y10.00.
    QVERIFY2(program.contains(QStringLiteral("G00 X10.00 Y10.00\n")), qPrintable(program));
    // Its end (30, 30) becomes (20, 10).
    QVERIFY(program.contains(QStringLiteral("G01 X20.00 Y10.00\n")));
}

void TestKerfGenXPlugin::writeWithoutFamilyEmptiesFile_data()
{
    QTest::addColumn<int>("family");
    QTest::newRow("family 0") << 0;
    QTest::newRow("family 5") << 5;
}

void TestKerfGenXPlugin::writeWithoutFamilyEmptiesFile()
{
    QFETCH(int, family);
    // Fills the file with text first, so an emptied file shows the write truncated it.
    const QString path = dir.filePath(QStringLiteral("stale.mpg"));
    QFile stale(path);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("old program\n");
    stale.close();
    plugin->setMachineType(family);
    plugin->setParameter(P::FilePath, path);
    // Families 0 and 5 make writeProgram return false, and the file is left with 0 bytes.
    QVERIFY(!plugin->writeProgram({}));
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestKerfGenXPlugin::writeToUnopenableFileFails()
{
    plugin->setMachineType(3);
    // The folder doesn't exist, so the file can't be opened and the write fails.
    plugin->setParameter(P::FilePath, dir.filePath(QStringLiteral("no/such/folder/plan.mpg")));
    QVERIFY(!plugin->writeProgram({}));
}

void TestKerfGenXPlugin::totalsReadBackAfterWrite()
{
    plugin->setMachineType(1);
    plugin->setParameters({{P::CodeRatio, 1.0}, {P::Decimals, 2},
                           {P::FilePath, dir.filePath(QStringLiteral("totals.mpg"))}, {P::CheckPlate, false},
                           {P::ReturnToOrigin, false}});
    plugin->setGeometry(nullptr);
    plugin->setOrigin({0, 0});
    Shx_Container path;
    // 100 + 50 mm of cut here, plus 30 mm in the single contour below, gives 180 mm.
    path.children << new Shx_Line({0, 0}, {100, 0}) << new Shx_Line({100, 0}, {100, 50});
    QGX_ContourTask contour;
    contour.path = &path;
    QGX_SingleContourTask single;
    Shx_Container moves;
    moves.children << new Shx_Line({200, 0}, {200, 30});
    single.moves = &moves;
    const int tallyBefore = plugin->parameter(P::LineTally).toInt();
    // The null entry is skipped. The traverse from (100, 50) to (200, 0) is hypot(100, 50), and
    // each of the two contours pierces once.
    QVERIFY(plugin->writeProgram({&contour, &single, nullptr}));
    QVERIFY(qAbs(plugin->parameter(P::TotalCutLength).toDouble() - 180.0) < 1e-9);
    QVERIFY2(qAbs(plugin->parameter(P::TotalRapidLength).toDouble() - std::hypot(100.0, 50.0)) < 1e-9,
             qPrintable(plugin->parameter(P::TotalRapidLength).toString()));
    QCOMPARE(plugin->parameter(P::TotalMarkLength).toDouble(), 0.0);
    QCOMPARE(plugin->parameter(P::PierceCount).toInt(), 2);
    // The tally is compared with its earlier value because setGeometry doesn't reset it.
    QVERIFY(plugin->parameter(P::LineTally).toInt() > tallyBefore);

    // Clearing the geometry resets the totals again.
    plugin->setGeometry(nullptr);
    QCOMPARE(plugin->parameter(P::TotalCutLength).toDouble(), 0.0);
    QCOMPARE(plugin->parameter(P::PierceCount).toInt(), 0);
}

void TestKerfGenXPlugin::fixedAnswers()
{
    QCOMPARE(plugin->interfaceVersion(), 1.0);
    QCOMPARE(plugin->pluginKind(), 2);
    int speeds = 0;
    // The host pointer is stored and given back unchanged.
    plugin->setHostData(&speeds);
    QCOMPARE(plugin->hostData(), static_cast<void *>(&speeds));
    plugin->setHostData(nullptr);
    const QMap<int, double> nozzles = {{4, 120.0}, {5, 0.0}};
    // The nozzle map comes back equal to the map that was set.
    plugin->setNozzleMap(nozzles);
    QCOMPARE(plugin->nozzleMap(), nozzles);
    plugin->setMachineType(3);
    QVERIFY(plugin->execSettingsDialog()); // no dialog for the flame family
    // The call leaves the machine type unchanged.
    QCOMPARE(plugin->machineType(), 3);
}

QTEST_GUILESS_MAIN(TestKerfGenXPlugin)
#include "tst_kerfgenx_plugin.moc"
