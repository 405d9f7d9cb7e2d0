// Whole programs of the machine families, from small plans built as a host
// builds them.
#include "FamilyPrograms.h"
#include "KerfGenX.h"
#include "PlanFixture.h"
#include "TaskWriter.h"

#include <QtTest>

using namespace kerfgenx;

namespace P = QGX_Parameter;

namespace {

// Sets the family field directly, then a full parameter set, so each test starts from the same
// state. With a code ratio of 1 and 2 decimals, a coordinate of 110 prints as X110.00.
void configure(KerfGenX &plugin, int family)
{
    plugin.m_machineType = family;
    plugin.setParameters({{P::CodeRatio, 1.0}, {P::Decimals, 2}, {P::PlateLength, 3000}, {P::PlateWidth, 1500},
                          {P::Thickness, 10}, {P::Material, QStringLiteral("S235")},
                          {P::FilePath, QStringLiteral("/plans/plan1.mpg")}, {P::MachineWidth, 1600},
                          {P::CutSpeed, 2.0}, {P::RapidSpeed, 10.0}, {P::PathMarkSpeed, 3.0}, {P::MarkSpeed, 5.0},
                          {P::ReturnToOrigin, true}});
    // Set after setParameters. Under this limit, the 100 x 100 mm rectangle of buildFixedPlan
    // (0.01 m^2) counts as small and the 1000 x 1000 mm one (1 m^2) as large.
    plugin.smallArea = 0.02;
}

// One part with a marking path, a text and a small contour with a lead-in;
// a loose single-container contour; a second part of the same name with a
// large contour cut with the kerf on the right.
void buildFixedPlan(PlanFixture &plan)
{
    QGX_PartTask *first = plan.part(QStringLiteral("P1"), 2.5);
    // A single ten-millimetre line as the part's marking path.
    first->markPaths << plan.single(plan.container({new Shx_Line({50, 50}, {60, 50})}));
    first->texts << QGX_TextRecord{QStringLiteral("AB"), {100, 100}, 30, 0};
    first->contours << plan.contour(plan.rectangle(200, 200, 300, 300),
                                    plan.container({new Shx_Line({195, 200}, {200, 200})}));
    // A second part under the same name, the case oneNameLinePerPartName checks on its own.
    QGX_PartTask *second = plan.part(QStringLiteral("P1"), 2.5);
    second->contours << plan.contour(plan.rectangle(1000, 1000, 2000, 2000), nullptr, true);
    // The line ends at (550, 500), the arc's point at angle 0 about (500, 500) with radius 50. The
    // arc's end at angle π is (450, 500), the line's start, so the moves close.
    QGX_SingleContourTask *loose = plan.single(
        plan.container({new Shx_Line({450, 500}, {550, 500}), new Shx_Arc({500, 500}, 50, 0, M_PI, false)}));
    // The loose contour sits between the two parts in the top-level list.
    plan.tasks << first << loose << second;
}

QStringList write(KerfGenX &plugin, const QList<QGX_Task *> &tasks)
{
    // TaskWriter collects the program in its lines list, not in a file. familyProgram picks the
    // routine for the family stored in m_machineType.
    TaskWriter writer(plugin);
    familyProgram(plugin.m_machineType)(writer, tasks);
    return writer.lines;
}

// The lines after the last one equal to `marker`.
QStringList after(const QStringList &lines, const QString &marker)
{
    // lastIndexOf gives -1 when the marker is missing, so the +1 turns it into 0 and the whole
    // list comes back.
    return lines.mid(lines.lastIndexOf(marker) + 1);
}

} // namespace

class TestFamilyPrograms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void expectedProgram_data();
    void expectedProgram();
    void plasmaWithoutMarksStartsWithM93();
    void checkPlateTracesTheSheet_data();
    void checkPlateTracesTheSheet();
    void productionTime_data();
    void productionTime();
    void oneNameLinePerPartName();
    void smallContoursUseHoleTechnology_data();
    void smallContoursUseHoleTechnology();
    void toolChangesOnlyWhenTheClassChanges();
    void flameWithOnlyContours();
    void blockNumbersShared_data();
    void blockNumbersShared();
    void textDirectionIsNotScaled_data();
    void textDirectionIsNotScaled();
    void badInputIsSkipped_data();
    void badInputIsSkipped();
};

void TestFamilyPrograms::expectedProgram_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("file");
    // Families 1 and 3 are the ones machineName answers as plasma and flame.
    QTest::newRow("plasma") << 1 << "plasma-plan.mpg";
    QTest::newRow("flame") << 3 << "flame-plan.mpg";
}

void TestFamilyPrograms::expectedProgram()
{
    QFETCH(int, family);
    QFETCH(QString, file);
    KerfGenX plugin;
    configure(plugin, family);
    PlanFixture plan;
    buildFixedPlan(plan);
    // Reports the first line that differs from the approved file, or an empty text when the
    // program matches.
    const QString difference = differenceFromExpected(write(plugin, plan.tasks), file);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestFamilyPrograms::plasmaWithoutMarksStartsWithM93()
{
    KerfGenX plugin;
    configure(plugin, 1);
    PlanFixture plan;
    QGX_PartTask *part = plan.part(QStringLiteral("P"));
    part->contours << plan.contour(plan.rectangle(0, 0, 10, 10));
    plan.tasks << part;
    // Everything after the last G237, the line the sheet trace follows in plasma programs.
    const QStringList body = after(write(plugin, plan.tasks), QStringLiteral("G237"));
    QCOMPARE(body.value(0), QStringLiteral("M93"));
    // With no marks in the plan, the marking tool T44 is never selected.
    QVERIFY(!body.contains(QStringLiteral("T44")));
    QVERIFY(!body.contains(QStringLiteral("T0")) || body.indexOf(QStringLiteral("T0")) > body.indexOf("(PlanFooterCommand)"));
}

// The sheet is traced with traverses before anything else; the tool starts
// at the sheet's lower-left corner, away from the first line's start.
void TestFamilyPrograms::checkPlateTracesTheSheet_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("before"); // the line the trace follows
    QTest::newRow("plasma") << 1 << "G237";
    QTest::newRow("flame") << 3 << "(CARRIAGE:+1AACT+400.00+2ACT+400.00+3ACT+400.00+4ACT+400.00+5ACT)";
}

void TestFamilyPrograms::checkPlateTracesTheSheet()
{
    QFETCH(int, family);
    QFETCH(QString, before);
    KerfGenX plugin;
    configure(plugin, family);
    // Without the return to origin, totalRapidLength holds only the traverses of the trace.
    plugin.returnToOrigin = false;
    plugin.checkPlate = true;
    Shx_Container sheet;
    // A 100 x 50 sheet whose bounds run from (10, 0) to (110, 50). Its first line starts at (110,
    // 0).
    sheet.children << new Shx_Line({110, 0}, {110, 50}) << new Shx_Line({110, 50}, {10, 50})
                   << new Shx_Line({10, 50}, {10, 0}) << new Shx_Line({10, 0}, {110, 0});
    sheet.updateBounds();
    // The geometry is set before the origin, so the origin used is the explicit (0, 0).
    plugin.setGeometry(&sheet);
    plugin.setOrigin({0, 0});
    // An empty task list, so the trace is the only motion in the program.
    const QStringList lines = write(plugin, {});
    // The five traverses that follow the marker line.
    QCOMPARE(lines.mid(lines.indexOf(before) + 1, 5),
             QStringList({"G00 X110.00 Y0.00", "G00 X110.00 Y50.00", "G00 X10.00 Y50.00", "G00 X10.00 Y0.00",
                          "G00 X110.00 Y0.00"}));
    // 100 from the lower-left corner (10, 0) to the first line's start (110, 0), then 50 + 100 +
    // 50 + 100 around the sheet, which gives 400.
    QCOMPARE(plugin.totalRapidLength, 400.0);
    // Detaches the local sheet before it goes out of scope.
    plugin.setGeometry(nullptr);
}

// Lengths in millimetres over speeds in metres per minute: thousandths of
// a minute, then hours, minutes and seconds, with days from one day on.
void TestFamilyPrograms::productionTime_data()
{
    QTest::addColumn<double>("cutSpeed");
    QTest::addColumn<QString>("line");
    // 40 mm cut; the traverses go to (0, 0) and back, 0 mm in all.
    QTest::newRow("no speeds") << 0.0 << "00:00:00";
    // 40 / 0.01 = 4000 thousandths of a minute, which is 4 minutes.
    QTest::newRow("40 mm at 0.01 m/min") << 0.01 << "00:04:00";
    // 40 / (40 / 1439984.5) = 1439984.5 thousandths, about 86399.07 s. That is below the 86400 s
    // of a day, so the time is 23:59:59.
    QTest::newRow("just under a day") << 40.0 / 1439984.5 << "23:59:59";
    // 40 × 65536 = 2621440 thousandths, which is 157286.4 s. That is 1 day, 19 h (68400 s), 41 min
    // (2460 s) and 26.4 s, shown as 1:19:41:26.
    QTest::newRow("one day and more") << 1.0 / 65536 << "1:19:41:26";
}

void TestFamilyPrograms::productionTime()
{
    QFETCH(double, cutSpeed);
    QFETCH(QString, line);
    KerfGenX plugin;
    configure(plugin, 1);
    plugin.returnToOrigin = false;
    plugin.cutSpeed = cutSpeed;
    // Only the cut speed feeds the time. The rectangle starts at the origin, so the traverse adds
    // 0 mm.
    plugin.rapidSpeed = 0.0;
    PlanFixture plan;
    // A bare contour, not inside a part.
    plan.tasks << plan.contour(plan.rectangle(0, 0, 10, 10));
    const QStringList lines = write(plugin, plan.tasks);
    const QString expected = QStringLiteral("#MSG SYN_ACK PLC[\"LOGB=(TotalProductionTime=%1)\"]").arg(line);
    // On failure the message lists every ProductionTime line that was written.
    QVERIFY2(lines.contains(expected), qPrintable(lines.filter(QStringLiteral("ProductionTime")).join('\n')));
}

void TestFamilyPrograms::oneNameLinePerPartName()
{
    KerfGenX plugin;
    configure(plugin, 1);
    PlanFixture plan;
    // Rib is listed first and last, with different weights, and Flange sits between them.
    plan.tasks << plan.part(QStringLiteral("Rib"), 1.25) << plan.part(QStringLiteral("Flange"), 4.0)
               << plan.part(QStringLiteral("Rib"), 9.0);
    const QStringList names = write(plugin, plan.tasks).filter(QStringLiteral("LOGD"));
    // The two Rib parts give one line with 2pcs and the first Rib's weight of 1.25, printed with
    // one decimal as 1.3. The 9.0 is neither added nor used. Flange comes before Rib here even
    // though Rib was added first.
    QCOMPARE(names, QStringList({"#MSG SYN_ACK PLC[\"LOGD=(PartName=Flange=1pcs=4.0KG)\"]",
                                 "#MSG SYN_ACK PLC[\"LOGD=(PartName=Rib=2pcs=1.3KG)\"]"}));
}

// The area limit is in m^2, the contour's area in mm^2: a 100 x 100 mm
// contour (0.01 m^2) is small under a limit of 0.02 and large under 0.005.
void TestFamilyPrograms::smallContoursUseHoleTechnology_data()
{
    QTest::addColumn<double>("smallArea");
    QTest::addColumn<bool>("emptyPath");
    QTest::addColumn<QStringList>("cut");
    // A small contour takes T22 and turns M50 on right after G261. M06 comes before the last 2.4
    // mm, from (97.60, 0) to (100, 0).
    QTest::newRow("small") << 0.02 << false
                           << QStringList{"G00 X100.00 Y0.00", "T22", "G41", "N1 M07", "G261", "M50",
                                          "G01 X100.00 Y100.00", "G01 X0.00 Y100.00", "G01 X0.00 Y0.00",
                                          "G01 X97.60 Y0.00", "M06", "G01 X100.00 Y0.00", "G260", "G40",
                                          "M08", "M51"};
    // A large contour takes T21 and writes M50 only before the last 2.4 mm, with no M06.
    QTest::newRow("large") << 0.005 << false
                           << QStringList{"G00 X100.00 Y0.00", "T21", "G41", "N1 M07", "G261",
                                          "G01 X100.00 Y100.00", "G01 X0.00 Y100.00", "G01 X0.00 Y0.00",
                                          "G01 X97.60 Y0.00", "M50", "G01 X100.00 Y0.00", "G260", "G40",
                                          "M08", "M51"};
    // An empty path encloses no area at all, which is below any limit.
    QTest::newRow("empty path") << 0.02 << true << QStringList{"T22", "G41", "N1 M07", "G40", "M08", "M51"};
}

void TestFamilyPrograms::smallContoursUseHoleTechnology()
{
    QFETCH(double, smallArea);
    QFETCH(bool, emptyPath);
    QFETCH(QStringList, cut);
    KerfGenX plugin;
    configure(plugin, 1);
    plugin.returnToOrigin = false;
    plugin.smallArea = smallArea;
    PlanFixture plan;
    // Ends along +X, so the point 2.4 before the end prints without noise.
    if (emptyPath)
        plan.tasks << plan.contour(plan.container({}));
    else
        plan.tasks << plan.contour(plan.container({new Shx_Line({100, 0}, {100, 100}), new Shx_Line({100, 100}, {0, 100}),
                                                   new Shx_Line({0, 100}, {0, 0}), new Shx_Line({0, 0}, {100, 0})}));
    const QStringList lines = write(plugin, plan.tasks);
    // Only the first cut of the program is compared, counted from after the last M93.
    QCOMPARE(after(lines, QStringLiteral("M93")).mid(0, cut.size()), cut);
}

void TestFamilyPrograms::toolChangesOnlyWhenTheClassChanges()
{
    KerfGenX plugin;
    configure(plugin, 1);
    PlanFixture plan;
    // Two small rectangles, a single line, one 500 x 500 rectangle (0.25 m^2, above 0.02) and one
    // more small rectangle.
    plan.tasks << plan.contour(plan.rectangle(0, 0, 10, 10)) << plan.contour(plan.rectangle(20, 0, 30, 10))
               << plan.single(plan.container({new Shx_Line({40, 0}, {50, 0})}))
               << plan.contour(plan.rectangle(1000, 0, 1500, 500))
               << plan.contour(plan.rectangle(60, 0, 70, 10));
    // Only lines that begin with T2 count: T22 for the small class and T21 for the large one.
    QStringList tools = write(plugin, plan.tasks).filter(QRegularExpression(QStringLiteral("^T2")));
    // The second small rectangle adds no T22, and the single line adds no tool line of its own.
    QCOMPARE(tools, QStringList({"T22", "T21", "T22"}));
}

void TestFamilyPrograms::flameWithOnlyContours()
{
    KerfGenX plugin;
    configure(plugin, 3);
    plugin.returnToOrigin = false;
    PlanFixture plan;
    // kerfRight makes the rectangle's kerf line G42.
    plan.tasks << plan.contour(plan.rectangle(0, 0, 10, 10), nullptr, true)
               << plan.single(plan.container({new Shx_Line({20, 0}, {30, 0})}));
    const QStringList lines = after(write(plugin, plan.tasks),
                                    QStringLiteral("(CARRIAGE:+1AACT+400.00+2ACT+400.00+3ACT+400.00+4ACT+400.00+5ACT)"));
    // No traverse comes before the rectangle, which starts at the origin. The single line gets a
    // G00 to (20, 0) but no kerf lines, and N1 and N2 count the two cut starts.
    QCOMPARE(lines, QStringList({"M93", "M64", "T11", "M65",
                                 "G42", "M41", "N1 M07 H3", "G261", "G01 X10.00 Y0.00", "G01 X10.00 Y10.00",
                                 "G01 X0.00 Y10.00", "G01 X0.00 Y0.00", "G260", "M08 H3", "M40", "G40",
                                 "G00 X20.00 Y0.00", "M41", "N2 M07 H3", "G261", "G01 X30.00 Y0.00", "G260",
                                 "M08 H3", "M40",
                                 "(PlanFooterCommand)", "M64", "T0", "M65", "#CS OFF", "M30"}));
}

// Marking blocks and cut starts share one block counter; a marking path
// with nothing in it still takes its block, so the numbers after it are
// those of the same plan with a drawn path.
void TestFamilyPrograms::blockNumbersShared_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("emptyMarkPath");
    QTest::addColumn<QStringList>("blocks");
    // 3.0 m/min for the marking path is written as F3000 mm/min, and 5.0 for the text as F5000.
    // The cut starts continue the same count with N3 and N4.
    QTest::newRow("flame") << 3 << false
                           << QStringList{"N1 M94 F3000", "N2 M94 F5000", "N3 M07 H3", "N4 M07 H3"};
    QTest::newRow("flame, empty marking path") << 3 << true
                                               << QStringList{"N1 M94 F3000", "N2 M94 F3000", "N3 M94 F5000",
                                                              "N4 M07 H3", "N5 M07 H3"};
    QTest::newRow("plasma, empty marking path") << 1 << true
                                                << QStringList{"N1 M94 F3000", "N2 M94 F3000", "N3 M94 F5000",
                                                               "N4 M07", "N5 M07"};
}

void TestFamilyPrograms::blockNumbersShared()
{
    QFETCH(int, family);
    QFETCH(bool, emptyMarkPath);
    QFETCH(QStringList, blocks);
    KerfGenX plugin;
    configure(plugin, family);
    PlanFixture plan;
    QGX_PartTask *part = plan.part(QStringLiteral("P"));
    if (emptyMarkPath)
        part->markPaths << plan.single(plan.container({}));
    part->markPaths << plan.single(plan.container({new Shx_Line({5, 5}, {6, 5})}));
    part->texts << QGX_TextRecord{QStringLiteral("X"), {7, 7}, 22, 0};
    part->contours << plan.contour(plan.rectangle(0, 0, 10, 10));
    plan.tasks << part << plan.contour(plan.rectangle(20, 0, 30, 10));
    const QStringList lines = write(plugin, plan.tasks);
    // Every line that starts with N and a digit, in program order.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^N\\d"))), blocks);
    if (emptyMarkPath) {
        const int first = lines.indexOf(QStringLiteral("N1 M94 F3000"));
        // The empty path writes its block line, then M09 and M10 and no moves. Next comes the
        // traverse to (5, 5), where the drawn path starts.
        QCOMPARE(lines.mid(first, 4), QStringList({"N1 M94 F3000", "M09", "M10", "G00 X5.00 Y5.00"}));
    }
}

// The marking direction is an angle: the code ratio scales the coordinates
// of the traverse but not the direction after it. A 30 mm text at angle 0
// is marked at 297 + 90 = 387, that is 27 degrees.
void TestFamilyPrograms::textDirectionIsNotScaled_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("traverse");
    // 297 + 90 = 387, and 387 - 360 = 27 degrees.
    QTest::newRow("plasma, ratio 1") << 1 << 1.0 << "G00 X100.00 Y100.00 C=27.00";
    // The text position (100, 100) times 10 gives X1000.00 Y1000.00, while C stays at 27.00.
    QTest::newRow("plasma, ratio 10") << 1 << 10.0 << "G00 X1000.00 Y1000.00 C=27.00";
    QTest::newRow("flame, ratio 10") << 3 << 10.0 << "G00 X1000.00 Y1000.00 C=27.00";
}

void TestFamilyPrograms::textDirectionIsNotScaled()
{
    QFETCH(int, family);
    QFETCH(double, ratio);
    QFETCH(QString, traverse);
    KerfGenX plugin;
    configure(plugin, family);
    // Overrides the ratio of 1 that configure set.
    plugin.setParameter(P::CodeRatio, ratio);
    PlanFixture plan;
    QGX_PartTask *part = plan.part(QStringLiteral("P"));
    part->texts << QGX_TextRecord{QStringLiteral("AB"), {100, 100}, 30, 0};
    plan.tasks << part;
    // Exactly one line carries a direction, the traverse to the text.
    QCOMPARE(write(plugin, plan.tasks).filter(QStringLiteral(" C=")), QStringList{traverse});
}

// Null tasks, tasks of kinds a family does not cut, missing and empty
// sections and empty texts are passed over.
void TestFamilyPrograms::badInputIsSkipped_data()
{
    QTest::addColumn<int>("family");
    QTest::newRow("plasma") << 1;
    QTest::newRow("flame") << 3;
}

void TestFamilyPrograms::badInputIsSkipped()
{
    QFETCH(int, family);
    KerfGenX plugin;
    configure(plugin, family);
    plugin.returnToOrigin = false;
    PlanFixture plan;
    QGX_PartTask *part = plan.part(QStringLiteral("P"));
    // Each entry is null, has no container, has an empty one, or is a strip or hole task.
    part->contours << nullptr << plan.contour(nullptr) << plan.single(nullptr) << plan.single(plan.container({}))
                   << plan.strip({0, 0}, {10, 0}, 4) << plan.hole({5, 5}, 10, 1);
    part->markPaths << nullptr << plan.single(nullptr) << plan.single(plan.container({}));
    part->texts << QGX_TextRecord{QString(), {1, 1}, 30, 0};
    // A null task, the part, a contour with no path, a strip and a separating cut.
    plan.tasks << nullptr << part << plan.contour(nullptr) << plan.strip({0, 0}, {1, 1}, 5)
               << plan.separatingCut(plan.container({new Shx_Line({0, 0}, {1, 0})}));
    const QStringList lines = write(plugin, plan.tasks);
    // No G00 to G03 motion line is written at all.
    QVERIFY(lines.filter(QRegularExpression(QStringLiteral("^G0[0-3] "))).isEmpty());
    QCOMPARE(plugin.pierceCount, 0);
    QCOMPARE(plugin.totalCutLength, 0.0);
    // The program is still closed with M30.
    QCOMPARE(lines.last(), QStringLiteral("M30"));
}

QTEST_GUILESS_MAIN(TestFamilyPrograms)
#include "tst_family_programs.moc"
