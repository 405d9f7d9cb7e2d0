// The strip-cutting program (family 4) and the engrave, drill and cut
// program (family 2), from small plans built as a host builds them.
#include "FamilyPrograms.h"
#include "KerfGenX.h"
#include "PlanFixture.h"
#include "SpeedTable.h"
#include "TaskWriter.h"

#include <QtTest>

using namespace kerfgenx;

namespace P = QGX_Parameter;

namespace {

using SpeedRows = QList<QMap<QVariant, QVariant>>;
using TorchMap = QMap<int, double>;

// Every test starts from these parameters and then changes single values through setParameter or
// the public fields.
void configure(KerfGenX &plugin, int family)
{
    plugin.m_machineType = family;
    plugin.setParameters({{P::CodeRatio, 1.0}, {P::Decimals, 2}, {P::PlateLength, 3000}, {P::PlateWidth, 1500},
                          {P::Thickness, 4}, {P::Material, QStringLiteral("S235")},
                          {P::FilePath, QStringLiteral("/plans/plan2.mpg")}, {P::MachineWidth, 1600},
                          {P::CutSpeed, 2.0}, {P::RapidSpeed, 10.0}, {P::PathMarkSpeed, 3.0}, {P::MarkSpeed, 5.0}});
}

// A null argument leaves that key out of the row, which lets feedFromSpeedTable try rows that lack
// a key.
QMap<QVariant, QVariant> speedRow(const char *thickness, const char *speed)
{
    QMap<QVariant, QVariant> row;
    if (thickness)
        row.insert(QStringLiteral("thickness"), QString::fromLatin1(thickness));
    if (speed)
        row.insert(QStringLiteral("speed"), QString::fromLatin1(speed));
    return row;
}

// Part A engraves a text, drills three holes with two tools and cuts a
// contour; a separating cut closes the first section; part B cuts a single
// line in the second.
void buildTurnedPlan(PlanFixture &plan)
{
    QGX_PartTask *a = plan.part(QStringLiteral("A"));
    a->texts << QGX_TextRecord{QStringLiteral(" AB12 "), {100, 100}, 30, 0};
    // Only the first hole gets non-default drill parameters, so its G82 line differs from the
    // others. The third arguments 1, 2, 1 are the two tools.
    QGX_HoleTask *first = plan.hole({200, 200}, 12, 1);
    first->paramA = 3;
    first->paramB = 1.5;
    first->depthOffset = 2;
    a->holes << first << plan.hole({300, 200}, 8, 2) << plan.hole({400, 200}, 12, 1);
    a->contours << plan.contour(plan.rectangle(500, 500, 600, 600),
                                plan.container({new Shx_Line({500, 495}, {500, 500})}));
    QGX_PartTask *b = plan.part(QStringLiteral("B"));
    b->contours << plan.single(plan.container({new Shx_Line({700, 900}, {720, 900})}));
    // The separating cut sits between the parts in the task list, so part A forms the first
    // section and part B the second.
    plan.tasks << a << plan.separatingCut(plan.container({new Shx_Line({0, 800}, {1000, 800})})) << b;
}

// Three strips for torches 5, 6 and 7 (torch 4 stays idle), and one
// marking path.
void buildStripPlan(PlanFixture &plan, KerfGenX &plugin)
{
    // Per the autoSpacingAndTorchLists rows, a torch whose spacing is 0 stays out of the torch
    // list. Each torch with a non-zero spacing joins it, as does the torch one above the highest
    // key, so torches 5, 6 and 7 cut here.
    plugin.extraMap = {{4, 0.0}, {5, 250.0}, {6, 250.0}};
    plugin.m_nozzleMap = {{4, 120.0}, {5, 100.0}, {6, 100.0}};
    QGX_PartTask *part = plan.part(QStringLiteral("Strips"));
    part->markPaths << plan.single(plan.container({new Shx_Line({10, 1400}, {60, 1400})}));
    part->contours << plan.strip({0, 1500}, {2000, 1500}, 5) << plan.strip({0, 1250}, {3000, 1250}, 6)
                   << plan.strip({0, 1000}, {3000, 1000}, 7);
    plan.tasks << part;
}

// Runs the writer chosen for the plug-in's family over the tasks and returns the lines the
// TaskWriter collected.
QStringList write(KerfGenX &plugin, const QList<QGX_Task *> &tasks)
{
    TaskWriter writer(plugin);
    familyProgram(plugin.m_machineType)(writer, tasks);
    return writer.lines;
}

} // namespace

// Lets SpeedRows be used as a QTest data column.
Q_DECLARE_METATYPE(SpeedRows)

class TestStripDrillPrograms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void expectedProgram_data();
    void expectedProgram();
    void autoSpacingAndTorchLists_data();
    void autoSpacingAndTorchLists();
    void stripsEndingTogetherFormOneGroup();
    void stripListsWithoutStrips_data();
    void stripListsWithoutStrips();
    void noMarksNoMarksSection();
    void stripProgramKeepsHostOrigin_data();
    void stripProgramKeepsHostOrigin();
    void sections_data();
    void sections();
    void engravingChunks_data();
    void engravingChunks();
    void drillRetract_data();
    void drillRetract();
    void feedFromSpeedTable_data();
    void feedFromSpeedTable();
    void separatingCutLeadOut_data();
    void separatingCutLeadOut();
};

void TestStripDrillPrograms::expectedProgram_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("file");
    QTest::newRow("engrave drill cut") << 2 << "turned-plan.mpg";
    QTest::newRow("strip cutting") << 4 << "strip-plan.mpg";
}

// differenceFromExpected returns an empty string when the lines match the stored reference
// program, and otherwise text that is shown on failure.
void TestStripDrillPrograms::expectedProgram()
{
    QFETCH(int, family);
    QFETCH(QString, file);
    KerfGenX plugin;
    configure(plugin, family);
    PlanFixture plan;
    // For the 4 mm plate this table yields a feed of 2600. That is the last row at or below the
    // thickness, as feedFromSpeedTable checks.
    SpeedRows speeds{speedRow("2", "3000"), speedRow("4", "2600"), speedRow("10", "1800")};
    if (family == 2) {
        // Only family 2 is given the speed table.
        plugin.m_hostData = &speeds;
        buildTurnedPlan(plan);
    } else {
        buildStripPlan(plan, plugin);
    }
    const QString difference = differenceFromExpected(write(plugin, plan.tasks), file);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestStripDrillPrograms::autoSpacingAndTorchLists_data()
{
    QTest::addColumn<TorchMap>("spacing");
    QTest::addColumn<QStringList>("spacingLines");
    QTest::addColumn<QString>("torches");
    QTest::newRow("torch 4 idle") << TorchMap{{4, 0}, {5, 250}, {6, 250}}
                                  << QStringList{"M157 H4", "G91 G00 Y0.00", "M157 H5", "G91 G00 Y250.00",
                                                 "M157 H6", "G91 G00 Y250.00", "M157 H7", "G91 G00 Y0.00"}
                                  << " H5 H6 H7";
    QTest::newRow("empty map") << TorchMap{} << QStringList{} << "";
    QTest::newRow("gap in the torches") << TorchMap{{5, 300.5}, {8, 0}}
                                        << QStringList{"M157 H5", "G91 G00 Y300.50", "M157 H8", "G91 G00 Y0.00",
                                                       "M157 H9", "G91 G00 Y0.00"}
                                        << " H5 H9";
}

// The spacing moves are the lines between M156 and "#MCS OFF". Each of M41, N1 M07, M08 and M40
// must carry the torch list. No tasks are written, so only the fixed parts of the program appear.
void TestStripDrillPrograms::autoSpacingAndTorchLists()
{
    QFETCH(TorchMap, spacing);
    QFETCH(QStringList, spacingLines);
    QFETCH(QString, torches);
    KerfGenX plugin;
    configure(plugin, 4);
    plugin.extraMap = spacing;
    const QStringList lines = write(plugin, {});
    const int from = lines.indexOf(QStringLiteral("M156")) + 1;
    QCOMPARE(lines.mid(from, lines.indexOf(QStringLiteral("#MCS OFF")) - from), spacingLines);
    for (const char *code : {"M41", "N1 M07", "M08", "M40"})
        QVERIFY2(lines.contains(QLatin1String(code) + torches), code);
}

// The ends 1500 and 1500.000000001 count as one, so the three strips form one group. That group
// gets one M07 for torches 4 to 6, a single incremental G01 of the full length and one pierce.
void TestStripDrillPrograms::stripsEndingTogetherFormOneGroup()
{
    KerfGenX plugin;
    configure(plugin, 4);
    plugin.extraMap = {{4, 200}, {5, 200}};
    PlanFixture plan;
    QGX_PartTask *part = plan.part(QStringLiteral("S"));
    part->contours << plan.strip({0, 600}, {1500, 600}, 4) << plan.strip({0, 400}, {1500.000000001, 400}, 5)
                   << plan.strip({0, 200}, {1500, 200}, 6);
    plan.tasks << part;
    const QStringList lines = write(plugin, plan.tasks);
    const int from = lines.indexOf(QStringLiteral("N1 M07 H4 H5 H6")) + 1;
    QCOMPARE(lines.mid(from, lines.indexOf(QStringLiteral("M08 H4 H5 H6")) - from),
             QStringList({"G01 X-1500.00 Y0.00"}));
    QCOMPARE(plugin.pierceCount, 1);
}

// Entries that are not strips are never cut and never hold up the loop;
// an end that is no number cannot be grouped and ends the cutting.
void TestStripDrillPrograms::stripListsWithoutStrips_data()
{
    QTest::addColumn<int>("cuts");
    QTest::addColumn<bool>("withNumbers");
    QTest::newRow("no strips") << 0 << true;
    QTest::newRow("an end that is no number") << 1 << false;
}

// A closed rectangle and a null entry are not strips, so with nothing else no G01 is written. With
// a NaN end, only the strip to 1000 is cut before the cutting stops. Either way the program still
// closes with M30.
void TestStripDrillPrograms::stripListsWithoutStrips()
{
    QFETCH(int, cuts);
    QFETCH(bool, withNumbers);
    KerfGenX plugin;
    configure(plugin, 4);
    plugin.extraMap = {{4, 200}};
    PlanFixture plan;
    QGX_PartTask *part = plan.part(QStringLiteral("S"));
    // The null entry checks that the loop passes over a missing contour.
    part->contours << plan.contour(plan.rectangle(0, 0, 10, 10)) << nullptr;
    if (!withNumbers)
        part->contours << plan.strip({0, 0}, {1000, 0}, 4) << plan.strip({0, 0}, {qQNaN(), 0}, 5);
    plan.tasks << part;
    const QStringList lines = write(plugin, plan.tasks);
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^G01"))).size(), cuts);
    QCOMPARE(lines.last(), QStringLiteral("M30"));
}

// Without marking paths only three "=====" lines appear, and the line after G91 switches back to
// absolute mode.
void TestStripDrillPrograms::noMarksNoMarksSection()
{
    KerfGenX plugin;
    configure(plugin, 4);
    PlanFixture plan;
    QGX_PartTask *part = plan.part(QStringLiteral("S"));
    part->contours << plan.strip({0, 0}, {100, 0}, 4);
    plan.tasks << part;
    const QStringList lines = write(plugin, plan.tasks);
    QCOMPARE(lines.filter(QStringLiteral("=====")).size(), 3); // the spacing pair and the alignment end
    QCOMPARE(lines.at(lines.indexOf(QStringLiteral("G91")) + 1), QStringLiteral("G90 G00 X=P3 Ya=P4"));
}

// The cuts move the origin along the strips; afterwards the plug-in has the
// origin the host gave it, for the next program and for reading back, and
// the return to it is written as a distance, as the program is incremental.
// The incremental part starts at the host's origin, wherever the marks
// ended: without strips the way back is no way at all (a move shorter than
// the printed precision is left out, so only 0 decimals print it).
void TestStripDrillPrograms::stripProgramKeepsHostOrigin_data()
{
    QTest::addColumn<bool>("withStrips");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QStringList>("cuts");
    QTest::addColumn<QStringList>("wayBack"); // between "M40" and "T00"
    // Incremental mode: the way back is the 295 mm the cuts went forward.
    QTest::newRow("two strips") << true << 2 << QStringList{"G01 X-95.00 Y0.00", "G01 X-200.00 Y0.00"}
                                << QStringList{"G00 X295.00 Y0.00"};
    QTest::newRow("marks, no strips") << false << 2 << QStringList{} << QStringList{};
    QTest::newRow("marks, no strips, 0 decimals") << false << 0 << QStringList{}
                                                  << QStringList{"G00 X0.00 Y0.00"};
}

// With origin x 5, the strip ending at 100 is cut as X-95.00 and the one ending at 300 as the
// remaining X-200.00. The way back is therefore G00 X295.00, the sum of both, and the plug-in's
// origin afterwards is again (5, 7).
void TestStripDrillPrograms::stripProgramKeepsHostOrigin()
{
    QFETCH(bool, withStrips);
    QFETCH(int, decimals);
    QFETCH(QStringList, cuts);
    QFETCH(QStringList, wayBack);
    KerfGenX plugin;
    configure(plugin, 4);
    plugin.setParameter(P::Decimals, decimals);
    plugin.setParameter(P::ReturnToOrigin, true);
    plugin.origin = {5, 7};
    PlanFixture plan;
    QGX_PartTask *part = plan.part(QStringLiteral("S"));
    part->markPaths << plan.single(plan.container({new Shx_Line({10, 1400}, {60, 1400})}));
    if (withStrips)
        part->contours << plan.strip({0, 0}, {100, 0}, 4) << plan.strip({0, 0}, {300, 0}, 5);
    plan.tasks << part;
    const QStringList lines = write(plugin, plan.tasks);
    // mid(1) drops the marking path's own G01.
    if (decimals == 2)
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^G01"))).mid(1), cuts); // after the mark
    QCOMPARE(plugin.origin.x, 5.0);
    QCOMPARE(plugin.origin.y, 7.0);
    // The last M40 and the last T00 bracket the return move.
    const int from = lines.lastIndexOf(QStringLiteral("M40")) + 1;
    QCOMPARE(lines.mid(from, lines.lastIndexOf(QStringLiteral("T00")) - from), wayBack);
}

// A section ends with its separating cuts; each section engraves its own
// parts' texts before its cuts. In the kinds, 1 is a part with a text and
// a contour; in the program, E is an engraving and C a cut.
void TestStripDrillPrograms::sections_data()
{
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<QString>("program");
    QTest::newRow("1 6 6 | 1 6") << QList<int>{1, 6, 6, 1, 6} << "ECCCECC";
    QTest::newRow("no separating cut") << QList<int>{1, 3, 1} << "EECCC";
    QTest::newRow("separating cut first") << QList<int>{6, 1, 2} << "CECC";
}

void TestStripDrillPrograms::sections()
{
    QFETCH(QList<int>, kinds);
    QFETCH(QString, program);
    KerfGenX plugin;
    configure(plugin, 2);
    PlanFixture plan;
    double y = 0;
    for (int kind : kinds) {
        y += 20;
        Shx_Container *moves = plan.container({new Shx_Line({0, y}, {10, y})});
        if (kind == 1) {
            QGX_PartTask *part = plan.part(QStringLiteral("P"));
            part->texts << QGX_TextRecord{QStringLiteral("T"), {0, y}, 30, 0};
            part->contours << plan.single(moves);
            plan.tasks << part;
        } else if (kind == 2) {
            plan.tasks << plan.contour(moves, plan.container({new Shx_Line({0, y - 5}, {0, y})}));
        } else if (kind == 3) {
            plan.tasks << plan.single(moves);
        } else {
            plan.tasks << plan.separatingCut(moves);
        }
    }
    const QStringList lines = write(plugin, plan.tasks);
    // E is counted from each G13 line and C from each "T01 = 01" line. For 1 6 6 | 1 6 this gives
    // E, then the part's cut and two separating cuts, then E and two more cuts.
    QString written;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("G13 ")))
            written += QLatin1Char('E');
        else if (line == QLatin1String("T01 = 01"))
            written += QLatin1Char('C');
    }
    QCOMPARE(written, program);
    // One torch change between the cuts and one after each section's last.
    QCOMPARE(lines.count(QStringLiteral("M37")), kinds.size());
}

void TestStripDrillPrograms::engravingChunks_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("chunks");
    QTest::newRow("height 30: five characters") << 30.0 << "ABCDEFGHIJK"
                                                << QStringList{"ABCDE", "FGHIJ", "K"};
    QTest::newRow("height 200: one character") << 200.0 << "AB" << QStringList{"A", "B"};
    QTest::newRow("below 1 mm: skipped") << 0.5 << "AB" << QStringList{};
    QTest::newRow("only blanks: skipped") << 30.0 << "   " << QStringList{};
}

// The rows show five characters per G13 line at height 30 and one at height 200. A text below 1 mm
// or made only of blanks writes no G13 at all.
void TestStripDrillPrograms::engravingChunks()
{
    QFETCH(double, height);
    QFETCH(QString, text);
    QFETCH(QStringList, chunks);
    KerfGenX plugin;
    configure(plugin, 2);
    PlanFixture plan;
    QGX_PartTask *part = plan.part(QStringLiteral("T"));
    part->texts << QGX_TextRecord{text, {0, 0}, height, 0};
    plan.tasks << part;
    QStringList engraved;
    for (const QString &line : write(plugin, plan.tasks).filter(QStringLiteral("G13 ")))
        engraved << line.section(QLatin1Char('"'), 1, 1);
    QCOMPARE(engraved, chunks);
}

void TestStripDrillPrograms::drillRetract_data()
{
    QTest::addColumn<double>("thickness");
    QTest::addColumn<QString>("retract");
    QTest::newRow("4 mm") << 4.0 << "H0.40";
    QTest::newRow("5 mm") << 5.0 << "H5.00";
    QTest::newRow("20 mm") << 20.0 << "H5.00";
}

// The rows give H0.40 for 4 mm, and H5.00 for 5 mm and for 20 mm. The null hole is passed over, so
// exactly one G82 line is written.
void TestStripDrillPrograms::drillRetract()
{
    QFETCH(double, thickness);
    QFETCH(QString, retract);
    KerfGenX plugin;
    configure(plugin, 2);
    plugin.thickness = thickness;
    PlanFixture plan;
    QGX_PartTask *part = plan.part(QStringLiteral("H"));
    part->holes << plan.hole({10, 10}, 6, 3) << nullptr;
    plan.tasks << part;
    const QStringList drills = write(plugin, plan.tasks).filter(QStringLiteral("G82 "));
    QCOMPARE(drills.size(), 1);
    // The retract word follows " G0 " in the G82 line, as in the drill block the reader test
    // parses.
    QVERIFY2(drills.first().contains(QStringLiteral(" G0 ") + retract + QLatin1Char(' ')), qPrintable(drills.first()));
}

// Rows in ascending thickness; the last row at or below the plate gives the
// feed, compared as numbers. Rows missing a key or holding no number are
// passed over.
void TestStripDrillPrograms::feedFromSpeedTable_data()
{
    QTest::addColumn<bool>("withTable");
    QTest::addColumn<SpeedRows>("rows");
    QTest::addColumn<double>("feed");
    QTest::newRow("no table") << false << SpeedRows{} << 2000.0;
    QTest::newRow("empty table") << true << SpeedRows{} << 2000.0;
    QTest::newRow("first row thicker") << true << SpeedRows{speedRow("5", "900")} << 2000.0;
    QTest::newRow("last row at or below") << true
                                          << SpeedRows{speedRow("2", "3000"), speedRow("4", "2600"),
                                                       speedRow("10", "1800")}
                                          << 2600.0;
    QTest::newRow("10 is thicker than 4 as a number")
        << true << SpeedRows{speedRow("3", "2700"), speedRow("10", "1800")} << 2700.0;
    QTest::newRow("rows missing keys or numbers")
        << true
        << SpeedRows{speedRow(nullptr, "100"), speedRow("1", nullptr), speedRow("abc", "200"), speedRow("2", "fast"),
                     speedRow("3", "2450")}
        << 2450.0;
}

// 2000 is the feed used when no row applies, and 4 is the plate thickness. For rows 3 and 10, 10
// is thicker than 4 only as a number, since as text "10" sorts before "4", so the feed is 2700.
void TestStripDrillPrograms::feedFromSpeedTable()
{
    QFETCH(bool, withTable);
    QFETCH(SpeedRows, rows);
    QFETCH(double, feed);
    QCOMPARE(cuttingFeed(2000.0, 4.0, withTable ? &rows : nullptr), feed);
}

void TestStripDrillPrograms::separatingCutLeadOut_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<QStringList>("cut");
    QTest::newRow("longer than 45") << 100.0
                                    << QStringList{"G01 X1600.00 Y1085.00", "M98", "G01 X1600.00 Y1125.00", "M99"};
    QTest::newRow("45 or shorter") << 45.0 << QStringList{"M98", "G01 X1600.00 Y1070.00", "M99"};
}

// The cut lies between M77 and M79. At length 100 an extra G01 to Y1085.00 comes before M98. At
// length 45 the cut starts directly with M98.
void TestStripDrillPrograms::separatingCutLeadOut()
{
    QFETCH(double, length);
    QFETCH(QStringList, cut);
    KerfGenX plugin;
    configure(plugin, 2);
    PlanFixture plan;
    plan.tasks << plan.separatingCut(plan.container({new Shx_Line({0, 0}, {length, 0})}));
    const QStringList lines = write(plugin, plan.tasks);
    const int from = lines.indexOf(QStringLiteral("M77")) + 1;
    QCOMPARE(lines.mid(from, lines.indexOf(QStringLiteral("M79")) - from), cut);
}

QTEST_GUILESS_MAIN(TestStripDrillPrograms)
#include "tst_strip_drill_programs.moc"
