// Reading a program in one pass gives exactly, bit for bit, what two passes
// give: a first pass over the whole file for its kind and its last
// marking-end line, then the G-code or ESSI reader told that line. The first
// pass is written out here the plain way, as the reference.
#include "KerfGen.h"
#include "ProgramReader.h"
#include "ReaderFixture.h"
#include "Shx_Entity.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <cstdio>
#include <string_view>

using namespace kerfgen;

class TestSinglePass : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsAsTwoPassesWould_data();
    void readsAsTwoPassesWould();

private:
    ScratchFiles m_files;
};

namespace {

enum class Kind { Eia, Gen, Essi };

struct FirstPass {
    Kind kind = Kind::Essi;
    int markingEnd = -1;
};

// Lines of at most 99 characters, counted from 1; the first line holding
// "GENERAL_DATA" or a "G" decides the kind; the last line without "G", "+",
// "-", "N", "F", "K", "D" holding "10" or "ZPMCESSI" ends the marking.
FirstPass firstPass(const QString &path)
{
    FirstPass pass;
    bool eia = false;
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "r");
    char buffer[100];
    for (int number = 1; std::fgets(buffer, sizeof buffer, file); ++number) {
        const std::string_view line(buffer);
        if (line.find("GENERAL_DATA") != std::string_view::npos) {
            if (!eia)
                pass.kind = Kind::Gen;
            break;
        }
        if (line.find('G') != std::string_view::npos) {
            eia = true;
            continue;
        }
        if (line.find_first_of("+-NFKD") != std::string_view::npos)
            continue;
        if (line.find("10") != std::string_view::npos || line.find("ZPMCESSI") != std::string_view::npos)
            pass.markingEnd = number;
    }
    std::fclose(file);
    if (eia)
        pass.kind = Kind::Eia;
    return pass;
}

// Every entity with its numbers in hexadecimal, so nothing is rounded away.
QStringList exactly(const Shx_Container *container)
{
    QStringList lines;
    if (!container)
        return {QStringLiteral("null")};
    for (const Shx_Entity *e : container->children) {
        const Shx_Point a = e->isCircle() ? e->centerPoint() : e->startPoint();
        const Shx_Point b = e->isLine() ? e->endPoint() : e->centerPoint();
        lines << QString::asprintf("%d %d%d%d %a %a %a %a %a %a %a %a %d", e->moveKind(), e->isLine(), e->isArc(),
                                   e->isCircle(), a.x, a.y, a.z, b.x, b.y, e->radius(), e->startAngle(),
                                   e->endAngle(), e->isClockwise());
    }
    return lines;
}

QByteArray pick(QRandomGenerator &random, std::initializer_list<const char *> choices)
{
    return QByteArray(choices.begin()[random.bounded(int(choices.size()))]);
}

QByteArray number(QRandomGenerator &random)
{
    return QByteArray::number(random.bounded(-5000, 5000) / 10.0, 'f', random.bounded(4));
}

// A G-code line: mostly moves, some code lines, now and then a marking end,
// a long line, a NUL, a line break of another kind.
QByteArray eiaLine(QRandomGenerator &random)
{
    switch (random.bounded(16)) {
    case 0:
        return pick(random, {"M09", "M10", "M11", "M12", "M07", "M08", "G04", "M05", "G10S2", "(PART 10)", "10"});
    case 1:
        return "G00 X" + number(random) + " Y" + number(random);
    case 2:
        return "G02 X" + number(random) + " Y" + number(random) + " I" + number(random) + " J" + number(random);
    case 3:
        return "G03 X0 Y0 I" + number(random) + " J" + number(random);
    case 4:
        return QByteArray(random.bounded(60, 240), ' ') + pick(random, {"M10", "G01 X5 Y5", "+1", "10"});
    case 5:
        return pick(random, {"M10", "G01 X1 Y2", "10"}) + QByteArray(1, '\0') + pick(random, {"G", "+", "M10"});
    case 6:
        return pick(random, {"M10\r", "G01 X3 Y1\r", "", "N10 M10", "F1000"});
    default:
        return "G01 X" + number(random) + " Y" + number(random);
    }
}

QByteArray signedNumber(QRandomGenerator &random)
{
    const int value = random.bounded(-3000, 3000);
    return (value < 0 ? "-" : "+") + QByteArray::number(qAbs(value));
}

// A line of ESSI code: function codes, moves and arcs, several tokens to a
// line now and then, a token too long to read.
QByteArray essiLine(QRandomGenerator &random)
{
    switch (random.bounded(12)) {
    case 0:
    case 1:
        return pick(random, {"5", "6", "7", "8", "9", "10", "110", "111", "ZPMCHF", "ZPMCESSI", "41", "3", "4", "29"});
    case 2:
        return signedNumber(random) + signedNumber(random) + signedNumber(random) + signedNumber(random)
            + pick(random, {"+", "-"});
    case 3:
        return "5 " + signedNumber(random) + signedNumber(random) + " 6\t7";
    case 4:
        return "+" + QByteArray(random.bounded(50, 120), '1') + "+0";
    case 5:
        return QByteArray(random.bounded(80, 200), ' ') + pick(random, {"10", "+1+1", "8"});
    default:
        return signedNumber(random) + signedNumber(random);
    }
}

QByteArray randomProgram(QRandomGenerator &random, bool essi, int lines)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += (essi ? essiLine(random) : eiaLine(random)) + '\n';
    if (random.bounded(2))
        text.chop(1); // a last line without its line break
    return text;
}

// The file is read in blocks, and all a block shows is known before the
// reader reaches it. Each "@" in a row stands for more than a block of lines
// that change nothing, so that the reader meets the lines after it only
// after it has gone past the lines before it.
void addRow(const char *name, int dialect, QByteArray program)
{
    const bool essi = dialect == 2 || dialect == 3;
    const QByteArray neutral = essi ? "3\n" : "G40\n";
    program.replace('@', neutral.repeated(300 * 1024 / neutral.size()));
    QTest::newRow(name) << dialect << program;
}

} // namespace

void TestSinglePass::readsAsTwoPassesWould_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QByteArray>("program");

    addRow("a later marking end overturns the rapid that passed the first", 1,
           "@G00 X1 Y1\nM10\nG00 X2 Y0\nG00 X3 Y0\nG01 X1 Y1\n@M10\nG00 X5 Y5\nG00 X5 Y5\nG01 X1 Y0\n");
    addRow("the first marking end found puts the offset on from the start", 1,
           "G01 X1 Y1\nG00 X2 Y2\nG01 X3 Y3\n@M10\nG00 X1 Y0\n");
    addRow("a marking end on a last line without its line break", 1, "G00 X1 Y1\nG01 X2 Y2\nM10");
    addRow("a marking end inside a line longer than the reader's", 1,
           "@G00 X1 Y1\n" + QByteArray(150, ' ') + "M10\nG00 X1 Y1\n@" + QByteArray(90, ' ')
               + "M10 G00 X1 Y2\nG00 X1 Y1\n");
    addRow("nothing after GENERAL_DATA ends the marking", 1,
           "G00 X1 Y1\nM10\nG00 X1 Y1\n@GENERAL_DATA\nM10\nG00 X2 Y2\n");
    static const char kNul[] = "M10\nG00 X1 Y1\n@G01\0M10\nM10\0G\nG00 X1 Y1\n";
    addRow("a marking end hidden behind a NUL", 1, QByteArray(kNul, sizeof kNul - 1));
    addRow("absolute dialect whose marking stops on a move line", 65,
           "G10S2\nG00 X1 Y1\nG01 X2 Y2 M05\nM10\nG00 X3 Y3\n@M10\nG01 X4 Y4\n");
    addRow("ESSI rapid that passed an end a later end overturns", 2,
           "114\n5\n-100+0\n6\n110\n+50+0\n111\n5\n-150-50\n@110\n+1+1\n111\n5\n+300+0\n7\n+1+1\n");
    addRow("ESSI second tool marking twice", 3,
           "ZPMCHF\n5\n+10+0\n7\n+5+0\n8\nZPMCESSI\n5\n+0+5\n+1+1\n@ZPMCHF\n7\n+5+0\n8\nZPMCESSI\n5\n+1+1\n6\n"
           "+2+0\n");
    addRow("ESSI tokens many to a line run ahead of the line count", 2,
           "110 +1+1 +1+1 +1+1 +1+1 111 5 +1+1 5 +2+2\n10\n5 +3+3 6 +4+4\n@10\n5\n+1+0\n");
    addRow("ESSI code that turns out to be G-code blocks later", 2, "5\n+100-20\n6\n@G01 X1 Y1\nM10\nG00 X1 Y0\n");
    addRow("ESSI code that turns out to be a .gen file blocks later", 2, "5\n+100-20\n6\n@GENERAL_DATA\n");

    // Programs made at random, small ones and ones of several blocks.
    QRandomGenerator random(1611);
    static const int kDialects[] = {1, 65, 2, 3};
    for (int dialect : kDialects) {
        const bool essi = dialect == 2 || dialect == 3;
        for (int n = 0; n < 40; ++n) {
            const int lines = n % 20 == 19 ? 20000 : random.bounded(1, 300);
            QTest::addRow("random dialect %d #%d (%d lines)", dialect, n, lines)
                << dialect << randomProgram(random, essi, lines);
        }
    }
}

void TestSinglePass::readsAsTwoPassesWould()
{
    QFETCH(int, dialect);
    QFETCH(QByteArray, program);
    const QString path = m_files.write(QStringLiteral("program.gen"), program);
    const FirstPass pass = firstPass(path);

    auto plugin = [dialect] {
        auto kerfGen = std::make_unique<KerfGen>();
        kerfGen->setMachineType(dialect);
        // Below 1 for ESSI, which raises it: a file that turns out to be
        // G-code must be read with the ratio as it was.
        kerfGen->codeRatio = (dialect == 2 || dialect == 3) ? 0.5 : 10.0;
        kerfGen->markOffset = Shx_Point(20.0, -5.0);
        kerfGen->backend = QStringLiteral("nc");
        return kerfGen;
    };
    const Shx_Point origin(100.0, 50.0);
    const auto onePassPlugin = plugin();
    ProgramReader onePass(onePassPlugin.get());
    ContainerPtr read(onePass.readProgramFile(path, origin));

    const auto twoPassPlugin = plugin();
    ProgramReader twoPass(twoPassPlugin.get());
    // An empty file sets the dialect's flags and the origin, and reads nothing.
    delete twoPass.readProgramFile(m_files.write(QStringLiteral("empty.nc"), QByteArray()), origin);
    ContainerPtr expected(pass.kind == Kind::Eia    ? twoPass.readEiaProgram(path, pass.markingEnd)
                          : pass.kind == Kind::Gen ? twoPass.convertGenProgram(path)
                                                   : twoPass.readEssiProgram(path, pass.markingEnd));
    QCOMPARE(exactly(read.get()), exactly(expected.get()));
    QCOMPARE(onePassPlugin->codeRatio, twoPassPlugin->codeRatio);
}

QTEST_GUILESS_MAIN(TestSinglePass)
#include "tst_single_pass.moc"
