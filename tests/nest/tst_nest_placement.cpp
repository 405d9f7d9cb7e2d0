// Nesting results, checked on the true contours: sheets filled in a known
// count, turns used when only a turn fits, concave parts interlocked,
// spacing and margin kept, oversized parts reported, the same answer twice.
#include "ContourDistance.h"
#include "ArcMath.h"
#include "Nesting.h"
#include "PartShapes.h"
#include "PlacementCheck.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

nest::NestOptions sheet(double w, double h, double margin, double spacing)
{
    nest::NestOptions o;
    o.sheetWidth = w;
    o.sheetHeight = h;
    o.margin = margin;
    o.spacing = spacing;
    return o;
}

int placedCount(const nest::NestResult &r)
{
    int n = 0;
    for (const nest::Sheet &s : r.sheets)
        n += int(s.parts.size());
    return n;
}

// Measured here, apart from the nesting's own check: the smallest distance
// between any two parts of a sheet and from any part to the sheet's edge.
struct Clearance {
    double between = std::numeric_limits<double>::infinity();
    double edge = std::numeric_limits<double>::infinity();
    bool inside = false; // some part's point in another's material (parts not touching)
};

Clearance measure(const nest::Sheet &s, const nest::NestOptions &o)
{
    Clearance c;
    for (size_t i = 0; i < s.parts.size(); ++i) {
        const nest::Bounds b = nest::boundsOf(s.parts[i].part);
        c.edge = std::min({c.edge, b.minX, b.minY, o.sheetWidth - b.maxX, o.sheetHeight - b.maxY});
        for (size_t j = 0; j < i; ++j) {
            const double gap = nest::partDistance(s.parts[i].part, s.parts[j].part);
            c.between = std::min(c.between, gap);
            // Touching edges leave a point's side undecided; the sheet check
            // below intersects the materials for those.
            if (gap > nest::kCheckTolerance)
                c.inside |= nest::inMaterial(s.parts[i].part.outer.segments.front().start, s.parts[j].part)
                     || nest::inMaterial(s.parts[j].part.outer.segments.front().start, s.parts[i].part);
        }
    }
    return c;
}

void verifySound(const nest::NestResult &r, const std::vector<nest::PartOrder> &orders, const nest::NestOptions &o)
{
    for (const nest::Sheet &s : r.sheets) {
        const Clearance c = measure(s, o);
        QVERIFY2(c.between >= o.spacing - nest::kCheckTolerance, qPrintable(QString::number(c.between)));
        QVERIFY2(c.edge >= o.margin - nest::kCheckTolerance, qPrintable(QString::number(c.edge)));
        QVERIFY(!c.inside);
        QVERIFY(nest::checkSheet(s, orders, o).isEmpty());
    }
}

} // namespace

class TestNestPlacement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rectanglesFillExactly_data();
    void rectanglesFillExactly();
    void fitsOnlyWhenTurned();
    void concavePartsInterlock();
    void spacingAndMarginKept();
    void oversizedPartReported();
    void sheetLimitReportsTheRest();
    void sameInputSameResult();
    void smallPartsFillHoles();
};

void TestNestPlacement::rectanglesFillExactly_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("sheets");
    QTest::addColumn<int>("onLast");
    // 100 × 50 plates on a 1000 × 500 sheet, no margin, no spacing: 100 fill it.
    QTest::newRow("one full sheet") << 100 << 1 << 100;
    QTest::newRow("one more opens a second") << 101 << 2 << 1;
}

void TestNestPlacement::rectanglesFillExactly()
{
    QFETCH(int, count);
    QFETCH(int, sheets);
    QFETCH(int, onLast);
    const std::vector<nest::PartOrder> orders{{QStringLiteral("plate"), rectangle(100, 50), count}};
    const nest::NestOptions o = sheet(1000, 500, 0, 0);
    const nest::NestResult r = nest::nestParts(orders, o);
    QCOMPARE(int(r.sheets.size()), sheets);
    QCOMPARE(int(r.sheets.back().parts.size()), onLast);
    QVERIFY(r.unplaced.empty());
    QCOMPARE(r.sheets.front().partArea, 100 * 100 * 50.0 * (sheets > 1 ? 1 : count / 100.0));
    verifySound(r, orders, o);
}

void TestNestPlacement::fitsOnlyWhenTurned()
{
    // 600 tall on a sheet 300 high: only lying down.
    const std::vector<nest::PartOrder> orders{{QStringLiteral("bar"), rectangle(200, 600), 2}};
    nest::NestOptions o = sheet(1500, 300, 10, 8);
    o.rotations = {0, 90};
    const nest::NestResult r = nest::nestParts(orders, o);
    QCOMPARE(int(r.sheets.size()), 1);
    QCOMPARE(int(r.sheets.front().parts.size()), 2);
    for (const nest::PlacedPart &p : r.sheets.front().parts) {
        const nest::Bounds b = nest::boundsOf(p.part);
        QVERIFY(std::abs((b.maxX - b.minX) - 600) < 1e-6);
    }
    verifySound(r, orders, o);

    o.rotations = {0};
    const nest::NestResult upright = nest::nestParts(orders, o);
    QVERIFY(upright.sheets.empty());
    QCOMPARE(int(upright.unplaced.size()), 2);
}

void TestNestPlacement::concavePartsInterlock()
{
    // Two L's, 200 wide with 50 arms, fit on 260 × 260 only when one sits
    // turned in the other's corner; their convex hulls never would.
    const std::vector<nest::PartOrder> orders{{QStringLiteral("L"), lShape(200, 50), 2}};
    const nest::NestOptions o = sheet(260, 260, 0, 5);
    const nest::NestResult r = nest::nestParts(orders, o);
    QCOMPARE(int(r.sheets.size()), 1);
    QCOMPARE(int(r.sheets.front().parts.size()), 2);
    verifySound(r, orders, o);
}

void TestNestPlacement::spacingAndMarginKept()
{
    // Flanges (arcs outside) and gussets (an arc inside the corner) on one
    // sheet: every gap measured exactly on the arcs.
    const std::vector<nest::PartOrder> orders{{QStringLiteral("flange"), flange(80, 6, 8, 0.7), 5},
                                              {QStringLiteral("gusset"), gusset(250, 60, 15), 5}};
    const nest::NestOptions o = sheet(1000, 700, 10, 8);
    const nest::NestResult r = nest::nestParts(orders, o);
    QVERIFY(r.unplaced.empty());
    QCOMPARE(placedCount(r), 10);
    verifySound(r, orders, o);
    // Tight: the closest pair is near the spacing, not far beyond it.
    QVERIFY(measure(r.sheets.front(), o).between < o.spacing + 1);
}

void TestNestPlacement::oversizedPartReported()
{
    const std::vector<nest::PartOrder> orders{{QStringLiteral("small"), rectangle(100, 100), 3},
                                              {QStringLiteral("huge"), rectangle(1200, 1200), 1}};
    const nest::NestResult r = nest::nestParts(orders, sheet(3000, 1000, 10, 8));
    QCOMPARE(placedCount(r), 3);
    QCOMPARE(int(r.unplaced.size()), 1);
    QCOMPARE(r.unplaced.front().order, 1);
    QVERIFY(r.unplaced.front().reason.contains(QStringLiteral("larger than the sheet")));
}

void TestNestPlacement::sheetLimitReportsTheRest()
{
    const std::vector<nest::PartOrder> orders{{QStringLiteral("plate"), rectangle(100, 50), 105}};
    nest::NestOptions o = sheet(1000, 500, 0, 0);
    o.maxSheets = 1;
    const nest::NestResult r = nest::nestParts(orders, o);
    QCOMPARE(int(r.sheets.size()), 1);
    QCOMPARE(int(r.unplaced.size()), 5);
    QVERIFY(r.unplaced.front().reason.contains(QStringLiteral("1 sheet")));
}

void TestNestPlacement::sameInputSameResult()
{
    const std::vector<nest::PartOrder> orders{{QStringLiteral("flange"), flange(60, 4, 6, 0.7), 6},
                                              {QStringLiteral("L"), lShape(180, 40), 6}};
    const nest::NestOptions o = sheet(1000, 600, 10, 6);
    const nest::NestResult a = nest::nestParts(orders, o);
    const nest::NestResult b = nest::nestParts(orders, o);
    QCOMPARE(a.sheets.size(), b.sheets.size());
    for (size_t s = 0; s < a.sheets.size(); ++s) {
        QCOMPARE(a.sheets[s].parts.size(), b.sheets[s].parts.size());
        for (size_t k = 0; k < a.sheets[s].parts.size(); ++k) {
            const nest::Placement &pa = a.sheets[s].parts[k].placement;
            const nest::Placement &pb = b.sheets[s].parts[k].placement;
            QCOMPARE(pa.angle, pb.angle);
            QCOMPARE(pa.offset.x, pb.offset.x);
            QCOMPARE(pa.offset.y, pb.offset.y);
        }
    }
}

void TestNestPlacement::smallPartsFillHoles()
{
    // A ring with a 300 mm hole and 8 small discs: with holes filled the
    // discs go inside and the sheet needs to be no larger than the ring.
    cam::Part ring{circle(0, 0, 200), {circle(0, 0, 150)}};
    const std::vector<nest::PartOrder> orders{{QStringLiteral("ring"), ring, 1},
                                              {QStringLiteral("disc"), {circle(0, 0, 30), {}}, 8}};
    nest::NestOptions o = sheet(420, 420, 5, 6);
    o.fillHoles = true;
    const nest::NestResult r = nest::nestParts(orders, o);
    QVERIFY(r.unplaced.empty());
    QCOMPARE(int(r.sheets.size()), 1);
    QCOMPARE(int(r.sheets.front().parts.size()), 9);
    verifySound(r, orders, o);

    o.fillHoles = false;
    const nest::NestResult plain = nest::nestParts(orders, o);
    QVERIFY(!plain.unplaced.empty() || plain.sheets.size() > 1);
}

QTEST_GUILESS_MAIN(TestNestPlacement)
#include "tst_nest_placement.moc"
