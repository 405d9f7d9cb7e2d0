// The marking pass in each move style, its opening and closing blocks, the
// refusal for machines that cannot mark, and strokes that do not connect.
#include "WriterFixture.h"

#include "UserMessage.h"

#include <QRegularExpression>
#include <QtTest>

using namespace common;
using namespace kerfgen;

class MarkingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void markingTexts_data();
    void markingTexts();
    void separateStrokesGetTheirOwnTraverse_data();
    void separateStrokesGetTheirOwnTraverse();
    void circleMarkIsOneTurn();
    void refusedOncePerProgram();
};

namespace {

// One marking pass: beginMarking, each record in turn, then endMarking back to plugin.origin. When
// end is given, it receives the writer's position afterwards.
QByteArray markingPass(KerfGen &plugin, const Sketch &marks, Shx_Point *end = nullptr)
{
    return writtenBy(plugin, [&](ProgramWriter &w) {
        w.beginMarking();
        for (ContourRecord *record : marks.records())
            w.writeMarking(record);
        w.endMarking(plugin.origin);
        if (end)
            *end = w.current;
    });
}

} // namespace

void MarkingTest::markingTexts_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QByteArray>("expected");

    const QString twoLines = QStringLiteral("L 10 0 20 0; L 20 0 20 10");
    // At ratio 10 the traverse to (10, 0) prints +100+0. Both strokes print between 110 and 111,
    // and the way home from (20, 10) is -200-100.
    QTest::newRow("ESSI, two lines") << 2 << 0 << 10.0 << twoLines
        << QByteArray("114\n5\n+100+0\n6\n110\n+100+0\n+0+100\n111\n5\n-200-100\n111\n12\n5\n");
    // Dialect 3 frames the pass with ZPMCHF and ZPMCESSI lines and puts 7 and 8 around the
    // strokes.
    QTest::newRow("ESSI second tool") << 3 << 0 << 10.0 << twoLines
        << QByteArray("3\nZPMCHF\n4\n5\n+100+0\n6\n7\n+100+0\n+0+100\n8\n5\n-200-100\n8\n3\nZPMCESSI\n4\n5\n");
    // Starts at -pi ("-0") so that the float rest of sin(pi) does not print "-0".
    QTest::newRow("EIA spaced, clockwise arc") << 1 << 3 << 1.0 << "A 0 -0 10 10 10 0 cw"
        << QByteArray("M11\nG02 X10.000 Y10.000 I10.000 J0.000\nM10\nG00 X-10.000 Y-10.000\nM10\nM12\n");
    // The 0.4 step prints as X0, so the way home has no printed length, and neither its G00 nor
    // its second M10 appears.
    QTest::newRow("EIA spaced, rounded stroke") << 1 << 0 << 1.0 << "L 0 0 0.4 0"
                                                << QByteArray("M11\nG01 X0 Y0\nM10\nM12\n");
    // The strokes meet in the drawing; the rounding residue at the joint
    // (more than a printed unit) must not put a traverse between them.
    QTest::newRow("EIA spaced, connected strokes") << 1 << 0 << 1.0 << "L 0.5 0.5 10 0.5; L 10 0.5 10 5"
        << QByteArray("M11\nG00 X1 Y1\nM09\nG01 X10 Y0\nG01 X0 Y5\nM10\nG00 X-11 Y-6\nM10\nM12\n");
    // F4000 comes before the pass and F1000 after it, and every line is numbered from N2.
    QTest::newRow("numbered FAGOR") << 47 << 0 << 1.0 << "L 10 0 20 0"
        << QByteArray("N2F4000\nN3M33\nN4G00X10Y0\nN5M31\nN6G01X10Y0\nN7M32\nN8G00X-20Y0\n"
                      "N9M32\nN10M34\nN11M00\nN12F1000\n");
    // Every number is absolute and ends in a point, so the way home reads X0.; a stroke that
    // starts at zero needs no traverse.
    QTest::newRow("compact, point forced") << 58 << 0 << 1.0 << "L 0 0 100 0"
                                           << QByteArray("G01X100.Y0.\nM13\nG00X0.Y0.\nM13\n");
    // A G38 line at X100.00 Y100.00 and F12000 open the pass, and F2250 closes it. Coordinates are
    // signed steps.
    QTest::newRow("four-digit numbered") << 59 << 0 << 1.0 << "L 10 0 20 0"
        << QByteArray("N0002 G38 X100.00 Y100.00\nN0003 F12000\nN0004 M79\nN0005 G00 X+10 Y+0\n"
                      "N0006 T02\nN0007 M77\nN0008 G01 X+10 Y+0\nN0009 M79\nN0010 G00 X-20 Y+0\n"
                      "N0011 M79\nN0012 F2250\n");
    QTest::newRow("compact") << 63 << 0 << 1.0 << "L 10 0 20 0"
        << QByteArray("F24000\nM11\nG00X10Y0\nM09\nG01X10Y0\nM10\nG00X-20Y0\nM10\nM12\n");
    // Breaks lead the lines, M04 and M05 ride on the strokes and on the way home, and the text
    // ends without a break.
    QTest::newRow("line-leading break") << 65 << 0 << 1.0 << "L 10 0 20 0; L 20 0 30 0"
        << QByteArray("\nN1G0X10Y0\nN2G10S2\nN3G1X20Y0M04\nN4G1X30Y0M05\nN5G0X0Y0M05\n");
    QTest::newRow("absolute, point forced") << 66 << 0 << 1.0 << "L 10 0 20 0"
        << QByteArray("G90G00X10.Y0.\nM#502\nM80M198\nM120\nG01X20.Y0.\nM121\nM199\nG01G40\nG90G00X0.Y0.\n"
                      "M121\nM199\nG01G40\nG90\n");
    // Lines take odd numbers; Q990054 opens the pass and Q990039 closes it.
    QTest::newRow("odd-numbered laser") << 70 << 0 << 1.0 << "L 10 0 20 0"
        << QByteArray("N1 Q990054\nN3 G00 X10 Y0\nN5 Q=P40 (LASER ON)\nN7 G01 X20 Y0\nN9 Q=P41 (LASER OFF)\n"
                      "N11 G00 X0 Y0\nN13 Q=P41 (LASER OFF)\nN15 Q990039\n");
    // Dialect 9 cannot mark, so only M11 is written; the refusal goes to the silent sink.
    QTest::newRow("cannot mark, blocks still written") << 9 << 0 << 1.0 << "L 10 0 20 0" << QByteArray("M11\n");
}

void MarkingTest::markingTexts()
{
    QFETCH(int, dialect);
    QFETCH(int, decimals);
    QFETCH(double, ratio);
    QFETCH(QString, marks);
    QFETCH(QByteArray, expected);

    // This sink drops every message, so the refusal for dialect 9 shows nothing. The last line
    // clears it again.
    UserMessage::setSink([](UserMessage::Icon, const QString &, const QString &) {});
    KerfGen plugin;
    plugin.setMachineType(dialect);
    plugin.decimals = unsigned(decimals);
    plugin.codeRatio = ratio;
    QCOMPARE(markingPass(plugin, Sketch(marks)), expected);
    UserMessage::setSink({});
}

void MarkingTest::separateStrokesGetTheirOwnTraverse_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QByteArray>("expected");
    // A cross: the second stroke starts away from where the first ended.
    QTest::newRow("incremental") << 1
        << QByteArray("M11\nG00 X0 Y5\nM09\nG01 X10 Y0\nM10\nG00 X-5 Y-5\nM09\nG01 X0 Y10\n"
                      "M10\nG00 X-5 Y-10\nM10\nM12\n");
    QTest::newRow("absolute") << 70
        << QByteArray("N1 Q990054\nN3 G00 X0 Y5\nN5 Q=P40 (LASER ON)\nN7 G01 X10 Y5\nN9 Q=P41 (LASER OFF)\n"
                      "N11 G00 X5 Y0\nN13 Q=P40 (LASER ON)\nN15 G01 X5 Y10\nN17 Q=P41 (LASER OFF)\n"
                      "N19 G00 X0 Y0\nN21 Q=P41 (LASER OFF)\nN23 Q990039\n");
}

void MarkingTest::separateStrokesGetTheirOwnTraverse()
{
    QFETCH(int, dialect);
    QFETCH(QByteArray, expected);
    KerfGen plugin;
    plugin.setMachineType(dialect);
    Shx_Point end;
    // The second stroke starts at (5, 0), not at the first stroke's end (10, 5), so it gets its
    // own traverse: X-5 Y-5 as a step, or X5 Y0 as a position.
    QCOMPARE(markingPass(plugin, Sketch(QStringLiteral("L 0 5 10 5; L 5 0 5 10")), &end), expected);
    // The pass ends where the printed text puts the tool: the program zero.
    QCOMPARE(end.x, 0.0);
    QCOMPARE(end.y, 0.0);
    // The two strokes are 10 each; their traverses are not part of the mark length.
    QCOMPARE(plugin.m_markLength, 20.0);
}

void MarkingTest::circleMarkIsOneTurn()
{
    KerfGen plugin;
    plugin.setMachineType(1);
    plugin.decimals = 3;
    Shx_Point end;
    const QByteArray text = markingPass(plugin, Sketch(QStringLiteral("C 20 0 5")), &end);
    // Traverse to the near side, two half turns, back to zero.
    QCOMPARE(text.count("G03 X"), 2);
    // The traverse goes to the near side, (15, 0), and the first half turn from there ends at (25,
    // 0), a step of X10.
    QVERIFY(text.startsWith("M11\nG00 X15.000 Y0.000\nM09\nG03 X10.000 Y"));
    QVERIFY(qAbs(plugin.m_markLength - 2 * M_PI * 5) < 1e-9);
    // The rapid length is 15 out to the circle plus 15 back from where the turn closes.
    QCOMPARE(plugin.m_rapidLength, 30.0);
    QCOMPARE(end.x, 0.0);
}

void MarkingTest::refusedOncePerProgram()
{
    QList<QString> boxes;
    // Every message must be Critical; each one is stored as title|text.
    UserMessage::setSink([&boxes](UserMessage::Icon icon, const QString &title, const QString &text) {
        QCOMPARE(icon, UserMessage::Icon::Critical);
        boxes.append(title + QLatin1Char('|') + text);
    });
    KerfGen plugin;
    // Dialect 4 cannot mark; three separate records must still raise only one box.
    plugin.setMachineType(4);
    const QByteArray text =
        markingPass(plugin, Sketch(QStringLiteral("L 0 0 5 0; L 5 0 5 5|L 10 0 15 0; L 15 0 15 5|L 20 0 25 0; L 25 0 25 5")));
    UserMessage::setSink({});
    // Unlike dialect 9, this dialect writes nothing at all.
    QCOMPARE(text, QByteArray());
    QCOMPARE(boxes, QList<QString>{QStringLiteral("Error|The machine you choose has no dusting function. If you want to "
                                                  "increase it, please contact the developer.")});
    // A refused pass adds no mark length and no rapid length.
    QCOMPARE(plugin.m_markLength, 0.0);
    QCOMPARE(plugin.m_rapidLength, 0.0);
}

QTEST_GUILESS_MAIN(MarkingTest)
#include "tst_marking.moc"
