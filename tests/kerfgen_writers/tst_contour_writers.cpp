// Contour moves in every dialect's words, and the promise that an
// incremental program never drifts from its own printed numbers.
#include "WriterFixture.h"

#include "ContourWriterFormat.h"
#include "DialectCatalogue.h"
#include "Shx_Circle.h"
#include "Shx_Line.h"

#include <QRegularExpression>
#include <QtTest>

using namespace kerfgen;

// The check every move, marking and extra format passes when its table
// compiles: it must refuse a format that does not fit its column.
static_assert(fits(LineFormat("N%d G01 X%s Y%s\n"), 2, 0, 2), "a numbered move fits");
// The check refuses this format: it has one %s, but it is told that two coordinates follow.
static_assert(!fits(LineFormat("G01 X%s\n"), 0, 0, 2), "a coordinate missing");
// The number of %s matches, but the check still refuses the format because a %d comes after both
// coordinates.
static_assert(!fits(LineFormat("G01 X%s Y%d\n"), 0, 0, 2), "a whole number after the coordinates");
// With zero as the first count, the row has no line number, so a leading N%d has no value to take.
static_assert(!fits(LineFormat("N%d M13\n"), 0, 0, 0), "a line number where the row numbers none");
// The format has no coordinates, so its %d takes a value no writer passes, even when the first
// count is 2.
static_assert(!fits(LineFormat("G04 K%d\n"), 2, 0, 0), "a value no writer hands over");
// The check refuses %f outright, because coordinates reach the format only through %s.
static_assert(!fits(LineFormat("G01 X%f Y%s\n"), 0, 0, 2), "a conversion the writer does not print");
// The line count is the number of newline characters in the format, wherever they stand, so a
// leading break counts as one. The sequence %% is a literal percent sign, so %%d adds no
// conversion.
static_assert(LineFormat("M08\nG40\n").lines == 2 && LineFormat("\nN%dG1X%sY%s").lines == 1
                  && LineFormat("%%\n").lines == 1 && LineFormat("%%d").extras == 0,
              "lines are the format's own newlines");

// Qt Test runs each private slot in turn. Each *_data slot builds the rows that its namesake reads
// with QFETCH, so a failure reports the row's name.
class ContourWritersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void moveTexts_data();
    void moveTexts();
    void noDrift_data();
    void noDrift();
    void noDriftOnTies_data();
    void noDriftOnTies();
    void fullCircleIsOneClosedTurn_data();
    void fullCircleIsOneClosedTurn();
    void countsAndThreshold();
    void oddInputDoesNotCrash();
};

// Each row gives a dialect number, decimals, a code ratio, option words and a move list. In the
// list, entries split by semicolons: R is a rapid and L a cut, each with start and end; A has
// start, end, centre and turn; C has centre and radius. The expected bytes are the whole text the
// moves print.
void ContourWritersTest::moveTexts_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QByteArray>("expected");

    // A list that ends with a cut prints no closing codes, because M08 and G40 appear only when a
    // rapid follows a cut.
    const QString rapidCut = QStringLiteral("R 0 0 10 0; L 10 0 20 0");
    const QString cutRapidCut = QStringLiteral("R 0 0 10 0; L 10 0 20 0; R 20 0 30 0; L 30 0 40 0");

    // Dialect 1 prints steps, so the rapid to 10 and the cut from 10 to 20 both read X10. G41 and
    // M07 stand between the first rapid and the first cut.
    QTest::newRow("1 left") << 1 << 3 << 1.0 << "" << rapidCut
                            << QByteArray("G00 X10.000 Y0.000\nG41\nM07\nG01 X10.000 Y0.000\n");
    // With "right" the side code is G42. M08 and G40 come before the rapid back from (20, 5) to
    // zero, which prints X-20 Y-5.
    QTest::newRow("1 right, rapid after cut")
        << 1 << 3 << 1.0 << "right" << "R 0 0 10 0; L 10 0 20 0; L 20 0 20 5; R 20 5 0 0"
        << QByteArray("G00 X10.000 Y0.000\nG42\nM07\nG01 X10.000 Y0.000\nG01 X0.000 Y5.000\n"
                      "M08\nG40\nG00 X-20.000 Y-5.000\n");
    // Under "ignore", G41 and G40 drop out but M07 and M08 stay. With zero decimals, 10 prints as
    // X10.
    QTest::newRow("1 ignoring compensation") << 1 << 0 << 1.0 << "ignore" << cutRapidCut
        << QByteArray("G00 X10 Y0\nM07\nG01 X10 Y0\nM08\nG00 X10 Y0\nM07\nG01 X10 Y0\n");
    // Under the same "ignore" option, dialect 34 still prints G41.
    QTest::newRow("34 keeps compensation") << 34 << 0 << 1.0 << "ignore" << rapidCut
        << QByteArray("G00 X10 Y0\nG41\nM07\nG01 X10 Y0\n");
    // The 0.15 cut prints nothing. The next cut is measured from 10, not 10.15, so it prints 10.00
    // and the printed text stays true to the position.
    QTest::newRow("1 short move dropped, gap absorbed")
        << 1 << 2 << 1.0 << "" << "R 0 0 10 0; L 10 0 10.15 0; L 10.15 0 20 0"
        << QByteArray("G00 X10.00 Y0.00\nG41\nM07\nG01 X10.00 Y0.00\n");
    // Each rapid prints on its own line, but G41 and M07 come only once, before the first of the
    // two cuts in a row.
    QTest::newRow("1 two rapids, two cuts") << 1 << 0 << 1.0 << "" << "R 0 0 1 0; R 1 0 2 0; L 2 0 3 0; L 3 0 4 0"
        << QByteArray("G00 X1 Y0\nG00 X1 Y0\nG41\nM07\nG01 X1 Y0\nG01 X1 Y0\n");
    QTest::newRow("1 arcs both ways") << 1 << 1 << 1.0 << ""
        << "A 0 0 -5 5 -5 0 ccw; A -5 5 -10 0 -5 0 ccw; A -10 -0 -5 -5 -5 0 cw"
        << QByteArray("G41\nM07\nG03 X-5.0 Y5.0 I-5.0 J0.0\nG03 X-5.0 Y-5.0 I0.0 J-5.0\n"
                      "G02 X5.0 Y-5.0 I5.0 J0.0\n");
    // Arcs start at -pi ("-0") so that the float rest of sin(pi) does not print "-0".
    QTest::newRow("2 clockwise arc first") << 2 << 0 << 10.0 << "" << "A 0 -0 10 0 5 0 cw"
                                           << QByteArray("29\n7\n+100+0+50+0-\n");
    // At ratio 10, ESSI prints a 10 mm step as +100+0. The rapid's pair sits between 5 and 6 and
    // the cut's between 7 and 8; the right side adds 30 before 7 and 38 after 8.
    QTest::newRow("2 codes") << 2 << 0 << 10.0 << "right" << cutRapidCut
        << QByteArray("5\n+100+0\n6\n30\n7\n+100+0\n8\n38\n5\n+100+0\n6\n30\n7\n+100+0\n");
    QTest::newRow("2 ignoring compensation") << 2 << 0 << 10.0 << "ignore" << cutRapidCut
        << QByteArray("5\n+100+0\n6\n7\n+100+0\n8\n5\n+100+0\n6\n7\n+100+0\n");
    // Under "ignore", dialect 3 keeps its side code, 29.
    QTest::newRow("3 keeps compensation") << 3 << 0 << 10.0 << "ignore" << rapidCut
                                          << QByteArray("5\n+100+0\n6\n29\n7\n+100+0\n");
    // Dialect 13 switches the torch with Q=P10 and Q=P11 and prints no side codes.
    QTest::newRow("13") << 13 << 0 << 1.0 << "" << cutRapidCut
        << QByteArray("G00 X10 Y0\nQ=P10\nG01 X10 Y0\nQ=P11\nG00 X10 Y0\nQ=P10\nG01 X10 Y0\n");
    // Every coordinate carries its sign, and no spaces separate the words.
    QTest::newRow("16 signed") << 16 << 0 << 1.0 << "" << rapidCut
                               << QByteArray("G00X+10Y+0\nG41\nM07\nG01X+10Y+0\n");
    // M04 and M03 surround each cut, and G41 is repeated after every rapid.
    QTest::newRow("32") << 32 << 0 << 1.0 << "" << cutRapidCut
        << QByteArray("G0X10Y0\nG41\nM04\nG1X10Y0\nM03\nG40\nG0X10Y0\nG41\nM04\nG1X10Y0\n");
    QTest::newRow("41 no torch codes") << 41 << 0 << 1.0 << "" << cutRapidCut
        << QByteArray("G00 X10 Y0\nG01 X10 Y0\nG00 X10 Y0\nG01 X10 Y0\n");
    // Coordinates are positions, so the cut reads X20 and the last rapid X30. Numbering starts at
    // N2 and also covers the G04 L30 and M12 before the cut and the M13 after it.
    QTest::newRow("45 numbered absolute") << 45 << 0 << 1.0 << "" << "R 0 0 10 0; L 10 0 20 0; R 20 0 30 0"
        << QByteArray("N2 G00 X10 Y0\nN3 G04 L30\nN4 M12\nN5 G01 X20 Y0\nN6 M13\nN7 G00 X30 Y0\n");
    // M00 follows each rapid and M07 comes before G42. After the cut, G40 comes before M08, the
    // reverse of the order in dialect 1.
    QTest::newRow("46 stop after rapid") << 46 << 0 << 1.0 << "right" << cutRapidCut
        << QByteArray("G00X10Y0\nM00\nM07\nG42\nG01X10Y0\nG40\nM08\nG00X10Y0\nM00\nM07\nG42\nG01X10Y0\n");
    // M10M07 follows only the program's first rapid. Every pierce then gets M15, M00 and G41, and
    // its first cut line carries M14M16. A second cut in a row prints bare, and M13M14 and then
    // G40 come before the next rapid.
    QTest::newRow("47 first-cut codes right after the rapid") << 47 << 0 << 1.0 << ""
        << "R 0 0 10 0; L 10 0 20 0; L 20 0 30 0; R 30 0 40 0; L 40 0 50 0"
        << QByteArray("N2G00X10Y0\nN3M10M07\nN4M15\nN5M00\nN6G41\nN7G01X10Y0M14M16\nN8G01X10Y0\n"
                      "N9M13M14\nN10G40\nN11G00X10Y0\nN12M15\nN13M00\nN14G41\nN15G01X10Y0M14M16\n");
    // Lines are numbered from N20 in steps of ten, and the warmup dwell stands between G41 and
    // M31.
    QTest::newRow("49 dwell in tens") << 49 << 0 << 1.0 << "warmup=5.9" << rapidCut
        << QByteArray("N20 G00 X10 Y0\nN30 G41\nN40 G04 K5\nN50 M31\nN60 G01 X10 Y0\n");
    QTest::newRow("55") << 55 << 0 << 1.0 << "" << rapidCut << QByteArray("G0X10Y0\nG41\nM07\nG1X10Y0\n");
    // For the arc from (0, 0) to (0, 10) round (0, 5), centre minus start would be J5, but this
    // dialect prints J-5. Line numbers have four digits and start at N0002.
    QTest::newRow("60 centre offset reversed") << 60 << 0 << 1.0 << "" << "A 0 0 0 10 0 5 ccw"
                                               << QByteArray("N0002G03X0Y10I0J-5\n");
    // Each pierce is M00 then M31, and M33 ends the cut.
    QTest::newRow("61") << 61 << 0 << 1.0 << "" << cutRapidCut
        << QByteArray("N2 G00 X10 Y0\nN3 M00\nN4 M31\nN5 G01 X10 Y0\nN6 M33\nN7 G00 X10 Y0\n"
                      "N8 M00\nN9 M31\nN10 G01 X10 Y0\n");
    // M33 comes before every rapid, including the first, and each pierce dwells with G04K3.
    QTest::newRow("62 torch off before every rapid") << 62 << 0 << 1.0 << "" << rapidCut
        << QByteArray("N2 M33\nN3 G00 X10 Y0\nN4 M00\nN5 M31\nN6 G04K3\nN7 G01 X10 Y0\n");
    // Only rapids show their number, but the count runs on through the unnumbered lines: ten lines
    // follow N2, so the second rapid is N13.
    QTest::newRow("63 numbered rapids") << 63 << 0 << 1.0 << "" << cutRapidCut
        << QByteArray("N2G00X10Y0\nM54\nM45\nG01A-5.6F6000\nG41G01F4000D13\nM17\nG01F3266M47\nG01X10Y0\n"
                      "G40G01M16\nG01A5.6F6000\nM88\nN13G00X10Y0\nM54\nM45\nG01A-5.6F6000\nG41G01F4000D13\n"
                      "M17\nG01F3266M47\nG01X10Y0\n");
    // Positions are printed against the origin (5, 0), so the rapid to 10 reads X5 and the cut to
    // 20 reads X15.
    QTest::newRow("64 absolute") << 64 << 0 << 1.0 << "origin=5,0" << rapidCut
                                 << QByteArray("G00 X5 Y0\nG01 X15 Y0\n");
    // Each line starts with its break instead of ending with one, so the text opens with a newline
    // and has none at the end. The contour comment lines use up N4 and N8. M04 rides on the first
    // cut, and M05 on the last cut before a rapid.
    QTest::newRow("65 leading breaks") << 65 << 0 << 1.0 << ""
        << "R 0 0 10 0; L 10 0 20 0; L 20 0 30 0; R 30 0 40 0"
        << QByteArray("\nN1G0X10Y0\nN2G10S0\nN3G1X20Y0M04\n(<Contour>)\nN5G41\nN6G1X30Y0"
                      "M05\nN7G40\n(</Contour>)\nN9G0X40Y0");
    // Arc centres print against the origin too: centre (11, 11) less origin (1, 1) gives I10 J10,
    // and centre (31, 11) gives I30 J10.
    QTest::newRow("65 arc centre from origin") << 65 << 0 << 1.0 << "origin=1,1"
        << "R 0 0 11 1; A 11 1 21 11 11 11 ccw; A 21 11 31 21 31 11 cw"
        << QByteArray("\nN1G0X10Y0\nN2G10S0\nN3G3X20Y10I10J10M04\n(<Contour>)\nN5G41\nN6G2X30Y20I30J10");
    // With zero decimals every number still ends in a point. G90 leads the rapid, M98P9010 follows
    // it, and G42 sits on the opening cut line only.
    QTest::newRow("66 point completion, opening cut") << 66 << 0 << 1.0 << "right"
        << "R 0 0 100 0; L 100 0 110 0; L 110 0 120 0"
        << QByteArray("G90G00X100.Y0.\nM98P9010\nG01G42X110.Y0.\nG01X120.Y0.\n");
    QTest::newRow("67") << 67 << 0 << 1.0 << "" << cutRapidCut
        << QByteArray("N0002G00X10Y0\nN0003M00\nN0004M55\nN0005G01X10Y0\nN0006M65\nN0007G04X3.\n"
                      "N0008G00X10Y0\nN0009M00\nN0010M55\nN0011G01X10Y0\n");
    // R70 counts contours on a numbered line before each rapid. Coordinates keep two decimals even
    // though decimals is set to zero.
    QTest::newRow("68 contour counter, two zeros") << 68 << 0 << 1.0 << ""
        << "R 0 0 100 0; L 100 0 110 0; R 110 0 120 0"
        << QByteArray("N1 R70=1\nG00 X100.00 Y0.00\nBEAMON\nG41\nG01 X110.00 Y0.00\nBEAMOFF\nG40\n"
                      "N2 R70=2\nG00 X120.00 Y0.00\n");
    // With decimals at 1, this dialect prints one decimal, so 100.5 keeps its digit.
    QTest::newRow("68 keeps a point it has") << 68 << 1 << 1.0 << "" << "R 0 0 100.5 0"
                                             << QByteArray("N1 R70=1\nG00 X100.5 Y0.0\n");
    // Positions print with two decimals (X20, X40). The contour number stands alone after G41 D21,
    // and G40 repeats D21.
    QTest::newRow("69 counter in cut start") << 69 << 0 << 1.0 << "" << cutRapidCut
        << QByteArray("G00 X10.00 Y0.00\nG41 D21\nN1\nM07\nG01 X20.00 Y0.00\nM08\nG40 D21\n"
                      "G00 X30.00 Y0.00\nG41 D21\nN2\nM07\nG01 X40.00 Y0.00\n");
    // Lines take odd numbers. Q990051 follows only the first rapid, while LASER ON and G41 D1 come
    // before every cut, including the arc that follows a line. The arc's I5.0 J0.0 is centre (25,
    // 0) minus start (20, 0), printed with one decimal.
    QTest::newRow("70 first-cut code right after the rapid, laser on before every cut") << 70 << 0 << 1.0 << ""
        << "R 0 0 10 0; L 10 0 20 -0; A 20 -0 30 0 25 0 cw"
        << QByteArray("N1 G00 X10 Y0\nN3 Q990051\nN5 Q=P10 (LASER ON)\nN7 G41 D1\nN9 G01 X20 Y0\n"
                      "N11 Q=P10 (LASER ON)\nN13 G41 D1\nN15 G02 X30 Y0 I5.0 J0.0\n");
    QTest::newRow("71 point completion") << 71 << 0 << 1.0 << "" << rapidCut
                                         << QByteArray("G00X10.Y0.\nG01X10.Y0.\n");
    // 1e20 prints every digit with a closing point, with no exponent.
    QTest::newRow("71 number beyond the fast range, completed") << 71 << 0 << 1.0 << "" << "L 0 0 1e20 0"
                                                                  << QByteArray("G01X100000000000000000000.Y0.\n");
    // Numbering starts at N3 and steps by two.
    QTest::newRow("72 numbered 3, 5, 7") << 72 << 0 << 1.0 << "" << rapidCut
                                         << QByteArray("N3 G00 X10 Y0\nN5 G01 X10 Y0\n");
    // With t=8, the first pierce calls 9000 and 9003 and then T1D1. The cut ends with a 9011 call
    // before G40, and the second pierce calls only 9003.
    QTest::newRow("73 thick plate") << 73 << 0 << 1.0 << "t=8" << cutRapidCut
        << QByteArray("G00X10.Y0.\n(CALL 9000)\n(CALL 9003)\nT1D1\nG41\nG01X10.Y0.\n(CALL 9011)\nG40\n"
                      "G00X10.Y0.\n(CALL 9003)\nG41\nG01X10.Y0.\n");
    // With t=6, the pierce calls 9002 where t=8 calls 9003.
    QTest::newRow("73 bounds") << 73 << 0 << 1.0 << "t=6 right" << rapidCut
        << QByteArray("G00X10.Y0.\n(CALL 9000)\n(CALL 9002)\nT1D1\nG42\nG01X10.Y0.\n");
    // Only rapids are numbered, from N0 up, one number per pierce.
    QTest::newRow("74 rapids numbered by pierces") << 74 << 0 << 1.0 << "" << cutRapidCut
        << QByteArray("N0G00X10.Y0.\nG01X10.Y0.\nN1G00X10.Y0.\nG01X10.Y0.\n");
    QTest::newRow("75") << 75 << 0 << 1.0 << "" << rapidCut << QByteArray("G00X10.Y0.\nG01X10.Y0.\n");
    // Lines take odd numbers, and LASER ON and LASER OFF are written out after Q=P10 and Q=P11.
    QTest::newRow("76") << 76 << 0 << 1.0 << "" << cutRapidCut
        << QByteArray("N1 G00 X10 Y0\nN3 Q=P10 (LASER ON)\nN5 G01 X10 Y0\nN7 Q=P11 (LASER OFF)\n"
                      "N9 G00 X10 Y0\nN11 Q=P10 (LASER ON)\nN13 G01 X10 Y0\n");
    // Dialect 58 prints nothing for these moves.
    QTest::newRow("58 prints no moves") << 58 << 0 << 1.0 << "" << cutRapidCut << QByteArray();
}

void ContourWritersTest::moveTexts()
{
    QFETCH(int, dialect);
    QFETCH(int, decimals);
    QFETCH(double, ratio);
    QFETCH(QString, options);
    QFETCH(QString, moves);
    QFETCH(QByteArray, expected);

    KerfGen plugin;
    plugin.setMachineType(dialect);
    plugin.decimals = unsigned(decimals);
    plugin.codeRatio = ratio;
    applyOptions(plugin, options);
    // The side is passed to each writeMove call as its last argument.
    const bool right = hasOption(options, "right");
    const Sketch sketch(moves);
    const QByteArray text = writtenBy(plugin, [&](ProgramWriter &w) {
        // Each move starts from w.current, the writer's own position, so a short move that is
        // dropped leaves the next move to span its gap.
        for (const Sketch::Move &move : sketch.moves())
            w.writeMove(move.entity, w.current, move.rapid, right);
    });
    QCOMPARE(text, expected);
}

namespace {

// Every dialect whose moves print displacements.
QList<int> incrementalTextDialects()
{
    QList<int> list;
    for (int n = kFirstDialect; n <= kLastDialect; ++n) {
        const Dialect *row = dialect(n);
        // Dialects 13, 72 and 76 join the list although their rows are not marked Incremental,
        // because the move rows show them printing steps. Rows with no contour output are left
        // out.
        if (row->contour != Contour::None
            && (row->coordinates == Coordinates::Incremental || n == 13 || n == 72 || n == 76))
            list.append(n);
    }
    return list;
}

// Sum of the X and Y displacements a program prints, in machine units, and
// the number of moves found.
QPointF printedSum(const QByteArray &text, bool essi, int &moves)
{
    moves = 0;
    // The pattern matches G0 to G3, with or without the zero, optionally followed by G41 or G42
    // and then X and Y, anywhere in the line. Numbered lines therefore count, and arc lines
    // contribute only X and Y.
    static const QRegularExpression eia(QStringLiteral("G0?[0-3](?:G4[12])? ?X([-+]?[0-9.]+) ?Y([-+]?[0-9.]+)"));
    // The pattern is anchored at the line start. An arc line such as +100+0+50+0- contributes only
    // its first pair, the end point.
    static const QRegularExpression essiMove(QStringLiteral("^([-+][0-9.]+)([-+][0-9.]+)"));
    QPointF sum;
    // A text that opens with a break gives an empty first piece, which matches neither pattern.
    for (const QString &line : QString::fromLatin1(text).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = (essi ? essiMove : eia).match(line);
        if (m.hasMatch()) {
            sum += QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
            ++moves;
        }
    }
    return sum;
}

} // namespace

void ContourWritersTest::noDrift_data()
{
    QTest::addColumn<int>("dialect");
    for (int n : incrementalTextDialects())
        QTest::addRow("dialect %d", n) << n;
}

void ContourWritersTest::noDrift()
{
    QFETCH(int, dialect);
    KerfGen plugin;
    plugin.setMachineType(dialect);
    plugin.decimals = 1;
    plugin.codeRatio = plugin.defaultCodeRatio(dialect);
    // Awkward coordinates, arcs both ways and a full circle: every move
    // rounds, and the rounding must never add up.
    const Sketch sketch(QStringLiteral(
        "R 0 0 12.34 7.77; L 12.34 7.77 45.678 7.77; A 45.678 7.77 55.678 17.77 45.678 17.77 ccw;"
        "L 55.678 17.77 33.333 44.444; A 33.333 44.444 23.333 44.444 28.333 44.444 cw; C 20.05 44.444 3.283;"
        "L 23.333 44.444 101.01 3.03; A 101.01 3.03 98.07 0.09 101.01 0.09 cw; R 98.07 0.09 0.44 0.33"));
    Shx_Point end;
    const QByteArray text = writtenBy(plugin, [&](ProgramWriter &w) {
        for (const Sketch::Move &move : sketch.moves())
            w.writeMove(move.entity, w.current, move.rapid, false);
        end = w.current;
    });
    const Dialect *row = ::dialect(dialect);
    int moves = 0;
    // Dividing by the ratio turns machine units into the millimetres that w.current holds.
    const QPointF sum = printedSum(text, row->contour == Contour::Essi, moves) / plugin.codeRatio;
    QCOMPARE(moves, 10); // the circle is two halves
    // The printed steps must add up to w.current within 1e-9, which means the writer advances by
    // what it printed, not by the true end points.
    QVERIFY2(qAbs(sum.x() - end.x) < 1e-9 && qAbs(sum.y() - end.y) < 1e-9,
             qPrintable(QStringLiteral("printed sum (%1, %2), position (%3, %4)")
                            .arg(sum.x()).arg(sum.y()).arg(end.x).arg(end.y)));
    // And the position is the true end, to half a printed unit.
    const double halfUnit = 0.05 / plugin.codeRatio + 1e-9;
    // With one decimal a printed unit is 0.1, so half a unit is 0.05 machine units; at ratio 10
    // that is 0.005 mm, plus 1e-9 for float rest.
    QVERIFY(qAbs(end.x - 0.44) <= halfUnit && qAbs(end.y - 0.33) <= halfUnit);
}

void ContourWritersTest::noDriftOnTies_data()
{
    noDrift_data();
}

// The second move prints 0.535 from 10.01 as 0.54, while its end 10.545 on
// its own rounds to 10.54: a position taken from the end point instead of
// the printed step would leave the machine 0.01 away from it, and the way
// back to zero would stop short.
void ContourWritersTest::noDriftOnTies()
{
    QFETCH(int, dialect);
    KerfGen plugin;
    plugin.setMachineType(dialect);
    plugin.decimals = 2;
    plugin.codeRatio = 1.0;
    // The rapid to 10.013 prints 10.01 and the cut prints 0.54, so the rapid back must print
    // -10.55 for the sum to return to zero.
    const Sketch sketch(QStringLiteral("R 0 0 10.013 0; L 10.013 0 10.545 0; R 10.545 0 0 0"));
    Shx_Point end;
    const QByteArray text = writtenBy(plugin, [&](ProgramWriter &w) {
        for (const Sketch::Move &move : sketch.moves())
            w.writeMove(move.entity, w.current, move.rapid, false);
        end = w.current;
    });
    int moves = 0;
    const QPointF sum = printedSum(text, ::dialect(dialect)->contour == Contour::Essi, moves);
    QCOMPARE(moves, 3);
    // Only X is checked, since every move here lies on Y = 0.
    QVERIFY2(qAbs(sum.x() - end.x) < 1e-9, qPrintable(QStringLiteral("printed sum %1, position %2")
                                                           .arg(sum.x()).arg(end.x)));
}

void ContourWritersTest::fullCircleIsOneClosedTurn_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QString>("expectedArc"); // what the halves' lines look like
    QTest::newRow("EIA") << 1 << "G03 X";
    // ESSI half-turn lines end in +, where the clockwise arc in the move rows ended in -.
    QTest::newRow("ESSI") << 2 << "+\n";
    // Dialect 45 numbers its lines, so its arc words follow a space.
    QTest::newRow("absolute") << 45 << " G03 X";
}

void ContourWritersTest::fullCircleIsOneClosedTurn()
{
    QFETCH(int, dialect);
    QFETCH(QString, expectedArc);
    KerfGen plugin;
    plugin.setMachineType(dialect);
    plugin.decimals = 3;
    plugin.codeRatio = 1.0;
    ContourRecord record;
    Shx_Container path;
    // The circle has centre (15, 0) and radius 5, so from (30, 0) its nearest point is (20, 0), 10
    // away.
    path.children.append(new Shx_Circle(Shx_Point(15.0, 0.0), 5.0));
    record.path = &path;
    Shx_Point end;
    const QByteArray text = writtenBy(plugin, [&](ProgramWriter &w) {
        // Setting w.current before writePart decides where the rapid meets the circle.
        w.current = Shx_Point(30.0, 0.0);
        w.writePart(&record);
        end = w.current;
    });
    // The rapid stops on the circle facing the tool; the turn ends there too.
    QCOMPARE(text.count(expectedArc.toLatin1()), 2);
    QVERIFY(qAbs(end.x - 20.0) < 1e-9 && qAbs(end.y) < 1e-9);
    QCOMPARE(plugin.m_pierceCount, 1);
    // The cut is the whole circumference, 2π times 5, about 31.42; the rapid is the 10 from (30,
    // 0).
    QVERIFY(qAbs(plugin.m_cutLength - 2 * M_PI * 5.0) < 1e-9);
    QCOMPARE(plugin.m_rapidLength, 10.0);
}

void ContourWritersTest::countsAndThreshold()
{
    KerfGen plugin;
    plugin.setMachineType(1);
    plugin.decimals = 2;
    // The rapids give 10 + 10 = 20. The cuts give 10, then nothing for the 0.1 move, then 10 from
    // 20 to 30 because its gap is absorbed, then 5: 25 in all rather than 24.9.
    const Sketch sketch(QStringLiteral("R 0 0 10 0; L 10 0 20 0; L 20 0 20.1 0; L 20.1 0 30 0; R 30 0 40 0; L 40 0 45 0"));
    writtenBy(plugin, [&](ProgramWriter &w) {
        for (const Sketch::Move &move : sketch.moves())
            w.writeMove(move.entity, w.current, move.rapid, false);
        QCOMPARE(w.lastMoveKind, 2);
    });
    // The 0.1 move is below the 0.2 threshold: not counted, its gap absorbed.
    QCOMPARE(plugin.m_rapidLength, 20.0);
    QVERIFY(qAbs(plugin.m_cutLength - 25.0) < 1e-9);
    // There are two pierces, one for each rapid that is followed by a cut.
    QCOMPARE(plugin.m_pierceCount, 2);
}

void ContourWritersTest::oddInputDoesNotCrash()
{
    // Dialect 58 prints no moves. Dialects 0 and 77 are numbers that writeProgram refuses, and -3
    // is negative.
    for (int dialect : {0, 58, 77, -3}) {
        KerfGen plugin;
        plugin.setMachineType(dialect);
        Shx_Line zero(Shx_Point(0, 0), Shx_Point(0, 0));
        const QByteArray text = writtenBy(plugin, [&](ProgramWriter &w) {
            // A null entity must print nothing for any of these four numbers.
            w.writeMove(nullptr, w.current, false, false);
            w.writeMove(&zero, w.current, false, false);
        });
        QVERIFY(text.isEmpty());
    }
    // A zero-length cut with no decimals is below no threshold: printed as a
    // standing move, harmless to the machine.
    KerfGen plugin;
    plugin.setMachineType(1);
    Shx_Line zero(Shx_Point(0, 0), Shx_Point(0, 0));
    QCOMPARE(writtenBy(plugin, [&](ProgramWriter &w) { w.writeMove(&zero, w.current, true, false); }),
             QByteArray("G00 X0 Y0\n"));
}

QTEST_GUILESS_MAIN(ContourWritersTest)
#include "tst_contour_writers.moc"
