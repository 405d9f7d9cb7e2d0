// Reading G-code and ESSI programs back into entities: move codes,
// coordinates, marking and pierce codes per dialect, the marking-tool offset,
// and files that are no program at all.
#include "KerfGen.h"
#include "ProgramReader.h"
#include "ReaderFixture.h"
#include "ReaderText.h"
#include "UserMessage.h"

#include <QPointF>
#include <QRandomGenerator>
#include <QtTest>

using namespace common;
using namespace kerfgen;

// Reads programs of several dialects into containers and compares describe() lines with expected
// rows; also covers the readProgram hand-over, missing files, damaged input and the leadingNumber
// helper.
class TestProgramReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsMoves_data();
    void readsMoves();
    void essiRaisesSmallCodeRatio_data();
    void essiRaisesSmallCodeRatio();
    void missingFileIsToldAndAnswersFalse();
    void readProgramHandsOverTheContainer();
    void badInputGivesAContainer_data();
    void badInputGivesAContainer();
    void leadingNumber_data();
    void leadingNumber();

private:
    // One folder for all rows; each readsMoves row overwrites program.nc.
    ScratchFiles m_files;
};

namespace {

// The order of values pushed into the row must match the column order in readsMoves_data; origin
// and marking offset default to zero, so most rows leave them out.
void addRow(const char *name, int dialect, double ratio, const QByteArray &program, const QStringList &moves,
            QPointF origin = QPointF(), QPointF markOffset = QPointF())
{
    QTest::newRow(name) << dialect << ratio << origin << markOffset << program << moves;
}

} // namespace

void TestProgramReader::readsMoves_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<QPointF>("markOffset");
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QStringList>("moves");

    // Word-address G-code.
    addRow("G04 marks the next cut as the first after a pierce", 1, 1,
           "G00 X10 Y0\nG04\nG01 X10 Y0\nG01 X0 Y5\n",
           {"1 L 0,0 > 10,0", "3 L 10,0 > 20,0", "4 L 20,0 > 20,5"});
    addRow("a code line between G04 and the cut cancels the mark", 1, 1,
           "G04\nM07\nG01 X5 Y0\n", {"4 L 0,0 > 5,0"});
    addRow("G1 is a cut, G10 is no move", 1, 1, "G1X5Y5\nG10X5\n", {"4 L 0,0 > 5,5"});
    // An arc whose end equals its start is a full circle; I5 J0 from 0,0 puts the centre at 5,0,
    // and the radius is 5.
    addRow("arc ending where it starts is a full circle", 1, 1, "G02 X0 Y0 I5 J0\n", {"4 C 5,0 r 5"});
    addRow("dialect 41 writes centre offsets negated", 41, 1, "G02 X0 Y0 I5 J0\n", {"4 C -5,0 r 5"});
    addRow("counter-clockwise quarter arc", 1, 1, "G03 X-5 Y5 I-5 J0\n", {"4 A 0,0 > -5,5 c -5,0 ccw"});
    // The arc is drawn ending at 10,0, on its circle about 5,0 with radius 5, but the next line
    // starts from the printed 10.002,0.
    addRow("the next move starts at an arc's printed end, not its projection", 1, 1,
           "G02 X10.002 Y0 I5 J0\nG01 X1 Y0\n", {"4 A 0,0 > 10,0 c 5,0 cw", "4 L 10.002,0 > 11.002,0"});
    // With origin 100,50, ends are absolute from the origin: X10 Y10 is 110,60 and not 3 + 10, 4 +
    // 10.
    addRow("dialect 65 measures ends from the origin", 65, 1, "G00 X3 Y4\nG01 X10 Y10\n",
           {"1 L 100,50 > 103,54", "4 L 103,54 > 110,60"}, QPointF(100, 50));
    // The centre is also from the origin: I5 gives 105,0, not the start plus 5 (107,0).
    addRow("dialect 65 measures centres from the origin", 65, 1, "G00 X2 Y0\nG02 X10 Y0 I5 J0\n",
           {"1 L 100,0 > 102,0", "4 A 102,0 > 108,0 c 105,0 cw"}, QPointF(100, 0));
    addRow("U and V come before X and Y", 1, 1, "G01 U3 X7 V4 Y9\n", {"4 L 0,0 > 3,4"});
    addRow("U without a number falls back to X", 1, 1, "G01 U X7 Y1\n", {"4 L 0,0 > 7,1"});
    addRow("missing coordinate reads as 0", 1, 1, "G01 Y5\n", {"4 L 0,0 > 0,5"});
    // Each coordinate is divided by the ratio: 1000 / 100 = 10 and -250 / 100 = -2.5.
    addRow("code ratio divides every coordinate", 37, 100, "G01 X1000 Y-250\n", {"4 L 0,0 > 10,-2.5"});
    addRow("letters are case-sensitive", 1, 1, "g01 x5 y5\n", {});
    addRow("M09 and M10 switch marking", 1, 1, "M09\nG01 X5 Y0\nM10\nG01 X5 Y0\n",
           {"2 L 0,0 > 5,0", "4 L 5,0 > 10,0"});
    addRow("dialect 47 marks with M31 and M32", 47, 1, "N1M31\nN2G01X5Y0\nN3M32\nN4G01X5Y0\n",
           {"2 L 0,0 > 5,0", "4 L 5,0 > 10,0"});
    addRow("dialect 34 marks with M08 and M07", 34, 1, "M08\nG01 X5 Y0\nM07\nG01 X5 Y0\n",
           {"2 L 0,0 > 5,0", "4 L 5,0 > 10,0"});
    addRow("dialect 49 never switches marking", 49, 1, "M09\nG01 X5 Y0\n", {"4 L 0,0 > 5,0"});
    // A host may read before it sets a dialect: the usual codes apply.
    addRow("no dialect set: M09 marks", 0, 1, "M09\nG01 X1 Y1\n", {"2 L 0,0 > 1,1"});
    addRow("no dialect set: M08 does not mark", 0, 1, "M08\nG01 X1 Y1\n", {"4 L 0,0 > 1,1"});
    // The 200 spaces push the second G01 past the end of the reader's line buffer; it is still
    // read as a move from 5,0.
    addRow("a line longer than the reader's is read in pieces", 1, 1,
           "G01 X5 Y0" + QByteArray(200, ' ') + "G01 X1 Y1\n", {"4 L 0,0 > 5,0", "4 L 5,0 > 6,1"});
    addRow("a G line before GENERAL_DATA makes the file G-code", 1, 1, "G01 X5 Y0\nGENERAL_DATA\n",
           {"4 L 0,0 > 5,0"});
    // With a marking offset of 20,0, positions up to M12 are shifted by the offset: the rapid to
    // -10,0 is shown as 20,0 > 10,0. After M12 the shift is gone, so the next rapid starts at the
    // true -20,0 (-10 + 5 - 15).
    addRow("marking offset is undone after the marking end", 1, 1,
           "M11\nG00 X-10 Y0\nM09\nG01 X5 Y0\nM10\nG00 X-15 Y0\nM10\nM12\nG00 X30 Y0\nG01 X10 Y0\n",
           {"1 L 20,0 > 10,0", "2 L 10,0 > 15,0", "1 L 15,0 > 0,0", "1 L -20,0 > 10,0", "4 L 10,0 > 20,0"},
           QPointF(), QPointF(20, 0));

    // ESSI code.
    addRow("ESSI pair scaled by the code ratio", 2, 10, "+1000+500\n", {"1 L 0,0 > 100,50"});
    // After the "6" line, pairs are cuts (kind 4); the empty number between the two signs reads as
    // 0.
    addRow("ESSI empty number is 0", 2, 10, "6\n++500\n", {"4 L 0,0 > 0,50"});
    // An arc line is end x, end y, centre x, centre y and a direction sign; "-" gives a clockwise
    // arc and "+" a counter-clockwise one.
    addRow("ESSI clockwise half circle", 2, 1, "6\n+1000+0+500+0-\n", {"4 A 0,0 > 1000,0 c 500,0 cw"});
    addRow("ESSI counter-clockwise arc", 2, 1, "6\n+10+10+10+0+\n", {"4 A 0,0 > 10,10 c 10,0 ccw"});
    addRow("ESSI arc back to its start is a full circle", 2, 1, "6\n+0+0+500+0+\n", {"4 C 500,0 r 500"});
    addRow("ESSI move after an arc starts at its printed end", 2, 1, "6\n+1002+0+500+0-\n+1+0\n",
           {"4 A 0,0 > 1000,0 c 500,0 cw", "4 L 1002,0 > 1003,0"});
    // An arc line without its last sign makes no move, so the next line still starts at 0,0.
    addRow("ESSI arc with no direction sign is skipped", 2, 1, "6\n+10+0+5+0+9\n+1+0\n", {"4 L 0,0 > 1,0"});
    addRow("ESSI 41 marks a pierce", 2, 1, "6\n41\n+10+0\n+10+0\n", {"3 L 0,0 > 10,0", "4 L 10,0 > 20,0"});
    addRow("ESSI 110 and 111 switch marking", 2, 1, "6\n110\n+1+0\n111\n+1+0\n",
           {"2 L 0,0 > 1,0", "4 L 1,0 > 2,0"});
    addRow("ESSI token over 55 characters is skipped whole", 2, 1,
           "6\n+" + QByteArray(60, '7') + "+0\n+10+0\n", {"4 L 0,0 > 10,0"});
    // This line is 55 characters long (sign, 51 zeros, '5', "+0") and is read as X5; the next
    // row's line of 56 is skipped.
    addRow("ESSI token of 55 characters is read", 2, 1, "6\n+" + QByteArray(51, '0') + "5+0\n",
           {"4 L 0,0 > 5,0"});
    addRow("ESSI token of 56 characters is skipped", 2, 1, "6\n+" + QByteArray(52, '0') + "5+0\n+1+0\n",
           {"4 L 0,0 > 1,0"});
    // Infinity and nan read as 0, so the first and third lines move nowhere.
    addRow("ESSI inf and nan are no numbers", 2, 1, "6\n+inf+0\n+1+1\n-INFINITY+nan\n",
           {"4 L 0,0 > 0,0", "4 L 0,0 > 1,1", "4 L 1,1 > 1,1"});
    addRow("ESSI second tool's marking section", 3, 1,
           "3\nZPMCHF\n4\n5\n+10+0\n6\n7\n+5+0\n8\n5\n+0+5\n3\nZPMCESSI\n4\n5\n+1+1\n6\n7\n+2+0\n",
           {"1 L 0,0 > 10,0", "2 L 10,0 > 15,0", "1 L 15,0 > 15,5", "1 L 15,5 > 16,6", "4 L 16,6 > 18,6"});
    // The last "110" line opens the last mark: its strokes are still the
    // marking tool's, and the shift goes after the rapid that ends the pass.
    addRow("ESSI marking offset of dialect 2", 2, 10,
           "114\n5\n-100+0\n6\n110\n+50+0\n+0+50\n111\n5\n-150-50\n111\n12\n5\n+300+0\n29\n7\n+100+0\n",
           {"1 L 20,0 > 10,0", "2 L 10,0 > 15,0", "2 L 15,0 > 15,5", "1 L 15,5 > 0,0", "1 L -20,0 > 10,0",
            "4 L 10,0 > 20,0"},
           QPointF(), QPointF(20, 0));
}

// All settings go on the plugin before the reader is built on it, and the origin is passed with
// the file.
void TestProgramReader::readsMoves()
{
    QFETCH(int, dialect);
    QFETCH(double, ratio);
    QFETCH(QPointF, origin);
    QFETCH(QPointF, markOffset);
    QFETCH(QByteArray, program);
    QFETCH(QStringList, moves);

    KerfGen plugin;
    plugin.setMachineType(dialect);
    plugin.codeRatio = ratio;
    plugin.markOffset = Shx_Point(markOffset.x(), markOffset.y());
    ProgramReader reader(&plugin);
    ContainerPtr container(reader.readProgramFile(m_files.write(QStringLiteral("program.nc"), program),
                                                  Shx_Point(origin.x(), origin.y())));
    QVERIFY(container);
    QCOMPARE(describe(container.get()), moves);
}

void TestProgramReader::essiRaisesSmallCodeRatio_data()
{
    QTest::addColumn<double>("ratio");
    // A ratio below 1 or not a number is replaced by 10 for ESSI: 100 / 10 gives the expected
    // 10,0, and the new ratio is written back to the plugin.
    QTest::newRow("below 1") << 0.5;
    QTest::newRow("not a number") << qQNaN();
}

void TestProgramReader::essiRaisesSmallCodeRatio()
{
    QFETCH(double, ratio);
    KerfGen plugin;
    plugin.setMachineType(2);
    plugin.codeRatio = ratio;
    ProgramReader reader(&plugin);
    ContainerPtr container(reader.readProgramFile(m_files.write(QStringLiteral("essi.nc"), "6\n+100+0\n"),
                                                  Shx_Point(false)));
    QCOMPARE(describe(container.get()), QStringList{"4 L 0,0 > 10,0"});
    QCOMPARE(plugin.codeRatio, 10.0);
}

void TestProgramReader::missingFileIsToldAndAnswersFalse()
{
    QStringList messages;
    UserMessage::setSink([&messages](UserMessage::Icon, const QString &title, const QString &text) {
        messages << title + QStringLiteral(": ") + text;
    });
    KerfGen plugin;
    plugin.setMachineType(1);
    plugin.setFileName(m_files.path(QStringLiteral("no-such-program.nc")));
    // A non-null junk value proves that readProgram writes nullptr into the result on failure; it
    // is never dereferenced.
    Shx_Container *container = reinterpret_cast<Shx_Container *>(1);
    QVERIFY(!plugin.readProgram(&container));
    QCOMPARE(container, nullptr);
    // The sink is removed before the messages are checked, so the lambda never outlives the local
    // list it captures.
    UserMessage::setSink({});
    QCOMPARE(messages, QStringList{"Warning: Failed to open file!"});
}

void TestProgramReader::readProgramHandsOverTheContainer()
{
    KerfGen plugin;
    plugin.setMachineType(1);
    plugin.setOrigin(Shx_Point(5, 5));
    plugin.setFileName(m_files.write(QStringLiteral("handover.nc"), "G01 X1 Y0\n"));
    Shx_Container *container = nullptr;
    QVERIFY(plugin.readProgram(&container));
    ContainerPtr owned(container);
    // The plugin's origin moves the start: G01 X1 from 5,5 ends at 6,5.
    QCOMPARE(describe(container), QStringList{"4 L 5,5 > 6,5"});
    // A caller that passes no result pointer still gets a sound answer.
    QVERIFY(plugin.readProgram(nullptr));
}

void TestProgramReader::badInputGivesAContainer_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QByteArray>("content");

    // A fixed seed gives the same 64 KiB of garbage on every run.
    QByteArray garbage(64 * 1024, '\0');
    QRandomGenerator random(5);
    for (char &c : garbage)
        c = static_cast<char>(random.bounded(256));
    QTest::newRow("empty file") << 1 << QByteArray();
    QTest::newRow("binary garbage") << 1 << garbage;
    QTest::newRow("binary garbage with a G") << 1 << "G" + garbage;
    QTest::newRow("a file of only signs") << 2 << QByteArray(100000, '+');
    QTest::newRow("five signs alone") << 2 << QByteArray("6\n+-+-+\n");
    QTest::newRow("a line of 100000 characters") << 1 << "G01 X" + QByteArray(100000, '9') + "\n";
    QTest::newRow("digits that overflow a double") << 2 << "+" + QByteArray(400, '9') + "+1\n";
    QTest::newRow("NUL bytes inside move lines") << 1 << QByteArray("G01 X5\0Y9\n", 10);
}

void TestProgramReader::badInputGivesAContainer()
{
    QFETCH(int, dialect);
    QFETCH(QByteArray, content);
    KerfGen plugin;
    plugin.setMachineType(dialect);
    ProgramReader reader(&plugin);
    ContainerPtr container(reader.readProgramFile(m_files.write(QStringLiteral("bad.nc"), content), Shx_Point()));
    // Damaged input must still give a container, and every start and end point in it must be
    // finite.
    QVERIFY(container);
    for (const Shx_Entity *entity : container->children) {
        QVERIFY(qIsFinite(entity->startPoint().x) && qIsFinite(entity->startPoint().y));
        QVERIFY(qIsFinite(entity->endPoint().x) && qIsFinite(entity->endPoint().y));
    }
}

void TestProgramReader::leadingNumber_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << QByteArray("12.5") << 12.5;
    QTest::newRow("signs") << QByteArray("-0.25") << -0.25;
    QTest::newRow("plus sign") << QByteArray("+3") << 3.0;
    QTest::newRow("trailing point") << QByteArray("5.") << 5.0;
    QTest::newRow("leading point") << QByteArray(".5") << 0.5;
    // Only the longest leading number counts: "1.2.3" reads as 1.2.
    QTest::newRow("stops at a second point") << QByteArray("1.2.3") << 1.2;
    QTest::newRow("two signs are no number") << QByteArray("--5") << 0.0;
    QTest::newRow("lone point") << QByteArray(".") << 0.0;
    QTest::newRow("empty") << QByteArray() << 0.0;
    // A value too large for a double, like infinity and nan, reads as 0 rather than inf.
    QTest::newRow("overflow reads as 0") << QByteArray(400, '9') << 0.0;
    QTest::newRow("inf is no number") << QByteArray("inf") << 0.0;
    QTest::newRow("signed infinity is no number") << QByteArray("-Infinity") << 0.0;
    QTest::newRow("nan is no number") << QByteArray("nan") << 0.0;
    QTest::newRow("nan with payload is no number") << QByteArray("+NAN(1)") << 0.0;
}

void TestProgramReader::leadingNumber()
{
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    // The string_view takes an explicit size, so the empty row and any bytes after the text are
    // handled by length and not by a terminating NUL.
    QCOMPARE(::leadingNumber(std::string_view(text.constData(), text.size())), value);
}

QTEST_GUILESS_MAIN(TestProgramReader)
#include "tst_program_reader.moc"
