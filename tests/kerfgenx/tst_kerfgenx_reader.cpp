// Programs read back into tagged geometry: a round trip per machine family,
// then the reader's own rules on hand-written program text.
#include "KerfGenX.h"
#include "PlanFixture.h"
#include "UserMessage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace common;

namespace P = QGX_Parameter;

#include <memory>

namespace {

// "kind type x,y": L line, A arc, C circle; the end point (a circle's
// centre) to two decimals.
QStringList describe(const Shx_Container &program)
{
    QStringList result;
    for (const Shx_Entity *e : program.children) {
        const char type = e->isLine() ? 'L' : e->isArc() ? 'A' : e->isCircle() ? 'C' : '?';
        const Shx_Point p = e->isCircle() ? e->centerPoint() : e->endPoint();
        QString text = QString::asprintf("%d %c %.2f,%.2f", e->moveKind(), type, p.x, p.y);
        if (e->isCircle())
            text += QString::asprintf(" r%.2f", e->radius());
        result << text.replace(QLatin1String("-0.00"), QLatin1String("0.00"));
    }
    return result;
}

void configure(KerfGenX &plugin, int family, const QString &path)
{
    plugin.m_machineType = family;
    plugin.setParameters({{P::CodeRatio, 1.0}, {P::Decimals, 2}, {P::PlateLength, 3000}, {P::PlateWidth, 1500},
                          {P::Thickness, 4}, {P::FilePath, path}, {P::MachineWidth, 1500}, {P::CutSpeed, 2.0}});
}

// A marking path, a text and a triangle; for family 2 a text, a hole and a
// short contour; for family 4 one strip for torch 4. With markers beside the
// torch the marking path begins with a half turn.
void buildPlan(PlanFixture &plan, KerfGenX &plugin, bool markers)
{
    QGX_PartTask *part = plan.part(QStringLiteral("P"));
    switch (plugin.m_machineType) {
    case 2:
        part->texts << QGX_TextRecord{QStringLiteral("A"), {100, 100}, 30, 0};
        part->holes << plan.hole({200, 200}, 12, 1);
        part->contours << plan.contour(plan.container({new Shx_Line({300, 300}, {400, 300})}),
                                       plan.container({new Shx_Line({300, 295}, {300, 300})}));
        break;
    case 4:
        plugin.extraMap = {{4, 250}};
        plugin.m_nozzleMap = {{4, 100}};
        plugin.machineWidth = 1600;
        part->contours << plan.strip({0, 1500}, {1000, 1500}, 4);
        break;
    default:
        if (markers) {
            plugin.pointA = {1, 2};
            plugin.pointB = {-3, 4};
            part->markPaths << plan.single(plan.container(
                {new Shx_Arc({50, 55}, 5, -M_PI / 2, M_PI / 2, false), new Shx_Line({50, 60}, {60, 60})}));
        } else {
            part->markPaths << plan.single(plan.container({new Shx_Line({50, 50}, {60, 50})}));
        }
        part->texts << QGX_TextRecord{QStringLiteral("AB"), {100, 100}, 30, 0};
        part->contours << plan.contour(plan.container({new Shx_Line({200, 200}, {300, 200}),
                                                       new Shx_Line({300, 200}, {200, 300}),
                                                       new Shx_Line({200, 300}, {200, 200})}));
        break;
    }
    plan.tasks << part;
}

} // namespace

class TestKerfGenXReader : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QStringList messages;

    QString program(const QString &name, const QString &text)
    {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Text))
            file.write(text.toUtf8());
        return file.fileName();
    }

    QStringList readBack(KerfGenX &plugin)
    {
        Shx_Container *result = nullptr;
        if (!plugin.readProgram(&result))
            return {QStringLiteral("nothing read")};
        const std::unique_ptr<Shx_Container> owned(result);
        return describe(*owned);
    }

private Q_SLOTS:
    void initTestCase();
    void init() { messages.clear(); }
    void cleanupTestCase() { UserMessage::setSink({}); }
    void roundTrip_data();
    void roundTrip();
    void drillBlock();
    void arcs_data();
    void arcs();
    void markerOffsets();
    void wordsStandAlone_data();
    void wordsStandAlone();
    void lineWithoutCodesIsRefused();
    void missingFile();
};

void TestKerfGenXReader::initTestCase()
{
    QVERIFY(dir.isValid());
    UserMessage::setSink([this](UserMessage::Icon, const QString &title, const QString &text) {
        messages << title + QLatin1String(": ") + text;
    });
}

void TestKerfGenXReader::roundTrip_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("markers"); // path marker at (1, 2), text marker at (-3, 4) from the torch
    QTest::addColumn<QStringList>("entities");
    const QStringList marks = {"1 L 50.00,50.00", "2 L 60.00,50.00", "1 L 100.00,100.00", "5 L 227.00,100.00",
                               "1 L 200.00,200.00", "4 L 300.00,200.00", "4 L 200.00,300.00"};
    const QStringList cut = {"1 L 200.00,200.00", "4 L 300.00,200.00", "4 L 200.00,300.00"};
    QTest::newRow("plasma: last element split") << 1 << false << marks + QStringList{"4 L 200.00,202.40", "4 L 200.00,200.00"};
    QTest::newRow("flame") << 3 << false << marks + QStringList{"4 L 200.00,200.00"};
    // Turned axes undone; the engraver's traverse sits beside the text; the
    // drill leaves a circle where the traverse ends.
    QTest::newRow("engrave drill cut") << 2 << false
                                       << QStringList{"1 L 775.00,1500.00", "1 L 0.00,1500.00",
                                                      "1 L 175.00,150.00", "1 L 200.00,200.00",
                                                      "6 C 200.00,200.00 r6.00", "1 L 300.00,295.00",
                                                      "4 L 300.00,300.00", "4 L 400.00,300.00",
                                                      "1 L 2625.00,1500.00"};
    // Torches 4 and 5 start from their home distances, space, align on the
    // plate edge, and the strip cut moves every active torch.
    QTest::newRow("strip cutting") << 4 << false
                                   << QStringList{"1 L 0.00,0.00", "1 L 0.00,-150.00", "1 L 0.00,0.00",
                                                  "1 L 0.00,-150.00", "1 L 0.00,1500.00", "1 L 0.00,1650.00",
                                                  "1 L 0.00,1400.00", "1 L 0.00,1550.00", "1 L 0.00,0.00",
                                                  "4 L 1000.00,1400.00", "4 L 1000.00,1550.00"};
    // The marks read where the markers beside the torch make them: the whole
    // path and the text shifted alike, the half turn round, and the cut
    // afterwards back at the torch.
    const QStringList shiftedMarks = {"1 L 50.00,50.00", "2 A 51.00,62.00", "2 L 61.00,62.00", "1 L 100.00,100.00",
                                      "5 L 224.00,104.00"};
    QTest::newRow("plasma, markers beside the torch")
        << 1 << true << shiftedMarks + cut + QStringList{"4 L 200.00,202.40", "4 L 200.00,200.00"};
    QTest::newRow("flame, markers beside the torch")
        << 3 << true << shiftedMarks + cut + QStringList{"4 L 200.00,200.00"};
}

void TestKerfGenXReader::roundTrip()
{
    QFETCH(int, family);
    QFETCH(bool, markers);
    QFETCH(QStringList, entities);
    KerfGenX plugin;
    configure(plugin, family, dir.filePath(QStringLiteral("round-trip-%1.mpg").arg(family)));
    PlanFixture plan;
    buildPlan(plan, plugin, markers);
    QVERIFY(plugin.writeProgram(plan.tasks));
    QCOMPARE(readBack(plugin), entities);
    QVERIFY(messages.isEmpty());

    // Each move of a mark or a cut starts where the one before it of the
    // same kind ended, and an arc's ends both lie on its circle.
    Shx_Container *read = nullptr;
    QVERIFY(plugin.readProgram(&read));
    const std::unique_ptr<Shx_Container> owned(read);
    for (int i = 0; i < owned->count(); ++i) {
        const Shx_Entity *e = owned->children.at(i);
        if (e->isArc()) {
            QVERIFY(qAbs(e->centerPoint().distanceTo(e->startPoint()) - e->radius()) < 1e-9);
            QVERIFY(qAbs(e->centerPoint().distanceTo(e->endPoint()) - e->radius()) < 1e-9);
        }
        const Shx_Entity *before = i > 0 ? owned->children.at(i - 1) : nullptr;
        if (before && before->moveKind() == e->moveKind() && e->moveKind() != 1 && !e->isCircle()
            && !before->isCircle() && family != 4)
            QVERIFY2(before->endPoint().distanceTo(e->startPoint()) < 1e-9, qPrintable(QString::number(i)));
    }
}

void TestKerfGenXReader::drillBlock()
{
    KerfGenX plugin;
    configure(plugin, 2, program(QStringLiteral("drill.mpg"), QStringLiteral("T60=001(12.00mm)\nN1\nG00 X1400.00 Y1225.00\n"
                                                                            "G82 A0 B0.00 C4.00 D0.00 E2 F3.00 G0 H0.40 I50.00 J50.00\n"
                                                                            "T60=002(1.50mm)\nG82 A0\n")));
    QCOMPARE(readBack(plugin), QStringList({"1 L 200.00,100.00", "6 C 200.00,100.00 r6.00"}));
}

void TestKerfGenXReader::arcs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entities");
    QTest::newRow("end equals start: full circle") << "M07\nG02 X10.00 Y0.00 I5.00 J0.00\n"
                                                   << QStringList{"4 C 15.00,0.00 r5.00"};
    QTest::newRow("half turn counter-clockwise") << "M07\nG03 X20.00 Y0.00 I5.00 J0.00\n"
                                                 << QStringList{"4 A 20.00,0.00"};
}

void TestKerfGenXReader::arcs()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entities);
    KerfGenX plugin;
    configure(plugin, 1, program(QStringLiteral("arc.mpg"), QStringLiteral("G00 X10.00 Y0.00\n") + text));
    QCOMPARE(readBack(plugin).mid(1), entities);
}

// Marking heads sit beside the torch: entering path marking adds pointA,
// text marking pointB; leaving takes them off again.
void TestKerfGenXReader::markerOffsets()
{
    KerfGenX plugin;
    configure(plugin, 1, program(QStringLiteral("markers.mpg"), QStringLiteral("G00 X10.00 Y10.00\nM09\nG01 X20.00 Y10.00\nM10\n"
                                                                              "M11\nG01 X30.00 Y10.00\nM12\nG00 X0.00 Y0.00\n")));
    plugin.pointA = {1, 2};
    plugin.pointB = {-3, 4};
    Shx_Container *result = nullptr;
    QVERIFY(plugin.readProgram(&result));
    const std::unique_ptr<Shx_Container> owned(result);
    const auto start = [&owned](int i) { return owned->children.at(i)->startPoint(); };
    QCOMPARE(owned->count(), 4);
    QCOMPARE(start(1).x, 11.0); // path mark starts at the marker
    QCOMPARE(start(1).y, 12.0);
    QCOMPARE(owned->children.at(1)->endPoint().x, 21.0); // the whole path on the marker
    QCOMPARE(start(2).x, 20.0 - 3); // back from the path marker, on to the text marker
    QCOMPARE(start(2).y, 10.0 + 4);
    QCOMPARE(start(3).x, 30.0); // back at the torch
    QCOMPARE(start(3).y, 10.0);
    QCOMPARE(owned->children.at(2)->moveKind(), 5);
}

void TestKerfGenXReader::wordsStandAlone_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("entities");
    QTest::newRow("G00") << "G00 X1.00 Y2.00" << 1;
    QTest::newRow("G0") << "G0 X1.00 Y2.00" << 1;
    QTest::newRow("G01 is no traverse") << "G01 X1.00 Y2.00" << 0;
    QTest::newRow("G04 is no traverse") << "G04 X1" << 0;
    QTest::newRow("code at the end") << "X1 Y2 G00" << 0;
    QTest::newRow("no coordinates") << "G00 Z5" << 0;
    QTest::newRow("U and V before X and Y") << "G00 X1 Y1 U7 V8" << 1;
}

void TestKerfGenXReader::wordsStandAlone()
{
    QFETCH(QString, line);
    QFETCH(int, entities);
    KerfGenX plugin;
    configure(plugin, 3, program(QStringLiteral("word.mpg"), line + QLatin1Char('\n')));
    const QStringList read = readBack(plugin);
    QCOMPARE(read.size(), entities);
    if (line.contains(QLatin1Char('U')))
        QCOMPARE(read.first(), QStringLiteral("1 L 7.00,8.00"));
}

void TestKerfGenXReader::lineWithoutCodesIsRefused()
{
    KerfGenX plugin;
    configure(plugin, 1, program(QStringLiteral("bare.mpg"), QStringLiteral("M07\nX10.00 Y10.00\nG01 X5.00 Y0.00\n")));
    QCOMPARE(readBack(plugin), QStringList({"4 L 5.00,0.00"}));
    QCOMPARE(messages, QStringList({"Warning: Something Wrong, Please Contact Program Vender!"}));
}

void TestKerfGenXReader::missingFile()
{
    KerfGenX plugin;
    configure(plugin, 1, dir.filePath(QStringLiteral("no/such.mpg")));
    Shx_Container *result = reinterpret_cast<Shx_Container *>(&plugin);
    QVERIFY(!plugin.readProgram(&result));
    QCOMPARE(result, nullptr);
    QCOMPARE(messages, QStringList({"Warning: Failed to open file!"}));
}

QTEST_GUILESS_MAIN(TestKerfGenXReader)
#include "tst_kerfgenx_reader.moc"
