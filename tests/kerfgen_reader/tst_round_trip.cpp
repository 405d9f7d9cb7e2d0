// The strongest check of reading: a program written from a job and read back
// gives the job's moves in order, with their move kinds, end points where the
// printed numbers put them, arcs with their centre and direction. One row per
// dialect; a dialect whose program the reader cannot understand says why.
#include "DialectCatalogue.h"
#include "Geometry.h"
#include "KerfGen.h"
#include "ReaderFixture.h"
#include "UserMessage.h"

#include <QtTest>

#include <cmath>

using namespace common;
using namespace kerfgen;

class TestRoundTrip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void writtenProgramReadsBack_data();
    void writtenProgramReadsBack();
    void markingOffsetIsUndone_data();
    void markingOffsetIsUndone();

private:
    ScratchFiles m_files;
};

namespace {

constexpr double kPi = 3.14159265358979323846;

// One part with a lead-in, lines, a counter-clockwise and a clockwise
// quarter arc and a tail; one hole that is a full circle; and a mark.
// Every end point lies on the 0.001 grid, so printing loses nothing.
struct Job {
    Shx_Container leadIn, path, tail, hole, mark;
    ContourRecord part{}, circle{}, marking{};

    Job()
    {
        leadIn.children << new Shx_Line(Shx_Point(10, 5), Shx_Point(15, 10));
        path.children << new Shx_Line(Shx_Point(15, 10), Shx_Point(35, 10))
                      << new Shx_Arc(Shx_Point(35, 20), 10, -kPi / 2, 0, false)
                      << new Shx_Line(Shx_Point(45, 20), Shx_Point(45, 40))
                      << new Shx_Arc(Shx_Point(35, 40), 10, 0, -kPi / 2, true)
                      << new Shx_Line(Shx_Point(35, 30), Shx_Point(15, 30));
        tail.children << new Shx_Line(Shx_Point(15, 30), Shx_Point(15, 25));
        hole.children << new Shx_Circle(Shx_Point(70, 25), 5);
        mark.children << new Shx_Line(Shx_Point(5, 50), Shx_Point(25, 50));
        part.leadIn = &leadIn;
        part.path = &path;
        part.tail = &tail;
        circle.path = &hole;
        marking.path = &mark;
    }
};

const QStringList kMarkMoves = {"1 L 0,0 > 5,50", "2 L 5,50 > 25,50", "1 L 25,50 > 0,0"};

// The job's cutting moves; k is the kind the first cut after a rapid gets.
QStringList partMoves(int k)
{
    const QString first = QString::number(k);
    return {"1 L 0,0 > 10,5",
            first + " L 10,5 > 15,10",
            "4 L 15,10 > 35,10",
            "4 A 35,10 > 45,20 c 35,20 ccw",
            "4 L 45,20 > 45,40",
            "4 A 45,40 > 35,30 c 35,40 cw",
            "4 L 35,30 > 15,30",
            "4 L 15,30 > 15,25",
            "1 L 15,25 > 65,25",
            first + " A 65,25 > 75,25 c 70,25 ccw",
            "4 A 75,25 > 65,25 c 70,25 ccw"};
}

// Dialects whose programs do not read back as written, and why.
struct Exception {
    int dialect;
    const char *why;
};
const Exception kExceptions[] = {
    {34, "the reader takes M08/M07 as this dialect's marking codes, but its marking moves are switched with "
         "M09/M10 like the other spaced EIA dialects, so marks read as cuts"},
    {41, "the reader negates I and J for this dialect, the writer prints them as centre minus start like plain "
         "EIA, so arc centres land mirrored"},
    {58, "this dialect has no contour writer: cutting and rapid moves print no text, only the marks can be read"},
};

QString exceptionFor(int dialect)
{
    for (const Exception &e : kExceptions) {
        if (e.dialect == dialect)
            return QString::fromUtf8(e.why);
    }
    return QString();
}

// Dialects with a part writer of their own that cuts moves into pieces
// (corner slow-downs, pierce and lead steps): the pieces are one job move.
bool splitsMoves(int dialect)
{
    return dialect == 71 || dialect == 72 || dialect == 74 || dialect == 75;
}

struct Move {
    int kind;
    char type; // 'L' line, 'A' arc, 'C' circle
    Shx_Point start, end, centre;
    double radius;
    bool clockwise;
};

bool near(const Shx_Point &a, const Shx_Point &b)
{
    return std::abs(a.x - b.x) < 1e-3 && std::abs(a.y - b.y) < 1e-3;
}

// True when b continues a as the same line or the same arc.
bool continues(const Move &a, const Move &b)
{
    if (a.kind != b.kind || a.type != b.type || !near(a.end, b.start))
        return false;
    if (a.type == 'A') // two halves of a full circle stay two
        return near(a.centre, b.centre) && a.clockwise == b.clockwise && !near(a.start, b.end);
    if (a.type != 'L')
        return false;
    const Shx_Point u = a.end - a.start;
    const Shx_Point v = b.end - b.start;
    return std::abs(u.x * v.y - u.y * v.x) < 1e-3 * u.length() * v.length() && u.x * v.x + u.y * v.y > 0;
}

// The moves read back on the 0.001 grid the programs print, with pieces of
// one move joined again when asked.
QStringList readMoves(const Shx_Container *program, bool joinPieces)
{
    QList<Move> moves;
    for (const Shx_Entity *e : program->children) {
        const char type = e->isCircle() ? 'C' : e->isArc() ? 'A' : 'L';
        const Move move{e->moveKind(), type, e->startPoint(), e->endPoint(), e->centerPoint(), e->radius(),
                        e->isClockwise()};
        if (joinPieces && !moves.isEmpty() && continues(moves.last(), move))
            moves.last().end = move.end;
        else
            moves << move;
    }
    auto number = [](double v) {
        const double rounded = std::round(v * 1000) / 1000;
        return QString::number(rounded == 0.0 ? 0.0 : rounded, 'g', 12);
    };
    auto point = [&number](const Shx_Point &p) { return number(p.x) + QLatin1Char(',') + number(p.y); };
    QStringList lines;
    for (const Move &m : moves) {
        const QString kind = QString::number(m.kind);
        if (m.type == 'C')
            lines << kind + " C " + point(m.centre) + " r " + number(m.radius);
        else if (m.type == 'A')
            lines << kind + " A " + point(m.start) + " > " + point(m.end) + " c " + point(m.centre)
                         + (m.clockwise ? " cw" : " ccw");
        else
            lines << kind + " L " + point(m.start) + " > " + point(m.end);
    }
    return lines;
}

// Dialects whose program marks the pierce the reader looks for (a "G04"
// line right before the first cut).
bool marksPierce(int dialect)
{
    return dialect == 62;
}

} // namespace

void TestRoundTrip::initTestCase()
{
    // Dialects that cannot mark say so once per program; that is not tested here.
    UserMessage::setSink([](UserMessage::Icon, const QString &, const QString &) {});
}

void TestRoundTrip::cleanupTestCase()
{
    UserMessage::setSink({});
}

void TestRoundTrip::writtenProgramReadsBack_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<bool>("withMarks");
    QTest::addColumn<QString>("why");
    for (int n = kFirstDialect; n <= kLastDialect; ++n) {
        const bool canMark = dialect(n)->marking != Marking::None;
        QTest::addRow("dialect %d", n) << n << canMark << exceptionFor(n);
    }
}

void TestRoundTrip::writtenProgramReadsBack()
{
    QFETCH(int, dialect);
    QFETCH(bool, withMarks);
    QFETCH(QString, why);

    KerfGen plugin;
    plugin.setMachineType(dialect);
    plugin.setParameters({{QStringLiteral("Decimals"), 3},
                          {QStringLiteral("CodeRatio"), plugin.defaultCodeRatio(dialect)},
                          {QStringLiteral("Thickness"), 6.0}});
    plugin.setSheet(nullptr);
    plugin.setFileName(m_files.path(QStringLiteral("dialect%1.nc").arg(dialect)));
    Job job;
    QList<ContourRecord *> marks;
    if (withMarks)
        marks << &job.marking;
    QVERIFY(plugin.writeProgram(marks, {&job.part, &job.circle}));

    Shx_Container *result = nullptr;
    QVERIFY(plugin.readProgram(&result));
    ContainerPtr program(result);
    const QStringList expected = (withMarks ? kMarkMoves : QStringList()) + partMoves(marksPierce(dialect) ? 3 : 4);
    const QStringList moves = readMoves(program.get(), splitsMoves(dialect));
    if (!why.isEmpty()) {
        QVERIFY2(moves != expected, "reads back now: drop the exception");
        QSKIP(qPrintable(why));
    }
    QCOMPARE(moves, expected);
}

void TestRoundTrip::markingOffsetIsUndone_data()
{
    QTest::addColumn<int>("dialect");
    for (int n : {1, 17, 18, 19, 21, 25, 26, 36, 2, 3, 20, 28, 29, 33, 56})
        QTest::addRow("dialect %d", n) << n;
}

// The writer shifts the marking pass by the marking tool's offset and takes
// it off again after the pass: marks read where the job has them, and the
// first rapid after the pass starts where the cutting tool then stands.
void TestRoundTrip::markingOffsetIsUndone()
{
    QFETCH(int, dialect);
    KerfGen plugin;
    plugin.setMachineType(dialect);
    plugin.setParameters({{QStringLiteral("Decimals"), 3}, {QStringLiteral("MarkOffsetX"), 20.0},
                          {QStringLiteral("MarkOffsetY"), -5.0},
                          {QStringLiteral("CodeRatio"), plugin.defaultCodeRatio(dialect)}});
    plugin.setSheet(nullptr);
    plugin.setFileName(m_files.path(QStringLiteral("offset%1.nc").arg(dialect)));
    Job job;
    QVERIFY(plugin.writeProgram({&job.marking}, {&job.part, &job.circle}));

    Shx_Container *result = nullptr;
    QVERIFY(plugin.readProgram(&result));
    ContainerPtr program(result);
    QStringList expected = kMarkMoves + partMoves(4);
    expected[0] = QStringLiteral("1 L 20,-5 > 5,50");
    expected[3] = QStringLiteral("1 L -20,5 > 10,5");
    QCOMPARE(readMoves(program.get(), false), expected);
}

QTEST_GUILESS_MAIN(TestRoundTrip)
#include "tst_round_trip.moc"
