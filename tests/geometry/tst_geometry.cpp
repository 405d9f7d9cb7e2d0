// The entity model's measurements, bounds, areas, entry points and splits.
#include "Geometry.h"

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

constexpr double kPi = M_PI;

// The tolerance is absolute, not relative. Values in the thousands or above need a looser
// tolerance passed in explicitly.
bool near(double a, double b, double tolerance = 1e-9)
{
    return std::fabs(a - b) <= tolerance;
}

// z is compared as well, so two points that agree in x and y but differ in z do not match.
bool samePoint(const Shx_Point &a, const Shx_Point &b, double tolerance = 1e-9)
{
    return near(a.x, b.x, tolerance) && near(a.y, b.y, tolerance) && near(a.z, b.z, tolerance);
}

// A container that deletes what it is given.
std::unique_ptr<Shx_Container> containerOf(std::initializer_list<Shx_Entity *> entities)
{
    // Entries are appended as given, a nullptr included. The test of null children relies on this.
    auto c = std::make_unique<Shx_Container>();
    for (Shx_Entity *e : entities)
        c->children.append(e);
    return c;
}

} // namespace

class TestGeometry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pointMeasures_data();
    void pointMeasures();
    void invalidPointsMeasureZero();
    void arcSweep_data();
    void arcSweep();
    void reverseArcTracesBackwards();
    void angleInSweep_data();
    void angleInSweep();
    void bounds_data();
    void bounds();
    void emptyContainerKeepsInvertedBox();
    void area_data();
    void area();
    void entryPoint_data();
    void entryPoint();
    void tangent_data();
    void tangent();
    void split_data();
    void split();
    void splitRefusesCircles();
    void containerTranslatesChildrenAndSkipsNull();
};

// Directions are expected in [0, 2π), so straight down is 3π/2, not -π/2. In the last row the
// length is about 7.07e-7, below 1e-6, so the direction is 0 rather than π/4.
void TestGeometry::pointMeasures_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("direction");
    QTest::newRow("+x") << 3.0 << 0.0 << 3.0 << 0.0;
    QTest::newRow("+y") << 0.0 << 2.0 << 2.0 << kPi / 2;
    QTest::newRow("-x") << -1.0 << 0.0 << 1.0 << kPi;
    QTest::newRow("-y is 3pi/2") << 0.0 << -1.0 << 1.0 << 3 * kPi / 2;
    QTest::newRow("third quadrant") << -1.0 << -1.0 << std::sqrt(2.0) << 5 * kPi / 4;
    QTest::newRow("shorter than 1e-6 has no direction") << 5e-7 << 5e-7 << std::sqrt(5e-13) << 0.0;
}

// Measuring from (1, 1) to (1 + x, 1 + y) must give the same angle and distance as measuring the
// offset (x, y) on its own.
void TestGeometry::pointMeasures()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, length);
    QFETCH(double, direction);
    const Shx_Point p(x, y);
    QVERIFY(near(p.length(), length));
    QVERIFY(near(p.direction(), direction));
    QVERIFY(near(Shx_Point(1, 1).angleTo(Shx_Point(1 + x, 1 + y)), direction));
    QVERIFY(near(Shx_Point(1, 1).distanceTo(Shx_Point(1 + x, 1 + y)), length));
}

// A point built with false counts as invalid and measures 0 in length, distance and angle. Adding
// a valid point, or negating it, gives a result marked valid.
void TestGeometry::invalidPointsMeasureZero()
{
    const Shx_Point invalid(false);
    const Shx_Point p(3, 4);
    QCOMPARE(invalid.length(), 0.0);
    QCOMPARE(p.distanceTo(invalid), 0.0);
    QCOMPARE(invalid.angleTo(p), 0.0);
    QVERIFY((invalid + p).valid);
    QVERIFY((-invalid).valid);
}

// The sweep follows from the direction. Counter-clockwise from 0 to π/2 sweeps π/2, while
// clockwise between the same angles sweeps 2π - π/2 = 3π/2. Equal angles mean a full turn in
// either direction, and angles past 2π are reduced, so 7 to 7 + π/3 sweeps π/3.
void TestGeometry::arcSweep_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<double>("sweep");
    QTest::newRow("quarter ccw") << 0.0 << kPi / 2 << false << kPi / 2;
    QTest::newRow("same angles cw is three quarters") << 0.0 << kPi / 2 << true << 3 * kPi / 2;
    QTest::newRow("equal angles ccw is a full turn") << 1.0 << 1.0 << false << 2 * kPi;
    QTest::newRow("equal angles cw is a full turn") << 1.0 << 1.0 << true << 2 * kPi;
    QTest::newRow("angles past 2pi") << 7.0 << 7.0 + kPi / 3 << false << kPi / 3;
    QTest::newRow("negative end cw half") << kPi << 0.0 << true << kPi;
}

// With radius 2, the length is 2 × sweep. The bulge is tan(sweep / 4), negated when clockwise, so
// a counter-clockwise quarter gives tan(π/8) ≈ 0.414. For a full turn that is tan(π/2), so the
// test only asks for a magnitude above 1e10.
void TestGeometry::arcSweep()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(bool, clockwise);
    QFETCH(double, sweep);
    const Shx_Arc arc(Shx_Point(0, 0), 2.0, start, end, clockwise);
    QVERIFY2(near(arc.sweepAngle(), sweep), qPrintable(QString::number(arc.sweepAngle())));
    QVERIFY(near(arc.length(), sweep * 2.0));
    const double bulge = std::tan(sweep / 4) * (clockwise ? -1 : 1);
    if (near(sweep, 2 * kPi))
        QVERIFY(std::fabs(arc.bulge()) > 1e10);
    else
        QVERIFY(near(arc.bulge(), bulge));
}

// Reversing swaps the end points and flips the direction flag but leaves the sweep unchanged. The
// same arc is then traced from the other end.
void TestGeometry::reverseArcTracesBackwards()
{
    Shx_Arc arc(Shx_Point(1, 2), 3.0, 0.3, 1.7, true);
    const Shx_Point s = arc.startPoint();
    const Shx_Point e = arc.endPoint();
    const double sweep = arc.sweepAngle();
    arc.reverse();
    QVERIFY(!arc.isClockwise());
    QVERIFY(samePoint(arc.startPoint(), e));
    QVERIFY(samePoint(arc.endPoint(), s));
    QVERIFY(near(arc.sweepAngle(), sweep));
}

// Going from 3π/2 to π/2 normally runs through zero, as in the wrapping row. With swapped set, the
// other side is taken instead, and that side contains π. The tolerance row shows that an angle
// 1e-9 past the end still counts as inside.
void TestGeometry::angleInSweep_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<bool>("inside");
    QTest::newRow("inside quarter") << 0.5 << 0.0 << kPi / 2 << false << true;
    QTest::newRow("outside quarter") << kPi << 0.0 << kPi / 2 << false << false;
    QTest::newRow("at the end, within tolerance") << kPi / 2 + 1e-9 << 0.0 << kPi / 2 << false << true;
    QTest::newRow("wraps through zero") << 0.1 << 3 * kPi / 2 << kPi / 2 << false << true;
    QTest::newRow("swapped takes the other side") << kPi << 3 * kPi / 2 << kPi / 2 << true << true;
    QTest::newRow("full turn contains all") << 2.0 << 1.0 << 1.0 + 2 * kPi << false << true;
}

void TestGeometry::angleInSweep()
{
    QFETCH(double, a);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(bool, swapped);
    QFETCH(bool, inside);
    // The call is qualified with the global scope because the slot has the same name as the free
    // function and would hide it.
    QCOMPARE(::angleInSweep(a, from, to, swapped), inside);
}

void TestGeometry::bounds_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<bool>("clockwise");
    // Each rectangle's top is the smaller y and its bottom the larger y, read as boundsMin and
    // boundsMax. For example, the upper half spans x from 5 to 15 and y from 20 to 25.
    QTest::addColumn<QRectF>("box"); // x, y, width, height for centre (10, 20), radius 5
    QTest::newRow("upper half ccw") << 0.0 << kPi << false << QRectF(5, 20, 10, 5);
    QTest::newRow("same angles cw covers the lower half") << 0.0 << kPi << true << QRectF(5, 15, 10, 5);
    QTest::newRow("quarter ccw") << 0.0 << kPi / 2 << false << QRectF(10, 20, 5, 5);
    QTest::newRow("full turn") << 1.0 << 1.0 << false << QRectF(5, 15, 10, 10);
}

void TestGeometry::bounds()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(bool, clockwise);
    QFETCH(QRectF, box);
    Shx_Arc arc(Shx_Point(10, 20), 5.0, start, end, clockwise);
    // Bounds are only up to date after updateBounds has been called. The box reaches out to the
    // arc's extreme points, not just to its end points.
    arc.updateBounds();
    QVERIFY(samePoint(arc.boundsMin, Shx_Point(box.left(), box.top())));
    QVERIFY(samePoint(arc.boundsMax, Shx_Point(box.right(), box.bottom())));

    auto c = containerOf({new Shx_Arc(arc), new Shx_Line(Shx_Point(0, 0), Shx_Point(1, 1))});
    // The container's box is the union of its children's boxes. Here the minimum comes from the
    // line, at (0, 0), and the maximum from the arc.
    c->updateBounds();
    QVERIFY(samePoint(c->boundsMin, Shx_Point(0, 0)));
    QVERIFY(samePoint(c->boundsMax, Shx_Point(box.right(), box.bottom())));
}

// With no children, the box stays at its starting values, 1e10 for the minimum and -1e10 for the
// maximum. A minimum greater than the maximum is what marks the box as empty.
void TestGeometry::emptyContainerKeepsInvertedBox()
{
    Shx_Container c;
    c.updateBounds();
    QVERIFY(samePoint(c.boundsMin, Shx_Point(1e10, 1e10, 0)));
    QVERIFY(samePoint(c.boundsMax, Shx_Point(-1e10, -1e10, 0)));
    QVERIFY(c.isEmpty());
    QCOMPARE(c.length(), 0.0);
}

// The rectangle is 10 × 20 = 200. The half circle of radius 10 adds π·100 / 2 = 50π. The clockwise
// rows expect the same positive value, so the area is reported without a sign.
void TestGeometry::area_data()
{
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<bool>("withArcs");
    QTest::addColumn<double>("area");
    QTest::newRow("rectangle ccw") << false << false << 200.0;
    QTest::newRow("rectangle cw") << true << false << 200.0;
    // A 10 x 20 rectangle whose right side bulges out as a half circle of radius 10.
    QTest::newRow("half-round end ccw") << false << true << 200.0 + kPi * 50.0;
    QTest::newRow("half-round end cw") << true << true << 200.0 + kPi * 50.0;
}

void TestGeometry::area()
{
    QFETCH(bool, reversed);
    QFETCH(bool, withArcs);
    QFETCH(double, area);
    auto c = containerOf({});
    const Shx_Point a(0, 0), b(10, 0), d(10, 20), e(0, 20);
    if (withArcs)
        c->children << new Shx_Line(a, b) << new Shx_Arc(Shx_Point(10, 10), 10, -kPi / 2, kPi / 2, false)
                    << new Shx_Line(d, e) << new Shx_Line(e, a);
    else
        c->children << new Shx_Line(a, b) << new Shx_Line(b, d) << new Shx_Line(d, e) << new Shx_Line(e, a);
    // Reversing both the order of the children and each child itself traces the same outline
    // clockwise, with every piece still joined end to start.
    if (reversed) {
        std::reverse(c->children.begin(), c->children.end());
        for (Shx_Entity *child : c->children)
            child->reverse();
    }
    QVERIFY2(near(containerArea(c.get()), area, 1e-6), qPrintable(QString::number(containerArea(c.get()))));

    auto circle = containerOf({new Shx_Circle(Shx_Point(0, 0), 5)});
    // A container holding only a circle gets area 0 here, not 25π.
    QCOMPARE(containerArea(circle.get()), 0.0);
}

// For a circle, the entry is the point on it nearest the tool position (10, 0), which is (5, 0).
// Otherwise the lead-in's start is used, or the path's start if the lead-in is empty. An empty
// path returns the tool position unchanged.
void TestGeometry::entryPoint_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QPointF>("expected");
    QTest::newRow("circle faces the tool") << 0 << QPointF(5, 0);
    QTest::newRow("lead-in start wins") << 1 << QPointF(-3, -3);
    QTest::newRow("path start without lead-in") << 2 << QPointF(1, 2);
    QTest::newRow("empty path keeps the tool position") << 3 << QPointF(10, 0);
}

void TestGeometry::entryPoint()
{
    QFETCH(int, shape);
    QFETCH(QPointF, expected);
    Shx_Container path, leadIn, empty;
    ContourRecord record;
    record.path = &path;
    if (shape == 0)
        path.children << new Shx_Circle(Shx_Point(0, 0), 5);
    if (shape == 1) {
        path.children << new Shx_Line(Shx_Point(1, 2), Shx_Point(3, 4));
        leadIn.children << new Shx_Line(Shx_Point(-3, -3), Shx_Point(1, 2));
        record.leadIn = &leadIn;
    }
    if (shape == 2) {
        path.children << new Shx_Line(Shx_Point(1, 2), Shx_Point(3, 4));
        record.leadIn = &empty;
    }
    const Shx_Point p = contourEntryPoint(&record, Shx_Point(10, 0));
    QVERIFY(samePoint(p, Shx_Point(expected.x(), expected.y())));
    // With no record at all, the tool position is returned as it is.
    QVERIFY(samePoint(contourEntryPoint(nullptr, Shx_Point(7, 7)), Shx_Point(7, 7)));
}

void TestGeometry::tangent_data()
{
    QTest::addColumn<bool>("clockwise");
    QTest::addColumn<double>("angle");
    QTest::newRow("ccw arc at its start") << false << kPi;
    QTest::newRow("cw arc at its start") << true << 0.0;
}

void TestGeometry::tangent()
{
    QFETCH(bool, clockwise);
    QFETCH(double, angle);
    // The arc has radius 1 and starts at (0, 1). Counter-clockwise, the motion there heads in -x,
    // angle π; clockwise, it heads in +x, angle 0. Either value is accepted, or the same angle
    // plus 2π.
    const Shx_Arc arc(Shx_Point(0, 0), 1.0, kPi / 2, kPi, clockwise);
    QVERIFY(near(normalizeAngle(tangentAngle(&arc, arc.startPoint())), angle)
            || near(normalizeAngle(tangentAngle(&arc, arc.startPoint())), angle + 2 * kPi));
    const Shx_Line line(Shx_Point(0, 0), Shx_Point(0, -5));
    // For the line, the expected tangent is its own direction, (0, -5), which is 3π/2. The
    // default-constructed point is what the call passes as the point.
    QVERIFY(near(tangentAngle(&line, Shx_Point()), 3 * kPi / 2));
}

void TestGeometry::split_data()
{
    // The distance is measured from the start, or from the end when fromStart is false. Cutting 5
    // from the end of a 10-long line therefore also splits at 5. With a distance of 5, a length of
    // 5.4 is refused while 5.5 is split.
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("fromStart");
    QTest::addColumn<bool>("split");
    QTest::addColumn<double>("at");
    QTest::newRow("2 from the start") << 10.0 << 2.0 << true << true << 2.0;
    QTest::newRow("5 from the end") << 10.0 << 5.0 << false << true << 5.0;
    QTest::newRow("5.4 is too short for 5") << 5.4 << 5.0 << true << false << 0.0;
    QTest::newRow("5.5 is just long enough") << 5.5 << 5.0 << true << true << 5.0;
}

void TestGeometry::split()
{
    QFETCH(double, length);
    QFETCH(double, distance);
    QFETCH(bool, fromStart);
    QFETCH(bool, split);
    QFETCH(double, at);
    const Shx_Line line(Shx_Point(0, 0), Shx_Point(length, 0));
    QList<Shx_Entity *> pieces;
    QCOMPARE(splitEntity(&line, pieces, distance, fromStart), split);
    if (!split) {
        QVERIFY(pieces.isEmpty());
        return;
    }
    QCOMPARE(pieces.size(), 2);
    QVERIFY(samePoint(pieces[0]->startPoint(), Shx_Point(0, 0)));
    QVERIFY(samePoint(pieces[0]->endPoint(), Shx_Point(at, 0)));
    QVERIFY(samePoint(pieces[1]->startPoint(), Shx_Point(at, 0)));
    QVERIFY(samePoint(pieces[1]->endPoint(), Shx_Point(length, 0)));
    // splitEntity allocates the pieces, and the caller owns and deletes them.
    qDeleteAll(pieces);
    pieces.clear();

    // The same cut on a clockwise arc of the same length keeps the direction
    // (a hair longer, since the arc's length is computed through its angles).
    const double r = 10.0;
    // Clockwise from angle 0 to -(length + 1e-9) / r sweeps (length + 1e-9) / r. That gives an arc
    // of length + 1e-9, which is why the piece lengths are checked to within 1e-8.
    const Shx_Arc arc(Shx_Point(0, 0), r, 0.0, -(length + 1e-9) / r, true);
    QVERIFY(splitEntity(&arc, pieces, distance, fromStart));
    QVERIFY(near(pieces[0]->length(), at, 1e-8));
    QVERIFY(near(pieces[1]->length(), length - at, 1e-8));
    QVERIFY(pieces[0]->isClockwise() && pieces[1]->isClockwise());
    QVERIFY(samePoint(pieces[0]->endPoint(), pieces[1]->startPoint()));
    QVERIFY(samePoint(pieces[1]->endPoint(), arc.endPoint()));
    qDeleteAll(pieces);
}

void TestGeometry::splitRefusesCircles()
{
    const Shx_Circle circle(Shx_Point(50, 50), 20);
    QList<Shx_Entity *> pieces;
    // A circle has no start or end to measure from, so it is refused and the list stays empty.
    QVERIFY(!splitEntity(&circle, pieces, 2.0, true));
    QVERIFY(pieces.isEmpty());
}

void TestGeometry::containerTranslatesChildrenAndSkipsNull()
{
    // translate, length and updateBounds all skip the null entry. The line moves to run from (5,
    // 6) to (6, 6), and the unit circle moves to centre (5, 6). The length is 1 + 2π, and the
    // minimum corner is (4, 5).
    auto c = containerOf({new Shx_Line(Shx_Point(0, 0), Shx_Point(1, 0)), nullptr, new Shx_Circle(Shx_Point(0, 0), 1)});
    c->translate(Shx_Point(5, 6));
    QVERIFY(samePoint(c->children[0]->startPoint(), Shx_Point(5, 6)));
    QVERIFY(samePoint(c->children[2]->centerPoint(), Shx_Point(5, 6)));
    QVERIFY(near(c->length(), 1.0 + 2 * kPi));
    c->updateBounds();
    QVERIFY(samePoint(c->boundsMin, Shx_Point(4, 5)));
}

// As with the other test files, no application object is created.
QTEST_APPLESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
