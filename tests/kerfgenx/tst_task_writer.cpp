// The writer core every machine family shares: line list, number text,
// move lines, totals and pierce counting, splitting, text geometry.
#include "Geometry.h"
#include "KerfGenX.h"
#include "MachineAxes.h"
#include "QGX_Task.h"
#include "TaskWriter.h"
#include "TextMarkGeometry.h"

#include <QtTest>

#include <memory>

using namespace kerfgenx;

// Qt Test runs each private slot as a test; a slot ending in _data fills the rows that QFETCH
// reads in the slot of the same name, which then runs once per row.
class TestTaskWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emitSplitsLinesAndTallies();
    void emitAppendJoinsLastLine();
    void tallyStopsAtLargestInt();
    void printfRoundsLikeQt();
    void shortMovesAreDropped_data();
    void shortMovesAreDropped();
    void familyMappings_data();
    void familyMappings();
    void readerUndoesTheMapping_data();
    void readerUndoesTheMapping();
    void pierces_data();
    void pierces();
    void totalsByKind();
    void positionCarriedAsPrinted_data();
    void positionCarriedAsPrinted();
    void startPosition_data();
    void startPosition();
    void lineJoinedToTool();
    void circleIsCutAsTwoHalves_data();
    void circleIsCutAsTwoHalves();
    void splitNearEnd_data();
    void splitNearEnd();
    void textGeometry_data();
    void textGeometry();
};

// Each emit splits its text on newlines and drops empty pieces. It adds to lineTally the number of
// lines held after the call, not the number it added: 1 after "G90", then 3 once M08 and G40 are
// in, then 4 after "5%".
void TestTaskWriter::emitSplitsLinesAndTallies()
{
    KerfGenX plugin;
    TaskWriter writer(plugin);
    writer.emit("G90");
    QCOMPARE(plugin.lineTally, 1);
    writer.emit("M08\n\nG40\n");
    QCOMPARE(writer.lines, QStringList({"G90", "M08", "G40"}));
    QCOMPARE(plugin.lineTally, 1 + 3);
    writer.emit("%d%%", 5);
    QCOMPARE(writer.lines.last(), QStringLiteral("5%"));
    QCOMPARE(plugin.lineTally, 1 + 3 + 4);
}

// When the list is empty, emitAppend starts a line; otherwise it extends the last one. Either way
// the tally rises by the list size: 1, 2, then 2 again, because the append adds no line.
void TestTaskWriter::emitAppendJoinsLastLine()
{
    KerfGenX plugin;
    TaskWriter writer(plugin);
    writer.emitAppend(" C=%s", "90.00"); // no line yet: becomes one
    writer.emit("G00 X1.00 Y2.00");
    writer.emitAppend(" C=%s", "45.00");
    QCOMPARE(writer.lines, QStringList({" C=90.00", "G00 X1.00 Y2.00 C=45.00"}));
    QCOMPARE(plugin.lineTally, 1 + 2 + 2);
}

// 70 000 lines make a tally of about 2.45e9, beyond an int.
void TestTaskWriter::tallyStopsAtLargestInt()
{
    KerfGenX plugin;
    TaskWriter writer(plugin);
    for (int i = 0; i < 70000; ++i)
        writer.emit("M08");
    // By that rule the tally is 1 + 2 + ... + 70000 = 2 450 035 000, and it must stop at INT_MAX
    // rather than wrap negative.
    QCOMPARE(plugin.lineTally, INT_MAX);
}

// The formatter is Qt's, whose %f rounds an exact tie away from zero where
// the C library rounds it to even.
void TestTaskWriter::printfRoundsLikeQt()
{
    KerfGenX plugin;
    TaskWriter writer(plugin);
    // Each value is an exact binary tie: 3.25 goes to 3.3, 0.125 to 0.13 and 2.5 to 3.
    writer.emit("%.1f %.2f %.0f", 3.25, 0.125, 2.5);
    QCOMPARE(writer.lines.last(), QStringLiteral("3.3 0.13 3"));
    char c[32];
    // The C library check pins down that the two formatters really differ here, so the expected
    // text above depends on Qt's rounding.
    std::snprintf(c, sizeof c, "%.1f", 3.25);
    QCOMPARE(QByteArray(c), QByteArray("3.2"));
}

void TestTaskWriter::shortMovesAreDropped_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("length");
    QTest::addColumn<QString>("line"); // empty: dropped
    // With 0 decimals even a 0.01 move is kept, and coordinates still print with two places.
    QTest::newRow("0 decimals keep a tiny move") << 0 << 0.01 << "G01 X12.00 Y0.00";
    // At 3 decimals the drop threshold lies between 0.29 and 0.3.
    QTest::newRow("3 decimals drop 0.29") << 3 << 0.29 << QString();
    QTest::newRow("3 decimals keep 0.3") << 3 << 0.3 << "G01 X12.000 Y0.000";
}

void TestTaskWriter::shortMovesAreDropped()
{
    QFETCH(int, decimals);
    QFETCH(double, length);
    QFETCH(QString, line);
    KerfGenX plugin;
    plugin.m_machineType = 1;
    plugin.decimals = decimals;
    TaskWriter writer(plugin);
    // The tool stands length short of the line's end, and the line's start is joined to the tool,
    // so the move is exactly length long.
    writer.current = {12.0 - length, 0};
    Shx_Line cut({0, 0}, {12, 0});
    writer.move(&cut, MoveKind::Cut);
    // value(0) gives an empty string when nothing was written, which is how a dropped move matches
    // the empty column.
    QCOMPARE(writer.lines.value(0), line);
    QCOMPARE(plugin.pierceCount, line.isEmpty() ? 0 : 1);
    // A dropped move leaves the tool where it was; a kept one puts it on the line's end.
    QCOMPARE(writer.current.x, line.isEmpty() ? 12.0 - length : 12.0);
}

// Targets are relative to the origin; family 2 turns them against the
// machine axes, family 4 mirrors them; arc centre offsets follow.
void TestTaskWriter::familyMappings_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("lineMove");
    QTest::addColumn<QString>("arcMove");
    // The line's start is joined to the tool at (100, 110); its end (130, 110) is (30, 10) from
    // the origin. The arc is shifted by (122, 104) so it starts on the tool and ends at (128,
    // 112), which is (28, 12) from the origin. Its I/J is centre minus start, (-8, -6); family 2
    // turns this to (6, -8) and family 4 negates it.
    QTest::newRow("family 1") << 1 << "G01 X30.00 Y10.00" << "G03 X28.00 Y12.00 I-8.00 J-6.00";
    QTest::newRow("family 2") << 2 << "G01 X1490.00 Y1055.00" << "G03 X1488.00 Y1053.00 I6.00 J-8.00";
    QTest::newRow("family 3") << 3 << "G01 X30.00 Y10.00" << "G03 X28.00 Y12.00 I-8.00 J-6.00";
    QTest::newRow("family 4") << 4 << "G01 X-30.00 Y-10.00" << "G03 X-28.00 Y-12.00 I8.00 J6.00";
    // Family 0 writes nothing, so value() gives empty strings for both lines.
    QTest::newRow("no family") << 0 << QString() << QString();
}

void TestTaskWriter::familyMappings()
{
    QFETCH(int, family);
    QFETCH(QString, lineMove);
    QFETCH(QString, arcMove);
    KerfGenX plugin;
    plugin.m_machineType = family;
    plugin.decimals = 2;
    plugin.machineWidth = 1500;
    plugin.origin = {100, 100};
    TaskWriter writer(plugin);
    writer.current = {100, 110};
    Shx_Line line({0, 0}, {130, 110});
    writer.move(&line, MoveKind::Cut);
    // Counter-clockwise from (8, 6) to (6, 8) round the origin, moved on to
    // the tool at (130, 110).
    Shx_Arc arc({0, 0}, 10, std::atan2(6.0, 8.0), std::atan2(8.0, 6.0), false);
    writer.move(&arc, MoveKind::Cut);
    QCOMPARE(writer.lines.value(0), lineMove);
    QCOMPARE(writer.lines.value(1), arcMove);
    // The position is kept in drawing coordinates whatever the family prints.
    QVERIFY(qAbs(writer.current.x - 128) < 1e-9 && qAbs(writer.current.y - 112) < 1e-9);
}

void TestTaskWriter::readerUndoesTheMapping_data()
{
    QTest::addColumn<int>("family");
    for (int family = 0; family <= 5; ++family)
        QTest::addRow("family %d", family) << family;
}

// What the writer prints, the reader must read back to the drawing's point.
void TestTaskWriter::readerUndoesTheMapping()
{
    QFETCH(int, family);
    const Axes axes = machineAxes(family);
    const Shx_Point point(30, 10);
    const Shx_Point back = fromMachineAxes(axes, toMachineAxes(axes, point, 1500), 1500);
    // The comparison is exact: with these values, mapping there and back must lose nothing, not
    // merely come close.
    QCOMPARE(back.x, point.x);
    QCOMPARE(back.y, point.y);
    const Shx_Point offset(-8, -6);
    const Shx_Point offsetBack = offsetFromMachineAxes(axes, offsetToMachineAxes(axes, offset));
    QCOMPARE(offsetBack.x, offset.x);
    QCOMPARE(offsetBack.y, offset.y);
}

void TestTaskWriter::pierces_data()
{
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<int>("pierces");
    // In the totals test, kind 1 adds to rapid length, kinds 2 and 3 to cut length and kind 4 to
    // mark length. A pierce is counted where a kind-2 move opens the program or follows a move of
    // another kind; kind 3 never pierces.
    QTest::newRow("two cuts in a row") << QList<int>{2, 2} << 1;
    QTest::newRow("cut after traverse") << QList<int>{2, 1, 2} << 2;
    QTest::newRow("cut after path mark") << QList<int>{3, 2, 3, 2} << 2;
    QTest::newRow("marks alone") << QList<int>{3, 4, 3} << 0;
}

void TestTaskWriter::pierces()
{
    QFETCH(QList<int>, kinds);
    QFETCH(int, pierces);
    KerfGenX plugin;
    plugin.m_machineType = 1;
    TaskWriter writer(plugin);
    double x = 0;
    for (int kind : kinds) {
        // Each line starts at the tool, so every move here is 10 long and runs to the right.
        x += 10;
        Shx_Line line({0, 0}, {x, 0});
        writer.move(&line, kind);
    }
    QCOMPARE(plugin.pierceCount, pierces);
}

void TestTaskWriter::totalsByKind()
{
    KerfGenX plugin;
    plugin.m_machineType = 3;
    TaskWriter writer(plugin);
    // Because each line starts at the tool, the step in x is the move's length: 10, 20, 40 and 80
    // for kinds 1 to 4.
    const double lengths[] = {0, 10, 20, 40, 80}; // index = kind
    double x = 0;
    for (int kind = 1; kind <= 4; ++kind) {
        x += lengths[kind];
        Shx_Line line({0, 0}, {x, 0});
        writer.move(&line, kind);
    }
    // A null entity and kind 0 each add no length and no line, which the count of 4 lines checks.
    writer.move(nullptr, 2);
    Shx_Line ignored({0, 0}, {1000, 0});
    writer.move(&ignored, 0);
    QCOMPARE(plugin.totalRapidLength, 10.0);
    QCOMPARE(plugin.totalCutLength, 20.0 + 40.0);
    QCOMPARE(plugin.totalMarkLength, 80.0);
    QCOMPARE(writer.lines.size(), 4);
    QCOMPARE(writer.lines.first(), QStringLiteral("G00 X10.00 Y0.00"));
}

// The tool stands where the text says, so an incremental program does not
// drift: with a code ratio of 10 and no decimals 1.26 prints as 13. On a
// rounding tie (x.0625 to three places) the position follows the printed
// machine number, so a full turn ends exactly where it starts: on the turned
// axes of family 2, 2000 - 10.0625 rounds down in the drawing's terms.
void TestTaskWriter::positionCarriedAsPrinted_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("traverse");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("turn");
    QTest::newRow("family 1") << 1 << "G00 X13.00 Y0.00" << "G01 X100.063 Y10.063"
                              << "G02 X100.063 Y10.063 I-16.750 J0.000";
    QTest::newRow("family 2") << 2 << "G00 X20000.00 Y10263.00" << "G01 X1989.938 Y1125.063"
                              << "G02 X1989.938 Y1125.063 I0.000 J-16.750";
    QTest::newRow("family 3") << 3 << "G00 X13.00 Y0.00" << "G01 X100.063 Y10.063"
                              << "G02 X100.063 Y10.063 I-16.750 J0.000";
    QTest::newRow("family 4") << 4 << "G00 X-13.00 Y0.00" << "G01 X-100.063 Y-10.063"
                              << "G02 X-100.063 Y-10.063 I16.750 J0.000";
}

void TestTaskWriter::positionCarriedAsPrinted()
{
    QFETCH(int, family);
    QFETCH(QString, traverse);
    QFETCH(QString, line);
    QFETCH(QString, turn);
    KerfGenX plugin;
    plugin.m_machineType = family;
    plugin.machineWidth = 2000;
    plugin.codeRatio = 10;
    plugin.origin = {5, 5};
    TaskWriter writer(plugin);
    // Measured from the origin the target is 1.26. Times the code ratio 10 that is 12.6, printed
    // as 13, so the tool is put at 5 + 13 / 10 = 6.3, not 6.26.
    writer.moveTo({6.26, 5});
    QCOMPARE(writer.lines.first(), traverse);
    QVERIFY(qAbs(writer.current.x - 6.3) < 1e-12);
    QCOMPARE(writer.current.y, 5.0);

    // The same writer is reused, with its settings, position and lines reset.
    plugin.codeRatio = 1;
    plugin.decimals = 3;
    plugin.origin = {0, 0};
    writer.lines.clear();
    writer.current = {0, 0};
    // 100.0625 and 10.0625 are ties at three places. Qt prints 100.063 and 10.063, and the tool
    // takes those values.
    Shx_Line cut({0, 0}, {100.0625, 10.0625});
    writer.move(&cut, MoveKind::Cut);
    Shx_Arc fullTurn({0, 0}, 16.75, 0, 0, true);
    writer.move(&fullTurn, MoveKind::Cut);
    // The full turn starts at the printed point with its centre 16.75 away, so its end must print
    // as the same text the line ended on.
    QCOMPARE(writer.lines, QStringList({line, turn}));
}

// The program starts at the sheet's lower-left corner; without a sheet, or
// with an empty one (whose bounds are still far out), at the zero.
void TestTaskWriter::startPosition_data()
{
    QTest::addColumn<int>("sheetLines");
    QTest::addColumn<double>("rapid");
    QTest::newRow("sheet") << 1 << 10.0;
    QTest::newRow("no sheet") << -1 << 20.0;
    QTest::newRow("empty sheet") << 0 << 20.0;
}

void TestTaskWriter::startPosition()
{
    QFETCH(int, sheetLines);
    QFETCH(double, rapid);
    KerfGenX plugin;
    plugin.m_machineType = 1;
    Shx_Container sheet;
    // Only the row with a positive count puts a line in the sheet; row 0 passes an empty sheet and
    // row -1 passes none.
    if (sheetLines > 0)
        sheet.children << new Shx_Line({10, 0}, {110, 0});
    sheet.updateBounds();
    plugin.setGeometry(sheetLines >= 0 ? &sheet : nullptr);
    plugin.setOrigin({0, 0});
    TaskWriter writer(plugin);
    writer.moveTo({20, 0});
    // With the sheet the tool starts at its corner (10, 0), so the rapid to (20, 0) is 10; from
    // the zero it is 20.
    QCOMPARE(plugin.totalRapidLength, rapid);
    // Clears the plugin's pointer to sheet, a local that is destroyed when the test returns.
    plugin.setGeometry(nullptr);
}

void TestTaskWriter::lineJoinedToTool()
{
    KerfGenX plugin;
    plugin.m_machineType = 1;
    TaskWriter writer(plugin);
    writer.current = {1, 1};
    Shx_Line line({0, 0}, {10, 0});
    // Moving a line rewrites the entity itself: its start becomes the tool position.
    writer.move(&line, MoveKind::Cut);
    QCOMPARE(line.start.x, 1.0);
    QCOMPARE(line.start.y, 1.0);
    Shx_Arc arc({0, 0}, 5, 0, M_PI, true); // from (5, 0) clockwise under the centre
    // After the line the tool is at (10, 0). The arc's start (5, 0) is moved there, which shifts
    // its centre to (5, 0) and its end at angle π to (0, 0), giving I/J of (-5, 0).
    writer.move(&arc, MoveKind::Cut);
    QCOMPARE(arc.center.x, 5.0);
    QCOMPARE(arc.center.y, 0.0);
    QCOMPARE(writer.lines.last(), QStringLiteral("G02 X0.00 Y0.00 I-5.00 J0.00"));
}

// A hole handed over as a circle is cut, not skipped: two counter-clockwise
// halves from the point facing the tool, the circle moved onto the tool,
// its whole length and one pierce counted.
void TestTaskWriter::circleIsCutAsTwoHalves_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("pierces");
    QTest::newRow("cut") << int(MoveKind::Cut) << 1;
    QTest::newRow("marking path") << int(MoveKind::PathMark) << 0;
}

void TestTaskWriter::circleIsCutAsTwoHalves()
{
    QFETCH(int, kind);
    QFETCH(int, pierces);
    KerfGenX plugin;
    plugin.m_machineType = 1;
    TaskWriter writer(plugin);
    writer.current = {50, 10};
    Shx_Circle circle({10, 10}, 5);
    // The tool at (50, 10) lies right of the centre, so the circle is shifted until its rightmost
    // point is on the tool. That gives centre (45, 10) and halves ending at (40, 10) and back at
    // (50, 10).
    writer.move(&circle, kind);
    QCOMPARE(writer.lines, QStringList({"G03 X40.00 Y10.00 I-5.00 J0.00", "G03 X50.00 Y10.00 I5.00 J0.00"}));
    QCOMPARE(circle.center.x, 45.0);
    QCOMPARE(circle.center.y, 10.0);
    // 2π times 5 is 10π. A path-mark circle adds the same length to the cut total but no pierce.
    QVERIFY(qAbs(plugin.totalCutLength - 10 * M_PI) < 1e-9);
    QCOMPARE(plugin.pierceCount, pierces);
    QCOMPARE(writer.current.x, 50.0);
}

void TestTaskWriter::splitNearEnd_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<bool>("fromStart");
    QTest::addColumn<bool>("splits");
    QTest::addColumn<double>("firstLength");
    // The cut point lies 2.4 from the end, or from the start when fromStart is set, so the first
    // piece is 10 - 2.4 = 7.6 or 2.4.
    QTest::newRow("line 2.4 before the end") << 10.0 << false << true << 7.6;
    QTest::newRow("line 2.4 after the start") << 10.0 << true << true << 2.4;
    // The boundary case: 2.9 splits and leaves a first piece of 2.9 - 2.4 = 0.5, while 2.89 is
    // refused.
    QTest::newRow("line just long enough") << 2.9 << false << true << 0.5;
    QTest::newRow("line too short") << 2.89 << false << false << 0.0;
}

void TestTaskWriter::splitNearEnd()
{
    QFETCH(double, length);
    QFETCH(bool, fromStart);
    QFETCH(bool, splits);
    QFETCH(double, firstLength);
    Shx_Line line({1, 1}, {1 + length, 1});
    Shx_Entity *first = nullptr;
    Shx_Entity *second = nullptr;
    QCOMPARE(TaskWriter::splitNearEnd(&line, 2.4, fromStart, first, second), splits);
    // The caller owns both pieces; unique_ptr deletes them on every return, including the early
    // one when a QVERIFY fails.
    std::unique_ptr<Shx_Entity> a(first), b(second);
    if (!splits) {
        QVERIFY(!first && !second);
        return;
    }
    QVERIFY(qAbs(first->length() - firstLength) < 1e-9);
    QVERIFY(qAbs(first->length() + second->length() - length) < 1e-9);
    // The pieces must join end to start, the second must end where the original did, and the
    // lengths checked above must add up to the whole.
    QVERIFY(first->endPoint().distanceTo(second->startPoint()) < 1e-9);
    QVERIFY(second->endPoint().distanceTo(line.end) < 1e-9);
}

void TestTaskWriter::textGeometry_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("direction");
    QTest::addColumn<double>("length");
    // Each row gives direction and length as a sum. The added 90, 180 or -90 follows the text's
    // angle (flat, upright, turned back), and values are brought into 0 to 360.
    QTest::newRow("67 flat") << 67.0 << 0.0 << "AB" << 90.0 << 2.0 * 33 + 65;
    QTest::newRow("60 upright") << 60.0 << M_PI / 2 << "A" << 333.0 + 180 - 360 << 26.0 + 79;
    QTest::newRow("45") << 45.0 << 0.0 << "ABC" << 312.0 + 90 - 360 << 3.0 * 21 + 93;
    // 30.00005 still takes the entry for 30, so heights are matched within a tolerance.
    QTest::newRow("30 within tolerance") << 30.00005 << 0.0 << "AB" << 297.0 + 90 - 360 << 2.0 * 16 + 95;
    QTest::newRow("22 turned back") << 22.0 << -M_PI << "A" << 279.0 - 90 << 13.0 + 97;
    // Heights 33.5 and 80 follow other rules; these rows give their results directly.
    QTest::newRow("other height") << 33.5 << 0.0 << "AB" << 300.0 + 90 - 360 << 2.0 * 33;
    QTest::newRow("other above 67") << 80.0 << 0.0 << "A" << 90.0 << 80.0;
}

void TestTaskWriter::textGeometry()
{
    QFETCH(double, height);
    QFETCH(double, angle);
    QFETCH(QString, text);
    QFETCH(double, direction);
    QFETCH(double, length);
    QGX_TextRecord record;
    record.text = text;
    record.height = height;
    record.angle = angle;
    // The failure message prints the computed direction, so a failing row shows the actual value.
    QVERIFY2(qAbs(textMarkDirection(record) - direction) < 1e-9, qPrintable(QString::number(textMarkDirection(record))));
    QCOMPARE(textMarkLength(record), length);
}

QTEST_GUILESS_MAIN(TestTaskWriter)
#include "tst_task_writer.moc"
