// The laser dialects' own part writers (13, 71, 72, 74, 76): labels, beam and
// condition codes, corner zones and end pieces, each around real moves.
#include "PartFixture.h"

#include <QRegularExpression>
#include <QtTest>

using namespace kerfgen;

namespace {

// The lines of a program that match `pattern`, joined by "|", with their
// line numbers taken off.
QByteArray matching(const QByteArray &program, const char *pattern)
{
    // The pattern is matched anywhere in a line unless it carries its own ^, so "beam" picks any
    // line that mentions it.
    const QRegularExpression wanted(QString::fromLatin1(pattern));
    // Only a label followed by a space is taken off; a bare label line such as "N10" has no space
    // and stays as it is.
    const QRegularExpression number(QStringLiteral("^N\\d+ "));
    QStringList lines;
    // A program ending in a newline leaves an empty last piece, which none of the patterns used
    // here match.
    for (const QString &line : QString::fromUtf8(program).split(QLatin1Char('\n'))) {
        if (line.contains(wanted))
            lines.append(QString(line).remove(number));
    }
    // The matched lines keep their order, so an expected value "a|b" means line a comes before
    // line b; when nothing matches, the result is empty.
    return lines.join(QLatin1Char('|')).toUtf8();
}

// Each call builds a fresh plug-in, so no line numbering or state carries over from one test row
// to the next. The area bounds 0.02, 0.06 and 0.1 m² are the class limits that areaClasses72
// relies on. The options are applied after the defaults, so they can override them.
QByteArray writeParts(int dialect, const QList<ContourRecord *> &records, const QString &options = QString())
{
    KerfGen plugin;
    plugin.m_machineType = dialect;
    plugin.decimals = 3;
    plugin.areaParams[0] = 0.02;
    plugin.areaParams[1] = 0.06;
    plugin.areaParams[2] = 0.1;
    applyOptions(plugin, options);
    // The records are written in list order through one writer, so numbering and first-contour
    // codes run on across them.
    return writtenBy(plugin, [&records](ProgramWriter &writer) {
        for (ContourRecord *record : records)
            writer.writePart(record);
    });
}

// Four lines run counter-clockwise from the origin and back to it, so the area is side² mm². For
// example, 100 gives 10000 mm², which is 0.01 m², and 300 gives 0.09 m².
QString square(double side)
{
    return QStringLiteral("L 0 0 %1 0; L %1 0 %1 %1; L %1 %1 0 %1; L 0 %1 0 0").arg(side);
}

} // namespace

// Each test slot is fed by its _data slot. Every row writes parts through writeParts and compares
// either the whole program or the lines that a pattern picks.
class LaserPartWritersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void contourFraming_data();
    void contourFraming();
    void areaClasses72_data();
    void areaClasses72();
    void cornerSlowZones72_data();
    void cornerSlowZones72();
    void holeClasses_data();
    void holeClasses();
    void endPieceCodes_data();
    void endPieceCodes();
};

// The expected text has passed through codesOnly, where every move appears as <move>, so only the
// framing codes and their order are compared.
void LaserPartWritersTest::contourFraming_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<int>("contours");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QByteArray>("expected");

    // Dialect 13 labels contours N10, N12 and N14 and writes Q990051 only at the head. Q=P11 and a
    // move follow each contour except the last before the next label.
    QTest::newRow("13 labels step by two") << 13 << 3 << false
        << QByteArray("<move>\nN10\nQ990051\nQ=P10\n<move>\nQ=P11\n<move>\nN12\nQ=P10\n<move>\n"
                      "Q=P11\n<move>\nN14\nQ=P10\n<move>\n");
    // The N numbers run on across contours (N13 opens the second), so numbering belongs to the
    // program, not to the part. Q990051 comes only with the first contour.
    QTest::newRow("76 first contour opens, each cut ends with laser off") << 76 << 2 << false
        << QByteArray("N1 (====CONTOUR 1====)\n<move>\nN5 Q990051\nN7 Q=P10 (LASER ON)\n<move>\n"
                      "N11 Q=P11 (LASER OFF)\nN13 (====CONTOUR 2====)\n<move>\nN17 Q=P10 (LASER ON)\n<move>\n"
                      "N21 Q=P11 (LASER OFF)\n");
    // Sections all empty: the framing alone; the entry rapid goes nowhere.
    QTest::newRow("13 empty record") << 13 << 1 << true << QByteArray("N10\nQ990051\n");
    // With no entities, no LASER ON or OFF lines are written; only the header and Q990051 remain.
    QTest::newRow("76 empty record") << 76 << 1 << true << QByteArray("N1 (====CONTOUR 1====)\nN3 Q990051\n");
    // The option t=8.9 appears in this header as "8mm".
    QTest::newRow("71 empty record") << 71 << 1 << true
        << QByteArray("N0001\nM21\nM140P14T200Q'MS 8mm PS F1 E4'\nG40M22\n");
    // Dialect 72 writes its full framing (Q=P12, Q=P10, Q=P11, G40, Q990039) even when there is
    // nothing to cut.
    QTest::newRow("72 empty record") << 72 << 1 << true
        << QByteArray("N3 (==== CONTOUR  1 ====)\nN5 Q=P12\nN7 Q=P10\nN9 Q=P11\nN11 G40\nN13 Q990039\n");
    // Dialect 74 keeps its E1/M17 opening and G32L0/M16 closing around an empty part.
    QTest::newRow("74 empty record") << 74 << 1 << true << QByteArray("E1\nM17\nG32L1E2\nG32L0\nM16\n");
}

void LaserPartWritersTest::contourFraming()
{
    QFETCH(int, dialect);
    QFETCH(int, contours);
    QFETCH(bool, empty);
    QFETCH(QByteArray, expected);
    // The parts are held by unique_ptr so that the record addresses stored in records stay valid
    // while the vector grows.
    std::vector<std::unique_ptr<Part>> parts;
    QList<ContourRecord *> records;
    for (int i = 0; i < contours; ++i) {
        // Each contour is a 5 mm line at y = 5 starting 10 mm after the one before: 0–5, 10–15 and
        // 20–25.
        const double x = 10.0 * i;
        // An empty path gives a Part with no entities, which the empty rows use.
        parts.push_back(std::make_unique<Part>(empty ? QString() : QStringLiteral("L %1 5 %2 5").arg(x).arg(x + 5.0)));
        records.append(&parts.back()->record);
    }
    QCOMPARE(codesOnly(writeParts(dialect, records, QStringLiteral("t=8.9"))), expected);
}

void LaserPartWritersTest::areaClasses72_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("classed");
    QTest::addColumn<QByteArray>("expected");

    // Every part here has a lead-in, so the lead-in beam codes P32 and P33 come first in every
    // row.
    const QByteArray leadIn = "Q=P32(beam on--lead-in)|Q=P33(beam off--lead-in)";
    // The area is 0.01 m², below the 0.02 bound, so the part is small. In the same way, 200 gives
    // 0.04 (medium), 300 gives 0.09 (big) and 400 gives 0.16 (above 0.1, ultra).
    QTest::newRow("100 mm square, small") << square(100) << true
        << leadIn + "|Q=P24(beam on--small)|Q=P25(beam off--small)";
    QTest::newRow("200 mm square, medium") << square(200) << true
        << leadIn + "|Q=P26(beam on--media)|Q=P27(beam off--media)";
    QTest::newRow("300 mm square, big") << square(300) << true
        << leadIn + "|Q=P28(beam on--big)|Q=P29(beam off--big)";
    QTest::newRow("400 mm square, ultra") << square(400) << true
        << leadIn + "|Q=P30(beam on--ultra)|Q=P31(beam off--ultra)";
    // A round part cuts out its disc, not nothing.
    QTest::newRow("round part of radius 120, medium") << QStringLiteral("C 0 0 120") << true
        << leadIn + "|Q=P26(beam on--media)|Q=P27(beam off--media)";
    // A part with no entities has no area, yet it lands in the highest class, not the lowest.
    QTest::newRow("empty path counts as ultra") << QString() << true
        << leadIn + "|Q=P30(beam on--ultra)|Q=P31(beam off--ultra)";
    // When areaClassed is false, the class codes drop out and only the lead-in pair remains.
    QTest::newRow("not classed: lead-in codes only") << square(100) << false << leadIn;
}

void LaserPartWritersTest::areaClasses72()
{
    QFETCH(QString, path);
    QFETCH(bool, classed);
    QFETCH(QByteArray, expected);
    // The lead-in is a 10 mm line ending at the origin, where every path in the data starts.
    Part part(path, QStringLiteral("L -10 0 0 0"));
    part.record.areaClassed = classed;
    QCOMPARE(matching(writeParts(72, {&part.record}), "beam"), expected);
}

void LaserPartWritersTest::cornerSlowZones72_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("expected");

    // A 5 mm slow zone lies on each side of a corner, so the first 100 mm side splits into 95 + 5.
    // The middle sides split into 5 + 90 + 5, and the last side into 5 + 95, because the start and
    // end of the path are not corners. The moves are relative.
    QTest::newRow("square of four 100 mm lines") << square(100)
        << QByteArray("G01 X95.000 Y0.000|Q=P22(Corner_Slow_Start)|G01 X5.000 Y0.000|G01 X0.000 Y5.000|"
                      "Q=P23(Corner_Slow_end)|G01 X0.000 Y90.000|Q=P22(Corner_Slow_Start)|G01 X0.000 Y5.000|"
                      "G01 X-5.000 Y0.000|Q=P23(Corner_Slow_end)|G01 X-90.000 Y0.000|Q=P22(Corner_Slow_Start)|"
                      "G01 X-5.000 Y0.000|G01 X-0.000 Y-5.000|Q=P23(Corner_Slow_end)|G01 X0.000 Y-95.000");
    // The 12 mm side is not split into 5 + 2 + 5. One zone spans both corners, and P23 comes only
    // after the 5 mm following the second corner.
    QTest::newRow("12 mm between two corners runs slow whole")
        << QStringLiteral("L 0 0 100 0; L 100 0 100 12; L 100 12 0 12")
        << QByteArray("G01 X95.000 Y0.000|Q=P22(Corner_Slow_Start)|G01 X5.000 Y0.000|G01 X0.000 Y12.000|"
                      "G01 X-5.000 Y0.000|Q=P23(Corner_Slow_end)|G01 X-95.000 Y0.000");
    // The 5 mm side fills the zone after the corner exactly. The third line carries on along +Y,
    // so there is no further corner and its 45 mm run whole after P23.
    QTest::newRow("5 mm after a corner runs slow whole")
        << QStringLiteral("L 0 0 100 0; L 100 0 100 5; L 100 5 100 50")
        << QByteArray("G01 X95.000 Y0.000|Q=P22(Corner_Slow_Start)|G01 X5.000 Y0.000|G01 X0.000 Y5.000|"
                      "Q=P23(Corner_Slow_end)|G01 X0.000 Y45.000");
    // Directions just below and just above 0 are the same direction.
    QTest::newRow("straight run along +X is no corner")
        << QStringLiteral("L 0 0 100 -0.000000001; L 100 -0.000000001 200 0")
        << QByteArray("G01 X100.000 Y-0.000|G01 X100.000 Y0.000");
    // With no second entity there is no corner, so the line is written whole without P22 or P23.
    QTest::newRow("one entity, no zones") << QStringLiteral("L 0 0 100 0") << QByteArray("G01 X100.000 Y0.000");
}

void LaserPartWritersTest::cornerSlowZones72()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, expected);
    Part part(path);
    // The pattern keeps the cutting moves and the zone codes, so the order of both is checked.
    QCOMPARE(matching(writeParts(72, {&part.record}), "G01|Corner"), expected);
}

void LaserPartWritersTest::holeClasses_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("expected");

    // A line along +X, a turn back into a half circle of radius r (a corner),
    // then a line on along +X: the condition after the corner follows r.
    auto hole = [](double r) {
        // The line runs +X to (50,0); a clockwise half circle about (50,r) then leaves heading -X,
        // a reversal that counts as a corner. It ends at (50,2r), and a line carries on to x =
        // 100.
        return QStringLiteral("L 0 0 50 0; A 50 0 50 %1 50 %2 cw; L 50 %1 100 %1").arg(2 * r).arg(r);
    };
    // The second line reverses from +X to -X at (50,0), so it follows a corner and runs on E1.
    const QString lineAfterCorner = QStringLiteral("L 0 0 50 0; L 50 0 20 0; L 20 0 20 50");
    // The second line is 50 mm at 30° (43.30127² + 25² = 2500), and the third turns a further 60°
    // left. Neither turn counts as a corner in dialect 71 or 74.
    const QString smallLeftTurn = QStringLiteral("L 0 0 50 0; L 50 0 93.30127 25; L 93.30127 25 93.30127 75");
    // Every dialect-71 program at thickness 10 opens with this E4 header, so each row expects it
    // first.
    const QByteArray e4 = "M140P14T200Q'MS 10mm PS F1 E4'";
    auto e71 = [](int e) { return QByteArray("M140P14T200Q'MS 10mm PS F1 E") + QByteArray::number(e) + '\''; };

    // The radii 1.5, 4, 6, 10 and 30 step through E5 to E9.
    QTest::newRow("71 radius 1.5") << 71 << hole(1.5) << e4 + '|' + e71(5);
    QTest::newRow("71 radius 4") << 71 << hole(4) << e4 + '|' + e71(6);
    QTest::newRow("71 radius 6") << 71 << hole(6) << e4 + '|' + e71(7);
    QTest::newRow("71 radius 10") << 71 << hole(10) << e4 + '|' + e71(8);
    QTest::newRow("71 radius 30") << 71 << hole(30) << e4 + '|' + e71(9);
    QTest::newRow("71 line after a corner") << 71 << lineAfterCorner << e4 + '|' + e71(1);
    QTest::newRow("71 small left turn is no corner") << 71 << smallLeftTurn << e4;
    // Thickness 10: bounds on the diameter at 5, 15 and 25 mm. The last
    // entity always runs on E1.
    QTest::newRow("74 radius 2") << 74 << hole(2) << QByteArray("G32L1E2|G32L1E5|G32L1E1");
    QTest::newRow("74 radius 6") << 74 << hole(6) << QByteArray("G32L1E2|G32L1E6|G32L1E1");
    QTest::newRow("74 radius 12") << 74 << hole(12) << QByteArray("G32L1E2|G32L1E7|G32L1E1");
    QTest::newRow("74 radius 13") << 74 << hole(13) << QByteArray("G32L1E2|G32L1E1");
    QTest::newRow("74 small left turn is no corner") << 74 << smallLeftTurn << QByteArray("G32L1E2|G32L1E1");
}

void LaserPartWritersTest::holeClasses()
{
    QFETCH(int, dialect);
    QFETCH(QString, path);
    QFETCH(QByteArray, expected);
    Part part(path);
    // The anchored patterns pick only the dialect-71 header lines and the dialect-74 condition
    // lines.
    QCOMPARE(matching(writeParts(dialect, {&part.record}, QStringLiteral("t=10")), "^M140|^G32L1E"), expected);
}

void LaserPartWritersTest::endPieceCodes_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QByteArray>("expected");

    // Without a tail, the 10 mm line is cut 2 + 8, with G41 on the first piece and G40 at the
    // close.
    QTest::newRow("71 one line cut in two: no end codes") << 71 << QStringLiteral("L 0 0 10 0") << QString()
        << QByteArray("N0001\nM21\nM140P14T200Q'MS 0mm PS F1 E4'\nG41G01X2.000Y0.000\nG01X8.000Y0.000\nG40M22\n");
    // At 2.4 mm the line is written whole, not split at 2 mm.
    QTest::newRow("71 too short to cut: written whole") << 71 << QStringLiteral("L 0 0 2.4 0") << QString()
        << QByteArray("N0001\nM21\nM140P14T200Q'MS 0mm PS F1 E4'\nG41G01X2.400Y0.000\nG40M22\n");
    // The 10 mm return after the corner is cut 2 + 3 + 5. The E1 header comes after its first 2
    // mm, M48P1 comes before the last 5 mm, and the 5 mm tail closes with G40. No option is given,
    // so the thickness is 0 and the header reads "0mm".
    QTest::newRow("71 three pieces, tail on E1 after a corner")
        << 71 << QStringLiteral("L 0 0 20 0; L 20 0 10 0") << QStringLiteral("L 10 0 10 -5")
        << QByteArray("N0001\nM21\nM140P14T200Q'MS 0mm PS F1 E4'\nG41G01X2.000Y0.000\nM47\nG01X18.000Y0.000\n"
                      "G01X-2.000Y0.000\nM140P14T200Q'MS 0mm PS F1 E1'\nG01X-3.000Y0.000\nM48P1\n"
                      "G01X-5.000Y0.000\nG40G01X0.000Y-5.000\nM22\n");
    // Dialect 74 puts G32L1E1 between the 2 mm and 8 mm pieces.
    QTest::newRow("74 one line cut in two: no end codes") << 74 << QStringLiteral("L 0 0 10 0") << QString()
        << QByteArray("E1\nM17\nG32L1E2\nG01X2.000Y0.000\nG32L1E1\nG01X8.000Y0.000\nG32L0\nM16\n");
    // The 20 mm line splits 2 + 18 with M63 between. The 10 mm line splits 5 + 5 with M24, M28 and
    // G32L1E1 between. The 5 mm tail runs on E1 again.
    QTest::newRow("74 four pieces") << 74 << QStringLiteral("L 0 0 20 0; L 20 0 20 10") << QStringLiteral("L 20 10 15 10")
        << QByteArray("E1\nM17\nG32L1E2\nG01X2.000Y0.000\nM63\nG01X18.000Y0.000\nG01X0.000Y5.000\nM24\nM28\n"
                      "G32L1E1\nG01X0.000Y5.000\nG32L1E1\nG01X-5.000Y0.000\nG32L0\nM16\n");
}

void LaserPartWritersTest::endPieceCodes()
{
    QFETCH(int, dialect);
    QFETCH(QString, path);
    QFETCH(QString, tail);
    QFETCH(QByteArray, expected);
    // The fourth constructor argument is the tail; the lead-in and the third argument stay empty.
    Part part(path, QString(), QString(), tail);
    // The whole program is compared, with no filter, so every code and its order is pinned.
    QCOMPARE(writeParts(dialect, {&part.record}), expected);
}

QTEST_MAIN(LaserPartWritersTest)
#include "tst_laser_part_writers.moc"
