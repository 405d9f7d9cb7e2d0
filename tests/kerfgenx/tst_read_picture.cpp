// The host's picture of a program read back draws drilled holes and text
// marks apart from cuts: an operator must not take a hole for a small cut
// contour or engraved text for a cut through the plate.
#include "Geometry.h"
#include "ProgramPicture.h"
#include "ProgramSummary.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The drawing without the header lines, whose figures differ anyway.
QImage drawing(Shx_Container &program)
{
    const ProgramSummary summary = summarize(program);
    const ProgramPicture picture(program, summary, nullptr, QStringLiteral("test"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.png"));
    QImage image;
    if (!picture.writePng(path) || !image.load(path))
        return {};
    return image.copy(0, 90, image.width(), image.height() - 90);
}

Shx_Entity *tagged(Shx_Entity *entity, int kind)
{
    entity->setMoveKind(kind);
    return entity;
}

} // namespace

class TestReadPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drawnApartFromCuts_data();
    void drawnApartFromCuts();
};

void TestReadPicture::drawnApartFromCuts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("circle");
    QTest::newRow("drilled hole") << 6 << true;
    QTest::newRow("text mark") << 5 << false;
}

// The same program twice, once with the entity as a cut: a cut comes first
// in both, so pierce rings and bounds are the same and only the entity's
// own drawing can differ.
void TestReadPicture::drawnApartFromCuts()
{
    QFETCH(int, kind);
    QFETCH(bool, circle);
    QImage pictures[2];
    for (int i = 0; i < 2; ++i) {
        const int entityKind = i == 0 ? 4 : kind;
        Shx_Container program;
        program.children << tagged(new Shx_Line({0, 0}, {400, 0}), 4) << tagged(new Shx_Line({400, 0}, {400, 300}), 4);
        program.children << tagged(circle ? static_cast<Shx_Entity *>(new Shx_Circle({200, 150}, 20))
                                          : new Shx_Line({100, 150}, {300, 150}),
                                   entityKind);
        pictures[i] = drawing(program);
        QVERIFY(!pictures[i].isNull());
    }
    QVERIFY(pictures[0] != pictures[1]);
}

QTEST_MAIN(TestReadPicture)
#include "tst_read_picture.moc"
