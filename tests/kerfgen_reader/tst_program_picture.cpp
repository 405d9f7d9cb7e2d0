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
};

namespace {

Shx_Entity *line(int kind, double x0, double y0, double x1, double y1)
{
    auto *entity = new Shx_Line(Shx_Point(x0, y0), Shx_Point(x1, y1));
    entity->setMoveKind(kind);
    return entity;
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

QTEST_MAIN(TestProgramPicture)
#include "tst_program_picture.moc"
