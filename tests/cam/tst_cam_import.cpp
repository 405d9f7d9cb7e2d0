// DXF import: entities of every kind become the right parts, holes, open
// chains and marks, with the geometry exact where it can be.
#include "DxfFixture.h"

#include "DxfImport.h"
#include "SegmentGeometry.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <random>

using Builder = void (*)(DxfFixture &);
// Makes builder functions usable as a column of the data-driven table.
Q_DECLARE_METATYPE(Builder)

namespace {

constexpr double kPi = 3.14159265358979323846;

// The plate is 200 × 100 with 40 × 40 and 60 × 40 holes, so 20000 − 1600 − 2400 = 16000 mm² of
// material. Besides the 12 edges, one edge is doubled and one line has no length, for 14 lines.
void scatteredLines(DxfFixture &f)
{
    // A plate with two holes, every edge a loose line, shuffled and some
    // drawn backwards; one edge twice, one line of no length.
    std::vector<std::vector<double>> lines;
    auto box = [&lines](double x0, double y0, double x1, double y1) {
        lines.push_back({x0, y0, x1, y0});
        lines.push_back({x1, y0, x1, y1});
        lines.push_back({x1, y1, x0, y1});
        lines.push_back({x0, y1, x0, y0});
    };
    box(0, 0, 200, 100);
    box(20, 20, 60, 60);
    box(120, 30, 180, 70);
    lines.push_back({200, 100, 200, 0}); // the right edge again, backwards
    lines.push_back({50, 50, 50, 50});
    // The fixed seed gives this build the same shuffle and reversals on every run.
    std::mt19937 random(12);
    std::shuffle(lines.begin(), lines.end(), random);
    for (auto &l : lines) {
        // About half the lines are drawn backwards by swapping their ends.
        if (random() % 2)
            std::swap(l[0], l[2]), std::swap(l[1], l[3]);
        f.line(l[0], l[1], l[2], l[3]);
    }
}

void bulgedPolyline(DxfFixture &f)
{
    // The 100 × 60 plate's four corners of radius 10 each lose 100 − 25π, which is where 6000 − (4
    // − π)·100 in the table comes from.
    const double b = std::tan(kPi / 8); // a quarter turn
    f.polyline({{10, 0, 0}, {90, 0, b}, {100, 10, 0}, {100, 50, b}, {90, 60, 0}, {10, 60, b}, {0, 50, 0}, {0, 10, b}},
               true);
}

// With units code 1 the 10 × 5 rectangle is in inches, so it imports as 254 × 127 mm.
void inchDrawing(DxfFixture &f) { f.rectangle(0, 0, 10, 5); }

// Nested squares alternate between part and hole: 100, hole 80, island 60, hole 40. That gives 2
// parts, 2 holes and 10000 − 6400 + 3600 − 1600 = 5600 mm².
void islandInHole(DxfFixture &f)
{
    f.rectangle(0, 0, 100, 100);
    f.rectangle(10, 10, 80, 80);
    f.rectangle(20, 20, 60, 60);
    f.rectangle(30, 30, 40, 40);
}

void openChain(DxfFixture &f)
{
    // The two loose lines meet at (300, 0) but do not close, so they form one open chain from
    // (200, 0) to (300, 50).
    f.rectangle(0, 0, 100, 100);
    f.line(200, 0, 300, 0);
    f.line(300, 0, 300, 50);
}

// A circle drawn as a rational quadratic spline: exact, so every fitted arc
// must lie on it.
void splineCircle(DxfFixture &f)
{
    f.add([](DL_Dxf &dxf, DL_WriterA &dw) {
        // The corner control points take weight cos 45°, which makes each quadratic piece an exact
        // quarter of the circle. The circle's centre is (100, 100) and its radius 50.
        const double w = std::sqrt(0.5);
        const double c[9][3] = {{150, 100, 1}, {150, 150, w}, {100, 150, 1}, {50, 150, w}, {50, 100, 1},
                                {50, 50, w},   {100, 50, 1},  {150, 50, w},  {150, 100, 1}};
        const double knots[] = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
        // Degree 2 with 12 knots and 9 control points. The flags are DXF's closed (1), rational
        // (4) and planar (8).
        dxf.writeSpline(dw, DL_SplineData(2, 12, 9, 0, 8 | 4 | 1), DxfFixture::on("0"));
        for (double k : knots)
            dxf.writeKnot(dw, DL_KnotData(k));
        for (const auto &p : c) {
            dxf.writeControlPoint(dw, DL_ControlPointData(p[0], p[1], 0, p[2]));
            // Group 41 carries each control point's weight.
            dw.dxfReal(41, p[2]);
        }
    });
}

void fullEllipse(DxfFixture &f)
{
    f.add([](DL_Dxf &dxf, DL_WriterA &dw) {
        // The major axis is (60, 0) from the centre and the ratio is 0.5, so the semi-axes are 60
        // and 30 and the area is 1800π. The parameters run a full turn.
        dxf.writeEllipse(dw, DL_EllipseData(100, 100, 0, 60, 0, 0, 0.5, 0, 2 * kPi), DxfFixture::on("0"));
    });
}

void layers(DxfFixture &f)
{
    // Both the frozen layer and the off layer are skipped, so only the first rectangle becomes a
    // part and the MARK line is the one mark.
    f.layer("HIDDEN", true, false);
    f.layer("OFF", false, true);
    f.layer("MARK");
    f.rectangle(0, 0, 100, 50);
    f.rectangle(200, 0, 100, 50, "HIDDEN");
    f.rectangle(400, 0, 100, 50, "OFF");
    f.line(10, 10, 40, 10, "MARK");
}

// A bracket (100 x 40, one hole) in a block based at (10, 10), inserted at
// (500, 400) mirrored in X and turned a quarter.
void mirroredInsert(DxfFixture &f)
{
    f.block("BRACKET", 10, 10,
            {[](DL_Dxf &dxf, DL_WriterA &dw) {
                 dxf.writePolyline(dw, DL_PolylineData(4, 0, 0, 1), DxfFixture::on("0"));
                 for (auto v : {std::make_pair(10, 10), {110, 10}, {110, 50}, {10, 50}})
                     dxf.writeVertex(dw, DL_VertexData(v.first, v.second, 0, 0));
                 dxf.writePolylineEnd(dw);
             },
             [](DL_Dxf &dxf, DL_WriterA &dw) { dxf.writeCircle(dw, DL_CircleData(30, 30, 0, 5), DxfFixture::on("0")); }});
    f.add([](DL_Dxf &dxf, DL_WriterA &dw) {
        // An X scale of −1 mirrors the block and the angle 90 turns it. Relative to the base, the
        // outline spans 0..100 by 0..40. Mirrored and turned, it spans −40..0 by −100..0, and
        // moved to (500, 400) it spans 460..500 by 300..400.
        dxf.writeInsert(dw, DL_InsertData("BRACKET", 500, 400, 0, -1, 1, 1, 90, 1, 1, 0, 0), DxfFixture::on("0"));
    });
}

// Islands are parts of their own, so summing each part's outer area less its holes gives the
// drawing's net material.
double materialArea(const cam::Drawing &d)
{
    double sum = 0;
    for (const cam::Part &p : d.parts) {
        sum += std::fabs(cam::signedArea(p.outer));
        for (const cam::Contour &h : p.holes)
            sum -= std::fabs(cam::signedArea(h));
    }
    return sum;
}

int holeCount(const cam::Drawing &d)
{
    int n = 0;
    for (const cam::Part &p : d.parts)
        n += int(p.holes.size());
    return n;
}

} // namespace

class TestCamImport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every call overwrites the same file in the temporary directory. A failed save or import logs
    // the error and returns false.
    bool load(Builder build, int units, cam::Drawing &drawing, cam::ImportReport &report)
    {
        DxfFixture fixture(units);
        build(fixture);
        const QString path = m_dir.filePath(QStringLiteral("fixture.dxf"));
        QString error;
        if (!fixture.save(path) || !cam::importDxf(path, {}, drawing, report, error)) {
            qWarning() << error;
            return false;
        }
        return true;
    }

private Q_SLOTS:
    void drawings_data()
    {
        QTest::addColumn<Builder>("build");
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("holes");
        QTest::addColumn<int>("open");
        QTest::addColumn<int>("marks");
        QTest::addColumn<double>("area");
        QTest::addColumn<double>("slack");

        QTest::newRow("scattered lines") << Builder(scatteredLines) << 4 << 1 << 2 << 0 << 0 << 16000.0 << 1e-6;
        QTest::newRow("bulged polyline") << Builder(bulgedPolyline) << 4 << 1 << 0 << 0 << 0
                                         << 6000 - (4 - kPi) * 100 << 1e-6;
        QTest::newRow("inch drawing") << Builder(inchDrawing) << 1 << 1 << 0 << 0 << 0 << 254.0 * 127.0 << 1e-6;
        QTest::newRow("island in a hole") << Builder(islandInHole) << 4 << 2 << 2 << 0 << 0 << 5600.0 << 1e-6;
        QTest::newRow("open chain") << Builder(openChain) << 4 << 1 << 0 << 1 << 0 << 10000.0 << 1e-6;
        // For the curves, the slack is 0.01 mm times the outline's length: about 314 mm for the
        // circle and close to 300 mm for the ellipse.
        QTest::newRow("spline circle") << Builder(splineCircle) << 4 << 1 << 0 << 0 << 0 << kPi * 2500 << 314 * 0.01;
        QTest::newRow("ellipse") << Builder(fullEllipse) << 4 << 1 << 0 << 0 << 0 << kPi * 1800 << 300 * 0.01;
        QTest::newRow("frozen, off and marking layers") << Builder(layers) << 4 << 1 << 0 << 0 << 1 << 5000.0 << 1e-6;
        QTest::newRow("block mirrored and turned") << Builder(mirroredInsert) << 4 << 1 << 1 << 0 << 0
                                                   << 4000 - 25 * kPi << 1e-6;
    }

    void drawings()
    {
        QFETCH(Builder, build);
        QFETCH(int, units);
        cam::Drawing drawing;
        cam::ImportReport report;
        QVERIFY(load(build, units, drawing, report));
        QTEST(int(drawing.parts.size()), "parts");
        QTEST(holeCount(drawing), "holes");
        QTEST(int(drawing.openChains.size()), "open");
        QTEST(int(drawing.marks.size()), "marks");
        QFETCH(double, area);
        QFETCH(double, slack);
        QVERIFY2(std::fabs(materialArea(drawing) - area) <= slack,
                 qPrintable(QStringLiteral("area %1, expected %2").arg(materialArea(drawing), 0, 'f', 6).arg(area)));
    }

    void duplicatesAndEmptyLinesAreCounted()
    {
        cam::Drawing drawing;
        cam::ImportReport report;
        QVERIFY(load(scatteredLines, 4, drawing, report));
        // The doubled right edge and the zero-length line are reported, not imported.
        QCOMPARE(report.duplicates, 1);
        QCOMPARE(report.zeroLength, 1);
    }

    void hiddenLayersAreCounted()
    {
        cam::Drawing drawing;
        cam::ImportReport report;
        QVERIFY(load(layers, 4, drawing, report));
        QCOMPARE(report.skippedLayers, 2);
    }

    void insertLandsWhereItsTransformPutsIt()
    {
        cam::Drawing drawing;
        cam::ImportReport report;
        QVERIFY(load(mirroredInsert, 4, drawing, report));
        // Block (30, 30) - base (10, 10) = (20, 20); mirrored (-20, 20);
        // turned a quarter (-20, -20); moved to (480, 380).
        const cam::Box hole = cam::bounds(drawing.parts.front().holes.front());
        // The hole's radius is 5, so minX + 5 and minY + 5 are its centre.
        QCOMPARE(hole.minX + 5, 480.0);
        QCOMPARE(hole.minY + 5, 380.0);
        const cam::Box outer = cam::bounds(drawing.parts.front().outer);
        QCOMPARE(outer.minX, 460.0);
        QCOMPARE(outer.maxX, 500.0);
        QCOMPARE(outer.minY, 300.0);
        QCOMPARE(outer.maxY, 400.0);
    }

    void curvesBecomeFewArcsOnTheCurve()
    {
        cam::Drawing drawing;
        cam::ImportReport report;
        QVERIFY(load(splineCircle, 4, drawing, report));
        const cam::Contour &c = drawing.parts.front().outer;
        // At most eight segments, each checked at five points to lie within 0.01 mm of the circle
        // of radius 50.
        QVERIFY2(c.segments.size() <= 8, qPrintable(QString::number(c.segments.size())));
        for (const cam::Segment &s : c.segments)
            for (double t : {0.0, 0.25, 0.5, 0.75, 1.0})
                QVERIFY(std::fabs(cam::distance(cam::pointAt(s, t), {100, 100}) - 50) <= 0.01);

        QVERIFY(load(fullEllipse, 4, drawing, report));
        QVERIFY2(drawing.parts.front().outer.segments.size() <= 40,
                 qPrintable(QString::number(drawing.parts.front().outer.segments.size())));
    }

    void openChainIsReportedWhereItIs()
    {
        cam::Drawing drawing;
        cam::ImportReport report;
        QVERIFY(load(openChain, 4, drawing, report));
        // The one note names both loose ends of the open chain.
        QCOMPARE(report.notes.size(), 1);
        QVERIFY2(report.notes.front().contains(QLatin1String("(200.000, 0.000)"))
                     && report.notes.front().contains(QLatin1String("(300.000, 50.000)")),
                 qPrintable(report.notes.front()));
    }
};

QTEST_GUILESS_MAIN(TestCamImport)
#include "tst_cam_import.moc"
