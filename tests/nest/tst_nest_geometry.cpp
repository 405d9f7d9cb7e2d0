// The exact geometry the nesting proves its sheets with: distances between
// lines and arcs, and which side of a contour with arcs a point lies on.
#include "ArcMath.h"
#include "ContourDistance.h"
#include "ContourPolygon.h"
#include "NoFitPolygon.h"
#include "PartShapes.h"
#include "Placement.h"

#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(cam::Segment)

namespace {

cam::Segment line(double x1, double y1, double x2, double y2)
{
    return {{x1, y1}, {x2, y2}, 0};
}

// A counter-clockwise arc about (cx, cy) from angle a to angle b (degrees).
cam::Segment arc(double cx, double cy, double r, double a, double b)
{
    const double ra = a * M_PI / 180;
    const double rb = b * M_PI / 180;
    return {{cx + r * std::cos(ra), cy + r * std::sin(ra)}, {cx + r * std::cos(rb), cy + r * std::sin(rb)},
            std::tan((rb - ra) / 4)};
}

// Whether a point lies inside the polygon or on its edge, give or take the
// rounding to whole micrometres.
bool insideOrOn(const cam::Point &p, const ClipperLib::Path &polygon, bool wantInside)
{
    const ClipperLib::IntPoint q{nest::toUnits(p.x), nest::toUnits(p.y)};
    const int where = ClipperLib::PointInPolygon(q, polygon);
    if (where == -1 || (where == 1) == wantInside)
        return true;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const ClipperLib::IntPoint &a = polygon[i];
        const ClipperLib::IntPoint &b = polygon[(i + 1) % polygon.size()];
        const cam::Segment edge{{nest::toMm(a.X), nest::toMm(a.Y)}, {nest::toMm(b.X), nest::toMm(b.Y)}, 0};
        if (nest::pointSegmentDistance(p, edge) < 0.0015)
            return true;
    }
    return false;
}

cam::Segment reversedSegment(const cam::Segment &s)
{
    return {s.end, s.start, -s.bulge};
}

} // namespace

class TestNestGeometry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void segmentDistance_data();
    void segmentDistance();
    void insideWithArcs_data();
    void insideWithArcs();
    void areaWithArcs();
    void polygonEnclosesArcs();
    void noFitPolygonOfConcaveParts();
    void mirroredPlacementComposes();
};

void TestNestGeometry::segmentDistance_data()
{
    QTest::addColumn<cam::Segment>("a");
    QTest::addColumn<cam::Segment>("b");
    QTest::addColumn<double>("expected");
    QTest::newRow("parallel lines") << line(0, 0, 10, 0) << line(0, 3, 10, 3) << 3.0;
    QTest::newRow("crossing lines") << line(0, 0, 10, 10) << line(0, 10, 10, 0) << 0.0;
    QTest::newRow("line end to line") << line(0, 0, 10, 0) << line(5, 2, 5, 9) << 2.0;
    QTest::newRow("skew lines, ends nearest") << line(0, 0, 1, 0) << line(4, 4, 5, 9) << 5.0;
    // The arc's nearest point lies inside both pieces: found on the normal.
    QTest::newRow("line under an arc's top") << line(-10, 0, 10, 0) << arc(0, 10, 5, 180, 360) << 5.0;
    QTest::newRow("line beside an arc that turns away") << line(-10, 0, 10, 0) << arc(0, 10, 5, 0, 180) << 10.0;
    QTest::newRow("line through a circle, not through the arc") << line(-10, 0, 10, 0) << arc(0, 0, 5, 30, 150) << 2.5;
    QTest::newRow("line cutting an arc") << line(-10, 0, 10, 0) << arc(0, 0, 5, -30, 30) << 0.0;
    QTest::newRow("arcs facing each other") << arc(0, 0, 5, -90, 90) << arc(20, 0, 5, 90, 270) << 10.0;
    QTest::newRow("arcs turned away") << arc(0, 0, 5, 90, 270) << arc(20, 0, 5, -90, 90) << 20.0;
    QTest::newRow("concentric arcs") << arc(0, 0, 5, 0, 90) << arc(0, 0, 8, 45, 180) << 3.0;
    QTest::newRow("crossing arcs") << arc(0, 0, 5, -90, 90) << arc(6, 0, 5, 90, 270) << 0.0;
    QTest::newRow("clockwise arc") << line(-10, 0, 10, 0) << reversedSegment(arc(0, 10, 5, 180, 360)) << 5.0;
}

void TestNestGeometry::segmentDistance()
{
    QFETCH(cam::Segment, a);
    QFETCH(cam::Segment, b);
    QFETCH(double, expected);
    QVERIFY2(std::abs(nest::segmentDistance(a, b) - expected) < 1e-9,
             qPrintable(QString::number(nest::segmentDistance(a, b), 'f', 9)));
    QVERIFY(std::abs(nest::segmentDistance(b, a) - expected) < 1e-9);
}

void TestNestGeometry::insideWithArcs_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("inside");
    // Flange: radius 100, holes of radius 10 on radius 70.
    QTest::newRow("in the material") << 0.0 << 0.0 << true;
    QTest::newRow("in a bolt hole") << 70.0 << 0.0 << false;
    QTest::newRow("beside a bolt hole") << 70.0 << 11.0 << true;
    QTest::newRow("just inside the rim") << 0.0 << 99.9 << true;
    QTest::newRow("just outside the rim") << 70.71 << 70.72 << false;
    QTest::newRow("on the rim's level, outside") << 101.0 << 0.0 << false;
}

void TestNestGeometry::insideWithArcs()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, inside);
    const cam::Part part = flange(100, 6, 10, 0.7);
    QCOMPARE(nest::inMaterial({x, y}, part), inside);
    QCOMPARE(nest::inMaterial({x, y}, {nest::reversed(part.outer), part.holes}), inside);
}

void TestNestGeometry::areaWithArcs()
{
    QVERIFY(std::abs(nest::signedArea(circle(0, 0, 10)) - M_PI * 100) < 1e-9);
    // The fillet takes a quarter disc's complement out of the corner square.
    const double filletArea = 10 * 10 - M_PI * 100 / 4;
    const double expected = 200.0 * 50 + 50.0 * 150 + filletArea;
    QVERIFY(std::abs(nest::signedArea(gusset(200, 50, 10).outer) - expected) < 1e-9);
}

void TestNestGeometry::polygonEnclosesArcs()
{
    // Every point of every arc lies inside (or on) the enclosing polygon,
    // and on the room polygon's outside for a hole.
    for (const cam::Part &part : {flange(100, 6, 10, 0.7), gusset(200, 50, 20)}) {
        const ClipperLib::Path outline = nest::contourPolygon(part.outer, true);
        for (const cam::Segment &s : part.outer.segments) {
            if (!nest::isArc(s))
                continue;
            const nest::Arc a = nest::arcOf(s);
            for (int k = 0; k <= 100; ++k) {
                QVERIFY(insideOrOn(nest::pointAt(a, a.startAngle + a.sweep * k / 100), outline, true));
            }
        }
        for (const cam::Contour &hole : part.holes) {
            const ClipperLib::Path room = nest::contourPolygon(hole, false);
            const nest::Arc a = nest::arcOf(hole.segments.front());
            for (int k = 0; k <= 100; ++k) {
                QVERIFY(insideOrOn(nest::pointAt(a, a.startAngle + a.sweep * k / 100), room, false));
            }
        }
    }
}

void TestNestGeometry::noFitPolygonOfConcaveParts()
{
    // Two L's (200 wide, arms 50): the turned one may sit in the other's
    // corner, which a convex hull's no-fit polygon would forbid.
    const ClipperLib::Path a = nest::contourPolygon(lShape(200, 50).outer, true);
    cam::Part turned = nest::placed(lShape(200, 50), {false, M_PI, {200, 200}});
    const ClipperLib::Path b = nest::contourPolygon(turned.outer, true);
    const ClipperLib::Paths nfp = nest::overlapRegion(a, b);
    auto overlaps = [&nfp](double dx, double dy) {
        const ClipperLib::IntPoint t{nest::toUnits(dx), nest::toUnits(dy)};
        int winding = 0;
        for (const ClipperLib::Path &p : nfp) {
            const int in = ClipperLib::PointInPolygon(t, p);
            if (in == -1)
                return false; // on the edge: touching
            if (in == 1)
                winding += ClipperLib::Orientation(p) ? 1 : -1;
        }
        return winding != 0;
    };
    QVERIFY(overlaps(0, 0));        // on top of each other
    QVERIFY(!overlaps(60, 60));     // interlocked, 10 mm apart
    QVERIFY(overlaps(40, 40));      // interlocked, arms overlapping
    QVERIFY(!overlaps(0, 260));     // above
    QVERIFY(overlaps(-100, -100));  // corner in corner
}

void TestNestGeometry::mirroredPlacementComposes()
{
    const nest::Placement inner{true, 0.3, {5, -2}};
    const nest::Placement outer{true, 1.1, {40, 7}};
    const nest::Placement both = outer.after(inner);
    for (const cam::Point p : {cam::Point{0, 0}, cam::Point{3, 4}, cam::Point{-7, 2}}) {
        const cam::Point once = both.apply(p);
        const cam::Point twice = outer.apply(inner.apply(p));
        QVERIFY(std::abs(once.x - twice.x) < 1e-9 && std::abs(once.y - twice.y) < 1e-9);
    }
}

QTEST_GUILESS_MAIN(TestNestGeometry)
#include "tst_nest_geometry.moc"
