// Sheet preparation: kerf side and direction, leads in the scrap that cross
// nothing, holes before their part, short rapids.
#include "PartShapes.h"
#include "SegmentGeometry.h"
#include "SheetPlan.h"

#include <QtTest>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

cam::Contour box(double x, double y, double w, double h)
{
    return polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

// A plate with a round hole, a square hole and a small round hole.
cam::Part plate(double x, double y)
{
    return {box(x, y, 200, 100), {circle(x + 40, y + 50, 20), box(x + 100, y + 30, 40, 40),
                                        circle(x + 170, y + 50, 3)}};
}

std::vector<const cam::Contour *> everyContour(const std::vector<cam::Part> &parts)
{
    std::vector<const cam::Contour *> all;
    for (const cam::Part &p : parts) {
        all.push_back(&p.outer);
        for (const cam::Contour &h : p.holes)
            all.push_back(&h);
    }
    return all;
}

int around(const std::vector<cam::Part> &parts, cam::Point p)
{
    int n = 0;
    for (const cam::Contour *c : everyContour(parts))
        n += cam::contains(*c, p) ? 1 : 0;
    return n;
}

// Every lead starts or ends in scrap and touches contours only where it
// meets its own.
void checkLeads(const std::vector<cam::Part> &parts, const cam::SheetPlan &plan)
{
    for (const cam::CutContour &cut : plan.cuts) {
        QVERIFY(!cut.leadIn.empty());
        QCOMPARE(cut.leadIn.back().end.x, cut.path.segments.front().start.x);
        QCOMPARE(cut.leadIn.back().end.y, cut.path.segments.front().start.y);
        QCOMPARE(around(parts, cut.leadIn.front().start) % 2, 0);
        if (!cut.leadOut.empty())
            QCOMPARE(around(parts, cut.leadOut.back().end) % 2, 0);
        const cam::Point at = cut.path.segments.front().start;
        std::vector<cam::Segment> leads = cut.leadIn;
        leads.insert(leads.end(), cut.leadOut.begin(), cut.leadOut.end());
        for (const cam::Segment &lead : leads) {
            for (const cam::Contour *c : everyContour(parts)) {
                for (const cam::Segment &s : c->segments) {
                    std::vector<cam::Point> points;
                    cam::intersections(lead, s, points, 1e-7);
                    for (const cam::Point &p : points)
                        QVERIFY2(cam::distance(p, at) < 1e-3,
                                 qPrintable(QStringLiteral("lead crosses at (%1, %2)").arg(p.x).arg(p.y)));
                }
            }
        }
    }
}

} // namespace

class TestCamPlan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void kerfSideAndDirection_data()
    {
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<double>("angle");
        QTest::newRow("as drawn") << false << 0.0;
        QTest::newRow("turned") << false << 0.7;
        QTest::newRow("mirrored") << true << 0.0;
        QTest::newRow("mirrored and turned") << true << 2.0;
    }

    // Compensation on the left (G41) everywhere: outsides run clockwise,
    // holes counter-clockwise, so the kerf always lies in the scrap.
    void kerfSideAndDirection()
    {
        QFETCH(bool, mirror);
        QFETCH(double, angle);
        const std::vector<cam::Part> parts{cam::placed(plate(0, 0), {{1000, 700}, angle, mirror})};
        const cam::SheetPlan plan = cam::planSheet(parts, {}, {}, {});
        QCOMPARE(plan.cuts.size(), size_t(4));
        for (const cam::CutContour &cut : plan.cuts) {
            QVERIFY(!cut.kerfRight);
            QVERIFY(cut.hole ? cam::signedArea(cut.path) > 0 : cam::signedArea(cut.path) < 0);
        }
        checkLeads(parts, plan);
    }

    void leadShapes_data()
    {
        QTest::addColumn<int>("shape");
        QTest::newRow("arc") << int(cam::LeadShape::Arc);
        QTest::newRow("line") << int(cam::LeadShape::Line);
    }

    // The outside starts at a corner; the round hole gets its full lead, the
    // square one a straight lead into a corner;
    // the 3 mm hole is too small for 5 mm and is entered from its centre.
    void leadShapes()
    {
        QFETCH(int, shape);
        cam::PlanOptions options;
        options.leads.shape = cam::LeadShape(shape);
        const std::vector<cam::Part> parts{plate(100, 100)};
        const cam::SheetPlan plan = cam::planSheet(parts, {}, {}, options);
        checkLeads(parts, plan);
        const cam::CutContour &outer = plan.cuts.back();
        QVERIFY(!outer.hole);
        const cam::Point start = outer.path.segments.front().start;
        QVERIFY((start.x == 100 || start.x == 300) && (start.y == 100 || start.y == 200));
        for (const cam::CutContour &cut : plan.cuts) {
            const cam::Point pierce = cut.leadIn.front().start;
            if (cut.hole && cam::bounds(cut.path).maxX - cam::bounds(cut.path).minX < 10) {
                QCOMPARE(pierce.x, 270.0);
                QCOMPARE(pierce.y, 150.0);
            } else {
                // A hole's corner is too tight for an arc: it is entered
                // straight along the corner's bisector.
                if (!cut.hole || cam::isArc(cut.path.segments.front()))
                    QCOMPARE(cam::isArc(cut.leadIn.front()), shape == int(cam::LeadShape::Arc));
                QVERIFY(std::fabs(cam::distanceTo(cut.path.segments.front(), pierce) - 5) < 1e-9
                        || cam::distance(pierce, cut.path.segments.front().start) > 4.99);
            }
        }
    }

    // Two parts 1 mm apart: no lead may reach into the neighbour.
    void leadsKeepOffTheNeighbour()
    {
        const std::vector<cam::Part> parts{{box(0, 0, 100, 100), {}}, {box(101, 0, 100, 100), {}},
                                           {box(0, 101, 201, 2), {}}};
        const cam::SheetPlan plan = cam::planSheet(parts, {}, {}, {});
        checkLeads(parts, plan);
    }

    // Holes before the outside of their part; parts in a short tour from the
    // program zero, no longer than the drawing's own order.
    void cuttingOrder()
    {
        std::vector<cam::Part> parts;
        for (int k = 0; k < 12; ++k)
            parts.push_back(plate(2500 - (k % 4) * 250 * (k % 2 ? 1 : 3) / 3.0 - 300, 100 + (k * 7 % 12) * 110));
        const cam::SheetPlan plan = cam::planSheet(parts, {}, {}, {});
        QCOMPARE(plan.cuts.size(), parts.size() * 4);
        std::vector<bool> outsideDone(parts.size(), false);
        for (const cam::CutContour &cut : plan.cuts) {
            QVERIFY(!outsideDone[cut.part]);
            if (!cut.hole)
                outsideDone[cut.part] = true;
        }
        QVERIFY2(plan.rapidAfter < plan.rapidBefore,
                 qPrintable(QStringLiteral("%1 -> %2").arg(plan.rapidBefore).arg(plan.rapidAfter)));
        // The first part cut is the one nearest the program zero.
        double nearest = 1e300;
        for (const cam::Part &p : parts)
            nearest = std::min(nearest, cam::distance({0, 0}, {cam::bounds(p.outer).minX, cam::bounds(p.outer).minY}));
        const cam::Box first = cam::bounds(parts[plan.cuts.front().part].outer);
        QCOMPARE(cam::distance({0, 0}, {first.minX, first.minY}), nearest);

        cam::PlanOptions asDrawn;
        asDrawn.orderCuts = false;
        const cam::SheetPlan unordered = cam::planSheet(parts, {}, {}, asDrawn);
        QCOMPARE(unordered.rapidAfter, plan.rapidBefore);
    }

    void openPathsAreCutOnlyWhenAsked()
    {
        cam::Contour open;
        open.segments.push_back({{500, 500}, {600, 500}, 0});
        const std::vector<cam::Part> parts{plate(0, 0)};
        QCOMPARE(cam::planSheet(parts, {}, {open}, {}).cuts.size(), size_t(4));
        cam::PlanOptions options;
        options.cutOpenPaths = true;
        const cam::SheetPlan plan = cam::planSheet(parts, {}, {open}, options);
        QCOMPARE(plan.cuts.size(), size_t(5));
        int opens = 0;
        for (const cam::CutContour &cut : plan.cuts) {
            if (cut.open) {
                ++opens;
                QVERIFY(cut.leadIn.empty() && cut.leadOut.empty());
            }
        }
        QCOMPARE(opens, 1);
    }

    void placementMovesTurnsAndMirrors()
    {
        const cam::Placement turn{{10, 20}, kPi / 2, false};
        const cam::Point p = cam::placed(cam::Point{1, 0}, turn);
        QVERIFY(std::fabs(p.x - 10) < 1e-12 && std::fabs(p.y - 21) < 1e-12);
        const cam::Contour mirrored = cam::placed(circle(0, 0, 5), {{}, 0, true});
        QCOMPARE(cam::signedArea(mirrored), -cam::signedArea(circle(0, 0, 5)));
    }
};

QTEST_GUILESS_MAIN(TestCamPlan)
#include "tst_cam_plan.moc"
