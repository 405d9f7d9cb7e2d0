/*
 * Computes exact shortest distances between line and arc segments, and then the minimum over all
 * segment pairs of two contours or two parts. Each pair first checks for a crossing, which gives
 * 0. Otherwise it takes the least of the end points against the other piece and the interior
 * points where the shortest join is square to both pieces. Point tests follow the arcs exactly
 * too, by counting crossings of the chords and correcting for the sliver between each arc and its
 * chord.
 */
#include "ContourDistance.h"

#include "ArcMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace nest {

namespace {

double lineDistance(const cam::Point &p, const cam::Point &a, const cam::Point &b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // A zero-length segment measures to its start. For example, p (5,5) with a (0,0) and b (10,0)
    // gives t 0.5 and a distance of 5.
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return distance(p, {a.x + t * dx, a.y + t * dy});
}

double arcPointDistance(const cam::Point &p, const Arc &arc, const cam::Segment &s)
{
    const double angle = std::atan2(p.y - arc.center.y, p.x - arc.center.x);
    // At the centre no direction is defined; every arc point is equally near, so an end point
    // gives the right distance.
    const bool atCentre = p.x == arc.center.x && p.y == arc.center.y;
    if (!atCentre && inSweep(arc, angle))
        return std::abs(distance(p, arc.center) - arc.radius);
    return std::min(distance(p, s.start), distance(p, s.end));
}

// Where the infinite line through a and b meets the circle, as line
// parameters.
std::vector<double> lineCircleParameters(const cam::Point &a, const cam::Point &b, const Arc &arc)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double fx = a.x - arc.center.x;
    const double fy = a.y - arc.center.y;
    const double qa = dx * dx + dy * dy;
    const double qb = 2 * (fx * dx + fy * dy);
    const double qc = fx * fx + fy * fy - arc.radius * arc.radius;
    const double disc = qb * qb - 4 * qa * qc;
    // A zero-length line or a line that misses the circle gives no parameters, so no crossing is
    // found.
    if (qa == 0 || disc < 0)
        return {};
    const double root = std::sqrt(disc);
    return {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)};
}

bool segmentsCross(const cam::Segment &a, const cam::Segment &b)
{
    auto cross = [](const cam::Point &o, const cam::Point &p, const cam::Point &q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    const double d1 = cross(b.start, b.end, a.start);
    const double d2 = cross(b.start, b.end, a.end);
    const double d3 = cross(a.start, a.end, b.start);
    const double d4 = cross(a.start, a.end, b.end);
    // Only strict crossings count. Touching or collinear overlapping pieces still come out as 0
    // through the end-point distances below.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

double lineArcDistance(const cam::Segment &line, const cam::Segment &arcSegment)
{
    const Arc arc = arcOf(arcSegment);
    for (double t : lineCircleParameters(line.start, line.end, arc)) {
        // Only hits on the segment itself count, not on its extension.
        if (t < 0 || t > 1)
            continue;
        const cam::Point hit{line.start.x + t * (line.end.x - line.start.x),
                             line.start.y + t * (line.end.y - line.start.y)};
        if (inSweep(arc, std::atan2(hit.y - arc.center.y, hit.x - arc.center.x)))
            return 0;
    }
    double best = std::min({arcPointDistance(line.start, arc, arcSegment), arcPointDistance(line.end, arc, arcSegment),
                            lineDistance(arcSegment.start, line.start, line.end),
                            lineDistance(arcSegment.end, line.start, line.end)});
    // Inside both pieces the shortest join is radial and square to the line:
    // the arc's points facing along the line's normal.
    const double nx = -(line.end.y - line.start.y);
    const double ny = line.end.x - line.start.x;
    const double normalAngle = std::atan2(ny, nx);
    // Both normal directions are tried, because the arc may face the line from either side.
    for (double angle : {normalAngle, normalAngle + kPi}) {
        if (inSweep(arc, angle))
            best = std::min(best, lineDistance(pointAt(arc, angle), line.start, line.end));
    }
    return best;
}

double arcArcDistance(const cam::Segment &sa, const cam::Segment &sb)
{
    const Arc a = arcOf(sa);
    const Arc b = arcOf(sb);
    const double d = distance(a.center, b.center);
    // The circles meet only when the centre distance lies between the difference and the sum of
    // the radii. Concentric circles, where d is 0, are left to the end-point checks.
    if (d > 0 && d <= a.radius + b.radius && d >= std::abs(a.radius - b.radius)) {
        // The circles meet: at most two points, symmetric about the centre line.
        const double along = (d * d + a.radius * a.radius - b.radius * b.radius) / (2 * d);
        const double across = std::sqrt(std::max(0.0, a.radius * a.radius - along * along));
        const double ux = (b.center.x - a.center.x) / d;
        const double uy = (b.center.y - a.center.y) / d;
        for (double side : {-1.0, 1.0}) {
            const cam::Point hit{a.center.x + along * ux - side * across * uy,
                                 a.center.y + along * uy + side * across * ux};
            if (inSweep(a, std::atan2(hit.y - a.center.y, hit.x - a.center.x))
                && inSweep(b, std::atan2(hit.y - b.center.y, hit.x - b.center.x)))
                return 0;
        }
    }
    double best = std::min({arcPointDistance(sa.start, b, sb), arcPointDistance(sa.end, b, sb),
                            arcPointDistance(sb.start, a, sa), arcPointDistance(sb.end, a, sa)});
    if (d > 0) {
        // Inside both arcs the shortest join lies on the line of centres.
        const double toward = std::atan2(b.center.y - a.center.y, b.center.x - a.center.x);
        // All four pairings of the two centre-line directions on each arc are tried, for arcs
        // facing each other or facing away.
        for (double angleA : {toward, toward + kPi}) {
            for (double angleB : {toward, toward + kPi}) {
                if (inSweep(a, angleA) && inSweep(b, angleB))
                    best = std::min(best, distance(pointAt(a, angleA), pointAt(b, angleB)));
            }
        }
    }
    return best;
}

} // namespace

double pointSegmentDistance(const cam::Point &point, const cam::Segment &segment)
{
    if (isArc(segment))
        return arcPointDistance(point, arcOf(segment), segment);
    return lineDistance(point, segment.start, segment.end);
}

double segmentDistance(const cam::Segment &a, const cam::Segment &b)
{
    const bool arcA = isArc(a);
    const bool arcB = isArc(b);
    // lineArcDistance always takes the line first, hence the swapped arguments.
    if (arcA && arcB)
        return arcArcDistance(a, b);
    if (arcA)
        return lineArcDistance(b, a);
    if (arcB)
        return lineArcDistance(a, b);
    if (segmentsCross(a, b))
        return 0;
    return std::min({lineDistance(a.start, b.start, b.end), lineDistance(a.end, b.start, b.end),
                     lineDistance(b.start, a.start, a.end), lineDistance(b.end, a.start, a.end)});
}

double contourDistance(const cam::Contour &a, const cam::Contour &b)
{
    // If either contour has no segments, the result stays infinite.
    double best = std::numeric_limits<double>::infinity();
    for (const cam::Segment &sa : a.segments) {
        for (const cam::Segment &sb : b.segments)
            best = std::min(best, segmentDistance(sa, sb));
    }
    return best;
}

double partDistance(const cam::Part &a, const cam::Part &b)
{
    // Outer against outer, and each hole of one part against the other's outer; holes are never
    // compared with each other.
    double best = contourDistance(a.outer, b.outer);
    for (const cam::Contour &hole : a.holes)
        best = std::min(best, contourDistance(hole, b.outer));
    for (const cam::Contour &hole : b.holes)
        best = std::min(best, contourDistance(a.outer, hole));
    return best;
}

bool insideContour(const cam::Point &point, const cam::Contour &contour)
{
    // The region is the polygon of the chords, toggled by the sliver between
    // each arc and its chord: exact, with no approximation of the arcs.
    bool inside = false;
    for (const cam::Segment &s : contour.segments) {
        // Half-open test: an end exactly at the point's height counts as below, so a vertex shared
        // by two segments is not counted twice.
        if ((s.start.y > point.y) != (s.end.y > point.y)) {
            // The y values differ here, so the division is never by zero.
            const double x = s.start.x + (point.y - s.start.y) * (s.end.x - s.start.x) / (s.end.y - s.start.y);
            if (x > point.x)
                inside = !inside;
        }
        if (!isArc(s))
            continue;
        const Arc arc = arcOf(s);
        // The sliver between an arc and its chord lies inside the circle, so points at or beyond
        // the radius cannot be in it.
        if (distance(point, arc.center) >= arc.radius)
            continue;
        // A counter-clockwise arc lies to the right of its chord.
        double side = (s.end.x - s.start.x) * (point.y - s.start.y) - (s.end.y - s.start.y) * (point.x - s.start.x);
        // On the chord: decide as for a point a hair above it, like the
        // crossing rule above (which counts ends at the point's height as
        // below it).
        if (side == 0)
            side = s.end.x - s.start.x;
        // The point is on the arc's side of the chord, within the sliver, so its inside or outside
        // state flips.
        if (s.bulge > 0 ? side < 0 : side > 0)
            inside = !inside;
    }
    return inside;
}

bool inMaterial(const cam::Point &point, const cam::Part &part)
{
    if (!insideContour(point, part.outer))
        return false;
    for (const cam::Contour &hole : part.holes) {
        // A point inside any hole is out of the material.
        if (insideContour(point, hole))
            return false;
    }
    return true;
}

} // namespace nest
