// The plasma hole-quality writers of dialect 75: speed by contour size from
// the thickness table, the process block of the first part, the codes
// between the first, second and last moves, and a program without a usable
// table.
#include "PartFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace kerfgen;

namespace {

// Two entries around the plate thickness 8 used below: interpolated values
// land half-way, the others come from the 6 mm entry (whose shield, kept as
// "20.0", must still print as 20).
const char kThicknessTable[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<GCodeType>
  <Machine id="75">
    <ThicknessList>
      <Entry><thickness>6</thickness><travel-speed>800</travel-speed><shole-speed>300</shole-speed>
        <mhole-speed>400</mhole-speed><lhole-speed>500</lhole-speed><pierce-time>0.5</pierce-time>
        <shield>20.0</shield><cutting-height>2.5</cutting-height><pierce-height>4</pierce-height>
        <arc-valtage>120</arc-valtage></Entry>
      <Entry><thickness>10</thickness><travel-speed>600</travel-speed><shole-speed>200</shole-speed>
        <mhole-speed>300</mhole-speed><lhole-speed>400</lhole-speed><pierce-time>0.9</pierce-time>
        <shield>30</shield><cutting-height>3</cutting-height><pierce-height>5</pierce-height>
        <arc-valtage>130</arc-valtage></Entry>
    </ThicknessList>
  </Machine>
</GCodeType>
)";

// Four lines run counter-clockwise from the origin, so the area is w·h mm²; for example, 100 × 100
// gives 0.01 m².
QString rectangle(double w, double h)
{
    return QStringLiteral("L 0 0 %1 0; L %1 0 %1 %2; L %1 %2 0 %2; L 0 %2 0 0").arg(w).arg(h);
}

// A trailing newline leaves an empty last element.
QByteArrayList lines(const QByteArray &text)
{
    return text.split('\n');
}

} // namespace

// One table directory serves every test except programWithoutUsableTable, which switches to its
// own directory and back.
class PlasmaHoleWritersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void firstPartBlock();
    void speedByContourSize_data();
    void speedByContourSize();
    void codesBetweenMoves_data();
    void codesBetweenMoves();
    void programWithoutUsableTable_data();
    void programWithoutUsableTable();

private:
    // Writes one dialect-75 part at thickness 8, optionally as the first part of the program.
    QByteArray write(ContourRecord &record, bool first);
    // Lives as long as the test object, so GCodeType.xml remains in place for every slot.
    QTemporaryDir tableDir;
    // Saved before the current directory changes and restored in cleanupTestCase.
    QString previousDir;
};

void PlasmaHoleWritersTest::initTestCase()
{
    // The table is read from the current directory, as the host keeps it.
    QFile file(tableDir.filePath(QStringLiteral("GCodeType.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kThicknessTable);
    file.close();
    previousDir = QDir::currentPath();
    // Every write after this reads the table written above.
    QVERIFY(QDir::setCurrent(tableDir.path()));
}

void PlasmaHoleWritersTest::cleanupTestCase()
{
    // Restores the saved directory, so the process does not remain in a directory that
    // QTemporaryDir deletes.
    QDir::setCurrent(previousDir);
}

QByteArray PlasmaHoleWritersTest::write(ContourRecord &record, bool first)
{
    KerfGen plugin;
    plugin.m_machineType = 75;
    plugin.decimals = 3;
    // Thickness 8 lies half-way between the 6 and 10 mm entries. The hole speeds therefore become
    // 250, 350 and 450, and the travel speed becomes 700.
    plugin.thickness = 8.0;
    plugin.areaParams[0] = 0.02;
    plugin.areaParams[1] = 0.06;
    plugin.areaParams[2] = 0.1;
    return writtenBy(plugin, [&](ProgramWriter &writer) {
        // Only writeFirstPart75 adds the process block that opens the program.
        if (first)
            writer.writeFirstPart75(&record);
        else
            writer.writePart(&record);
    });
}

void PlasmaHoleWritersTest::firstPartBlock()
{
    // An unclassed 20 mm line is cut as a contour at F700, split 5 + 15 with M15, M14 and F700
    // between the pieces.
    Part part(QStringLiteral("L 0 0 20 0"));
    part.record.areaClassed = false;
    // The values 0.700 and F700 lie half-way between the two entries (0.5/0.9 and 800/600). The
    // shield 20 and the value 120.0 come from the 6 mm entry.
    QCOMPARE(write(part.record, true),
             QByteArray("(Dia : 15500047.740100)\n"
                        "M15\n"
                        "(>50<JS,4,0,1,0.700)\n"
                        "(>50<PS,9,1,1,20)\n"
                        "(>50<PS,10,1,0,0)\n"
                        "(>50<TH,1,1,1,0.098)\n"
                        "(>50<TH,2,1,1,0.157)\n"
                        "(>50<TH,3,1,1,120.0)\n"
                        "(>50<TH,15,1,1,0.201)\n"
                        "(>50<TH,16,1,1,500)\n"
                        "(STD CUTTING)\n"
                        "(>50<BP,13,0,1,0.300)\n"
                        "(>50<JS,5,0,1,0.150)\n"
                        "(>50<JS,5,0,1,0.320)\n"
                        "M14\n"
                        "F700\n"
                        "M21\n"
                        "G01X5.000Y0.000\n"
                        "M15\n"
                        "M14\n"
                        "F700\n"
                        "G01X15.000Y0.000\n"
                        "M20\n"
                        "(>50<BP,13,0,1,0.300)\n"));
}

void PlasmaHoleWritersTest::speedByContourSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("classed");
    QTest::addColumn<bool>("first");
    QTest::addColumn<QByteArray>("expected");

    // Bounds 0.02, 0.06, 0.1 m^2; speeds at 8 mm half-way between the entries.
    QTest::newRow("0.01 m2 hole, small") << rectangle(100, 100) << true << false
        << QByteArray("(Dia : 15.500048)|(BHQ CUTTING)|F250|F250.|F250");
    QTest::newRow("0.04 m2 hole, medium") << rectangle(200, 200) << true << false
        << QByteArray("(Dia : 62.000191)|(BHQ CUTTING)|F350|F350.|F350");
    QTest::newRow("0.09 m2 hole, large") << rectangle(300, 300) << true << false
        << QByteArray("(Dia : 139.500430)|F450|F450.|F450");
    QTest::newRow("0.16 m2 contour") << rectangle(400, 400) << true << true
        << QByteArray("(Dia : 248.000764)|(STD CUTTING)|F700|F700.|F700");
    // 200 × 100 is exactly 0.02 m², and this row pins that it is written as a contour.
    QTest::newRow("exactly the small bound is a contour") << rectangle(200, 100) << true << true
        << QByteArray("(Dia : 31.000095)|(STD CUTTING)|F700|F700.|F700");
    // A round part is sized by the disc it cuts out; one entity, so one speed line.
    QTest::newRow("round 0.28 m2 part is a contour") << QStringLiteral("C 0 0 300") << true << true
        << QByteArray("(Dia : 438.253525)|(STD CUTTING)|F700");
    // Without classing, even a 0.01 m² rectangle runs at the contour speed F700 and writes no
    // cutting-mode line.
    QTest::newRow("not classed is a contour") << rectangle(100, 100) << false << false
        << QByteArray("(Dia : 15500047.740100)|F700|F700.|F700");
}

void PlasmaHoleWritersTest::speedByContourSize()
{
    QFETCH(QString, path);
    QFETCH(bool, classed);
    QFETCH(bool, first);
    QFETCH(QByteArray, expected);
    Part part(path);
    part.record.areaClassed = classed;
    QByteArrayList picked;
    // Keeps the Dia line, the BHQ or STD mode line and every feed line.
    const QRegularExpression wanted(QStringLiteral("^\\(Dia|^\\((BHQ|STD)|^F"));
    for (const QByteArray &line : lines(write(part.record, first))) {
        if (QString::fromLatin1(line).contains(wanted))
            picked.append(line);
    }
    QCOMPARE(picked.join('|'), expected);
}

void PlasmaHoleWritersTest::codesBetweenMoves_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QByteArray>("expected");

    // A 5 mm line is written as one move, followed by M15.
    QTest::newRow("one entity") << QStringLiteral("L 0 0 5 0") << QString()
        << QByteArray("G01X5.000Y0.000|M15");
    // A 10 mm line splits 5 + 5, with M15, M14 and F250 between the pieces. With areaClassed set,
    // these open paths enclose no area and take the small-hole speed.
    QTest::newRow("two entities") << QStringLiteral("L 0 0 10 0") << QString()
        << QByteArray("G01X5.000Y0.000|M15|M14|F250|G01X5.000Y0.000");
    // A last entity of 3.4 mm stays whole. At 3.5 mm (the next row), it is cut 0.5 + 3, with M14
    // and F250 before the last 3 mm.
    QTest::newRow("last entity of 3.4 mm stays whole") << QStringLiteral("L 0 0 50 0; L 50 0 50 3.4") << QString()
        << QByteArray("G01X5.000Y0.000|M15|G01X45.000Y0.000|F250.|M14|F250|G01X0.000Y3.400");
    QTest::newRow("last entity of 3.5 mm is cut 0.5 + 3") << QStringLiteral("L 0 0 50 0; L 50 0 50 3.5")
        << QString()
        << QByteArray("G01X5.000Y0.000|M15|G01X45.000Y0.000|F250.|G01X0.000Y0.500|M14|F250|G01X0.000Y3.000");
    // The 20 mm tail splits 5 + 15, with M15 between the pieces.
    QTest::newRow("tail cut after 5 mm") << QStringLiteral("L 0 0 5 0") << QStringLiteral("L 5 0 5 20")
        << QByteArray("G01X5.000Y0.000|M15|G01X0.000Y5.000|M15|G01X0.000Y15.000");
}

void PlasmaHoleWritersTest::codesBetweenMoves()
{
    QFETCH(QString, path);
    QFETCH(QString, tail);
    QFETCH(QByteArray, expected);
    Part part(path, QString(), QString(), tail);
    part.record.areaClassed = true;
    const QByteArray text = write(part.record, false);
    const QByteArrayList all = lines(text);
    // If M21 is missing, indexOf gives -1 and from becomes 0; the check below then fails.
    const int from = all.indexOf("M21") + 1;
    // The last M20 is used, so codes written after an earlier M20 still fall inside the slice.
    const int to = all.lastIndexOf("M20");
    QVERIFY(from > 0 && to >= from);
    QCOMPARE(all.mid(from, to - from).join('|'), expected);
}

void PlasmaHoleWritersTest::programWithoutUsableTable_data()
{
    QTest::addColumn<QByteArray>("table");
    // A null array means that no table file is written at all, which differs from an empty file.
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("malformed") << QByteArray("<GCodeType><Machine id=\"75\"><ThicknessList>");
    QTest::newRow("another root") << QByteArray("<Other><Machine id=\"75\"/></Other>");
}

void PlasmaHoleWritersTest::programWithoutUsableTable()
{
    QFETCH(QByteArray, table);
    QTemporaryDir dir;
    if (!table.isNull()) {
        QFile file(dir.filePath(QStringLiteral("GCodeType.xml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(table);
    }
    // The plug-in reads GCodeType.xml from the current directory, so this directory holds either
    // no table or the one under test.
    QVERIFY(QDir::setCurrent(dir.path()));
    KerfGen plugin;
    // Drives the plug-in through its setters, as a host does, instead of setting fields directly.
    plugin.setMachineType(75);
    plugin.setParameters({{QStringLiteral("Decimals"), 3}, {QStringLiteral("Thickness"), 8.0}});
    plugin.setSheet(nullptr);
    plugin.setFileName(dir.filePath(QStringLiteral("plasma.nc")));
    // Three separate 20 mm parts, so the first-part block and the per-part lines can be counted.
    const Sketch parts(QStringLiteral("L 0 0 20 0 | L 30 0 50 0 | L 60 0 80 0"));
    const bool written = plugin.writeProgram({}, parts.records());
    // Switches back before the QVERIFY, because a failing check returns at once and would leave
    // the process inside dir.
    QDir::setCurrent(tableDir.path());
    QVERIFY(written);

    QFile file(dir.filePath(QStringLiteral("plasma.nc")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Every value the table should give is 0, and every part is there; the
    // process block belongs to the first part alone.
    for (const char *line : {"(>50<JS,4,0,1,0.000)\n", "(>50<PS,9,1,1,0)\n", "(>50<TH,1,1,1,0.000)\n",
                             "(>50<TH,2,1,1,0.000)\n", "(>50<TH,3,1,1,0.0)\n", "F0\n"})
        QVERIFY2(text.contains(line), line);
    // The process block is written once, for the first part.
    QCOMPARE(text.count("(>50<JS,4,"), 1);
    // One Dia line and one M20 are written per part, so each part is written.
    QCOMPARE(text.count("(Dia : "), 3);
    QCOMPARE(text.count("M20\n"), 3);
}

QTEST_MAIN(PlasmaHoleWritersTest)
#include "tst_plasma_hole_writers.moc"
