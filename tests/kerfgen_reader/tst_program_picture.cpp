// What the host's read command tells an operator: the move counts and
// pierces of a program read back, and its picture for any shape of program.
#include "Geometry.h"
#include "ProgramPicture.h"
#include "ProgramSummary.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void countsMovesAndPierces();
    void emptyProgramHasNoBounds();
    void drawsAnyProgram_data();
    void drawsAnyProgram();
    void svgHasOnePathPerRun();
    void longProgramMergesShortMoves_data();
    void longProgramMergesShortMoves();
};

namespace {

Shx_Entity *line(int kind, double x0, double y0, double x1, double y1)
{
    auto *entity = new Shx_Line(Shx_Point(x0, y0), Shx_Point(x1, y1));
    entity->setMoveKind(kind);
    return entity;
}

QByteArray svgOf(const Shx_Container &program, const ProgramSummary &summary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.svg"));
    if (!ProgramPicture(program, summary, nullptr, QStringLiteral("test")).writeSvg(path))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestProgramPicture::countsMovesAndPierces()
{
    Shx_Container program;
    program.children << line(1, 0, 0, 10, 0)     // rapid
                     << line(4, 10, 0, 20, 0)    // pierce: a cut after a rapid
                     << line(4, 20, 0, 20, 5)    // same cut goes on
                     << line(2, 20, 5, 23, 9)    // marking
                     << line(3, 23, 9, 23, 19);  // pierce: a cut after marking
    const ProgramSummary s = summarize(program);
    QCOMPARE(s.rapids, 1);
    QCOMPARE(s.markings, 1);
    QCOMPARE(s.firstCuts, 1);
    QCOMPARE(s.cuts, 2);
    QCOMPARE(s.pierces, 2);
    QCOMPARE(s.rapidLength, 10.0);
    QCOMPARE(s.markLength, 5.0);
    QCOMPARE(s.cutLength, 25.0);
    QVERIFY(s.hasBounds);
    QCOMPARE(s.bounds, QRectF(0, 0, 23, 19));
}

void TestProgramPicture::emptyProgramHasNoBounds()
{
    Shx_Container program;
    const ProgramSummary s = summarize(program);
    QVERIFY(!s.hasBounds);
    QCOMPARE(s.pierces, 0);
}

void TestProgramPicture::drawsAnyProgram_data()
{
    QTest::addColumn<QList<QRectF>>("lines"); // each rect: from topLeft to bottomRight
    QTest::addColumn<bool>("withSheet");
    QTest::newRow("empty program") << QList<QRectF>() << false;
    QTest::newRow("empty program on a sheet") << QList<QRectF>() << true;
    QTest::newRow("one point") << QList<QRectF>{QRectF(QPointF(5, 5), QPointF(5, 5))} << false;
    QTest::newRow("one vertical line") << QList<QRectF>{QRectF(QPointF(0, 0), QPointF(0, 5000))} << false;
    QTest::newRow("a long thin strip") << QList<QRectF>{QRectF(QPointF(0, 0), QPointF(12000, 1))} << true;
}

void TestProgramPicture::drawsAnyProgram()
{
    QFETCH(QList<QRectF>, lines);
    QFETCH(bool, withSheet);
    Shx_Container program;
    for (const QRectF &l : lines)
        program.children << line(4, l.left(), l.top(), l.right(), l.bottom());
    Shx_Container sheet;
    sheet.children << line(0, 0, 0, 3000, 0) << line(0, 3000, 0, 3000, 1500) << line(0, 3000, 1500, 0, 1500)
                   << line(0, 0, 1500, 0, 0);
    sheet.updateBounds();
    const ProgramSummary summary = summarize(program);
    const ProgramPicture picture(program, summary, withSheet ? &sheet : nullptr, QStringLiteral("test"));

    QTemporaryDir dir;
    QVERIFY(picture.writePng(dir.filePath(QStringLiteral("p.png"))));
    QVERIFY(picture.writeSvg(dir.filePath(QStringLiteral("p.svg"))));
    const QImage image(dir.filePath(QStringLiteral("p.png")));
    QCOMPARE(image.size(), picture.size());
    // The picture keeps a sane size whatever the program's proportions.
    QVERIFY(image.width() >= 800 && image.width() <= 2000);
    QVERIFY(image.height() >= 150 && image.height() <= 1500);
}

// Each run of moves of one kind is one path of the SVG, whatever the number
// of moves in it.
void TestProgramPicture::svgHasOnePathPerRun()
{
    Shx_Container one;
    one.children << line(1, 0, 0, 10, 0) << line(4, 10, 0, 20, 0);
    Shx_Container runs;
    runs.children << line(1, 0, 0, 10, 0) << line(4, 10, 0, 20, 0) << line(4, 20, 0, 20, 5)
                  << line(4, 20, 5, 10, 5) << line(1, 10, 5, 30, 30) << line(4, 30, 30, 40, 30)
                  << line(4, 40, 30, 40, 40) << line(2, 40, 40, 50, 50) << line(2, 50, 50, 60, 50);
    const QByteArray a = svgOf(one, summarize(one));
    const QByteArray b = svgOf(runs, summarize(runs));
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    // Five runs against two; the second pierce's ring is a circle.
    QCOMPARE(b.count("<path") - a.count("<path"), 3);
    QCOMPARE(b.count("<circle") - a.count("<circle"), 1);
}

void TestProgramPicture::longProgramMergesShortMoves_data()
{
    QTest::addColumn<int>("moves");
    QTest::addColumn<bool>("merged");
    QTest::newRow("a sheet's program: every move drawn") << 2000 << false;
    QTest::newRow("a very long program: moves under a pixel merged") << 100000 << true;
}

// A straight cut of many tiny moves, 1000 mm long: merged or not, the cut
// is drawn all the way to its end, and the picture says when moves were
// merged.
void TestProgramPicture::longProgramMergesShortMoves()
{
    QFETCH(int, moves);
    QFETCH(bool, merged);
    Shx_Container program;
    program.children << line(1, 0, 0, 0, 0);
    const double step = 1000.0 / moves;
    for (int i = 0; i < moves; ++i)
        program.children << line(4, i * step, 0, (i + 1) * step, 0);
    program.children << line(1, 1000, 0, 1000, 600);
    const ProgramSummary summary = summarize(program);
    const ProgramPicture picture(program, summary, nullptr, QStringLiteral("test"));

    QTemporaryDir dir;
    QVERIFY(picture.writePng(dir.filePath(QStringLiteral("p.png"))));
    QVERIFY(picture.writeSvg(dir.filePath(QStringLiteral("p.svg"))));
    const QImage image(dir.filePath(QStringLiteral("p.png")));
    // The cut's row: the first pixel row from the bottom of the drawing in
    // the cut's blue (blended with the white, long programs having thin
    // lines) under the cut's middle.
    auto cut = [&image](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.blue() - c.red() > 45;
    };
    int row = -1;
    for (int y = image.height() - 1; y > 0 && row < 0; --y) {
        if (cut(image.width() / 2, y))
            row = y;
    }
    QVERIFY(row > 0);
    int first = image.width(), last = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (cut(x, row)) {
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    // The picture is as wide as the world with its air (2 % a side): the
    // cut ends 1020 mm right of the drawing's left edge, 48 px in.
    const double end = 48 + 1020 * (1600 - 2 * 48) / 1040.0;
    QVERIFY2(std::abs(last - end) < 2, qPrintable(QString::number(last)));
    QVERIFY(first < 48 + 40);

    QFile svg(dir.filePath(QStringLiteral("p.svg")));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QCOMPARE(svg.readAll().contains("shorter than a pixel drawn merged"), merged);
}

QTEST_MAIN(TestProgramPicture)
#include "tst_program_picture.moc"
