/*
 * Turns closed contours into parts by how deeply they nest, and finds the first contour that
 * crosses itself. classifyContours sorts contours by the area they enclose. Each contour gets as
 * its parent the smallest larger contour that holds its probe point. Contours then split by depth
 * parity: even depth opens a new part, odd depth becomes a hole of its parent's part.
 * selfIntersection sweeps each contour's segments in the order of their boxes' left edges and
 * stops at the first real crossing.
 */
#include "Classification.h"

#include "SegmentGeometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace cam {

namespace {

// Working state for one closed contour. parent indexes the sorted list and is -1 when nothing
// encloses it. depth counts the contours around it, so 0 is an outside, 1 a hole and 2 an island.
struct Candidate {
    Contour contour;
    Box box;
    double area = 0;
    int parent = -1;
    int depth = 0;
};

// A point of the contour that decides whether it lies inside another one:
// the middle of its longest segment, away from where contours may touch.
Point probe(const Contour &c)
{
    // The contour needs at least one segment, since front() is read without a check; when two
    // segments tie for longest, the first one is kept.
    const Segment *longest = &c.segments.front();
    for (const Segment &s : c.segments)
        if (length(s) > length(*longest))
            longest = &s;
    return midpoint(*longest);
}

QString where(const Contour &c)
{
    QString text = QStringLiteral("layer \"%1\"").arg(c.layer);
    if (!c.handle.isEmpty())
        text += QStringLiteral(", handle %1").arg(c.handle);
    return text;
}

} // namespace

std::vector<Part> classifyContours(std::vector<Contour> closed)
{
    std::vector<Candidate> items;
    items.reserve(closed.size());
    for (Contour &c : closed) {
        Candidate item;
        item.box = bounds(c);
        item.area = std::fabs(signedArea(c));
        item.contour = std::move(c);
        items.push_back(std::move(item));
    }
    // Largest first: a contour's parent is the smallest larger one around it.
    std::stable_sort(items.begin(), items.end(),
                     [](const Candidate &a, const Candidate &b) { return a.area > b.area; });
    for (size_t i = 0; i < items.size(); ++i) {
        const Point p = probe(items[i].contour);
        // j walks back from i-1 toward 0, so through ever larger contours, and the first one that
        // holds the probe is the tightest enclosure; the cheap box test skips most exact
        // containment checks.
        for (size_t j = i; j-- > 0;) {
            const Candidate &outer = items[j];
            if (p.x < outer.box.minX || p.x > outer.box.maxX || p.y < outer.box.minY || p.y > outer.box.maxY)
                continue;
            if (contains(outer.contour, p)) {
                items[i].parent = int(j);
                items[i].depth = outer.depth + 1;
                break;
            }
        }
    }
    std::vector<Part> parts;
    std::vector<int> partOf(items.size(), -1);
    // The parent of an odd-depth contour has even depth, so it gets a part index in this loop
    // before the holes are attached below.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].depth % 2 == 0) {
            partOf[i] = int(parts.size());
            parts.push_back(Part{std::move(items[i].contour), {}});
        }
    }
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].depth % 2 == 1)
            parts[partOf[items[i].parent]].holes.push_back(std::move(items[i].contour));
    return parts;
}

QString selfIntersection(const std::vector<Contour> &contours, double tolerance)
{
    for (const Contour &c : contours) {
        const size_t n = c.segments.size();
        std::vector<Box> boxes(n);
        std::vector<size_t> order(n);
        for (size_t k = 0; k < n; ++k)
            boxes[k] = bounds(c.segments[k]);
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].minX < boxes[b].minX; });
        std::vector<Point> points;
        for (size_t oi = 0; oi < n; ++oi) {
            const size_t a = order[oi];
            // Because boxes are sorted by minX, the inner loop can stop once a box starts right of
            // a's right edge plus the tolerance; no later box can overlap a.
            for (size_t oj = oi + 1; oj < n && boxes[order[oj]].minX <= boxes[a].maxX + tolerance; ++oj) {
                const size_t b = order[oj];
                if (!boxes[a].overlaps(boxes[b], tolerance))
                    continue;
                points.clear();
                intersections(c.segments[a], c.segments[b], points, tolerance * 1e-3);
                const bool neighbours = (a + 1) % n == b || (b + 1) % n == a;
                for (const Point &p : points) {
                    // Neighbours meet at their shared end; that is no crossing.
                    if (neighbours) {
                        // If b follows a, they share b's start; otherwise a follows b and they
                        // share a's start. A two-segment contour is joined at both ends, which is
                        // why the next test checks both of a's ends.
                        const Point joint = (a + 1) % n == b ? c.segments[b].start : c.segments[a].start;
                        if (distance(p, joint) <= tolerance)
                            continue;
                        if (n == 2 && (distance(p, c.segments[a].start) <= tolerance
                                       || distance(p, c.segments[a].end) <= tolerance))
                            continue;
                    }
                    return QStringLiteral("a contour crosses itself at (%1, %2) (%3)")
                        .arg(p.x, 0, 'f', 3)
                        .arg(p.y, 0, 'f', 3)
                        .arg(where(c));
                }
            }
        }
    }
    return {};
}

} // namespace cam
