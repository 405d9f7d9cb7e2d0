/*
 * Plane geometry on segments whose bulge is the tangent of a quarter of the arc's signed sweep,
 * with zero for a straight line. Most functions branch on isArc and rebuild centre, radius, start
 * angle and sweep through arcShape rather than storing them. intersections filters by boxes first.
 * It then finds candidate points on the full lines or circles with the helpers in the unnamed
 * namespace and keeps those that onSegment places on both segments. contains casts a ray toward +X
 * and splits arcs into pieces monotone in y, so each crossing is counted once.
 */
#include "SegmentGeometry.h"

#include <algorithm>
#include <cmath>

namespace cam {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Angle of a, brought into [from, from + 2π).
double angleFrom(double a, double from)
{
    // fmod keeps the sign of its first argument, so a negative remainder is lifted by one turn.
    // Example: a -π/2 with from 0 gives 3π/2.
    double d = std::fmod(a - from, 2 * kPi);
    if (d < 0)
        d += 2 * kPi;
    return from + d;
}

// Whether the point at angle a (seen from the centre) lies on the arc.
bool onSweep(const ArcShape &arc, double a, double eps)
{
    // The distance tolerance becomes an angle at the rim, which widens the sweep by slack at both
    // ends.
    const double slack = eps / std::max(arc.radius, 1e-12);
    if (arc.sweep >= 0)
        return angleFrom(a, arc.startAngle - slack) - (arc.startAngle - slack) <= arc.sweep + 2 * slack;
    // For a clockwise sweep, the angle is measured counter-clockwise from a to the widened start,
    // which equals the clockwise distance from the start to a.
    return angleFrom(arc.startAngle + slack, a) - a <= -arc.sweep + 2 * slack;
}

bool onSegment(const Segment &s, Point p, double eps)
{
    if (isArc(s)) {
        const ArcShape arc = arcShape(s);
        // The radial tolerance is ten times eps plus a part that grows with the radius.
        return std::fabs(distance(p, arc.center) - arc.radius) <= eps * 10 + 1e-9 * arc.radius
               && onSweep(arc, std::atan2(p.y - arc.center.y, p.x - arc.center.x), eps);
    }
    return distanceTo(s, p) <= eps * 10;
}

// Points shared by two circles or a circle and a line, before the sweep test.
void lineLine(const Segment &a, const Segment &b, std::vector<Point> &out, double eps)
{
    const Point r = a.end - a.start;
    const Point s = b.end - b.start;
    const double denom = cross(r, s);
    const double lenR = std::hypot(r.x, r.y);
    const double lenS = std::hypot(s.x, s.y);
    // The parallel test is relative to both lengths, so it does not depend on scale.
    if (std::fabs(denom) <= 1e-12 * lenR * lenS) {
        // Parallel: they meet only where they overlap on one line.
        if (distanceTo(a, b.start) > eps && distanceTo(a, b.end) > eps && distanceTo(b, a.start) > eps
            && distanceTo(b, a.end) > eps)
            return;
        // The ends of each segment that lie on the other stand for their overlap.
        for (Point p : {b.start, b.end})
            if (distanceTo(a, p) <= eps)
                out.push_back(p);
        for (Point p : {a.start, a.end})
            if (distanceTo(b, p) <= eps)
                out.push_back(p);
        return;
    }
    const Point q = b.start - a.start;
    // t and u are the parameters along a and b where the two lines cross. Example: a (0, 0)-(2, 0)
    // and b (1, -1)-(1, 1) give r (2, 0), s (0, 2), denom 4, q (1, -1), t 0.5 and u 0.5, so the
    // point is (1, 0).
    const double t = cross(q, s) / denom;
    const double u = cross(q, r) / denom;
    // eps is converted to parameter units, so ends are accepted within eps of distance.
    const double ta = eps / std::max(lenR, 1e-300);
    const double tb = eps / std::max(lenS, 1e-300);
    if (t >= -ta && t <= 1 + ta && u >= -tb && u <= 1 + tb)
        out.push_back(a.start + r * t);
}

void circleLine(const ArcShape &c, const Segment &l, std::vector<Point> &candidates)
{
    const Point d = l.end - l.start;
    const double len2 = dot(d, d);
    if (len2 <= 0)
        return;
    const Point f = l.start - c.center;
    // Foot of the perpendicular from the centre, then both ways along the line.
    const double t0 = -dot(f, d) / len2;
    const Point foot = l.start + d * t0;
    // This is the squared half chord; a slightly negative value from rounding is treated as a
    // tangent.
    const double h2 = c.radius * c.radius - dot(foot - c.center, foot - c.center);
    if (h2 < -1e-9 * c.radius * c.radius)
        return;
    // Dividing by len2 makes h a parameter step, so d * h has length sqrt(h2), and a tangent
    // yields the foot twice. The points lie on the infinite line; onSegment filters them later.
    const double h = std::sqrt(std::max(h2, 0.0) / len2);
    candidates.push_back(foot + d * h);
    candidates.push_back(foot - d * h);
}

void circleCircle(const ArcShape &a, const ArcShape &b, std::vector<Point> &candidates, double eps)
{
    const Point d = b.center - a.center;
    const double dist = std::hypot(d.x, d.y);
    if (dist <= eps) // the same circle: overlapping arcs meet at their ends
        return;
    // When the circles are too far apart, or one lies inside the other, they have no common point.
    if (dist > a.radius + b.radius + eps || dist < std::fabs(a.radius - b.radius) - eps)
        return;
    // along is the distance from a's centre to the common chord along the centre line, and h is
    // half that chord. Example: radii 5 and 5 with centres 6 apart give along 3 and h 4, so the
    // points are (3, ±4) from a's centre.
    const double along = (dist * dist + a.radius * a.radius - b.radius * b.radius) / (2 * dist);
    const double h = std::sqrt(std::max(a.radius * a.radius - along * along, 0.0));
    const Point e = d * (1 / dist);
    const Point base = a.center + e * along;
    candidates.push_back(base + leftNormal(e) * h);
    candidates.push_back(base - leftNormal(e) * h);
}

} // namespace

void Box::add(const Point &p)
{
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
}

void Box::add(const Box &b)
{
    // An empty box is skipped because its sentinel corners would otherwise be added as real points
    // and spread the box over everything.
    if (b.isEmpty())
        return;
    add(Point{b.minX, b.minY});
    add(Point{b.maxX, b.maxY});
}

bool Box::overlaps(const Box &b, double margin) const
{
    // margin enlarges both boxes, and touching boxes count as overlapping.
    return minX <= b.maxX + margin && b.minX <= maxX + margin && minY <= b.maxY + margin && b.minY <= maxY + margin;
}

double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

Point unit(Point v)
{
    const double len = std::hypot(v.x, v.y);
    return len > 0 ? Point{v.x / len, v.y / len} : Point{};
}

Point leftNormal(Point v) { return {-v.y, v.x}; }

Point rotated(Point v, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool isArc(const Segment &s)
{
    // A zero bulge or coincident ends is handled as a straight line; callers test this before
    // calling arcShape, which divides by the chord.
    return s.bulge != 0 && (s.start.x != s.end.x || s.start.y != s.end.y);
}

ArcShape arcShape(const Segment &s)
{
    ArcShape arc;
    const Point chord = s.end - s.start;
    const double c = std::hypot(chord.x, chord.y);
    // The sweep is 4 atan(bulge), and the radius follows from chord = 2 r |sin(sweep/2)|. The
    // centre sits on the chord's perpendicular bisector, offset c(1 - b²)/(4b) along the chord's
    // left normal. Example: (-1, 0) to (1, 0) with bulge 1 gives sweep π, radius 1 and centre (0,
    // 0), so the arc runs through (0, -1).
    arc.sweep = 4 * std::atan(s.bulge);
    arc.radius = c / (2 * std::fabs(std::sin(arc.sweep / 2)));
    const Point mid = (s.start + s.end) * 0.5;
    arc.center = mid + leftNormal(chord * (1 / c)) * (c / 2 * (1 - s.bulge * s.bulge) / (2 * s.bulge));
    arc.startAngle = std::atan2(s.start.y - arc.center.y, s.start.x - arc.center.x);
    return arc;
}

Segment arcSegment(Point center, double radius, double startAngle, double sweep)
{
    // Bulge tan(sweep / 4) inverts the sweep formula used in arcShape.
    return {center + Point{std::cos(startAngle), std::sin(startAngle)} * radius,
            center + Point{std::cos(startAngle + sweep), std::sin(startAngle + sweep)} * radius, std::tan(sweep / 4)};
}

double length(const Segment &s)
{
    if (!isArc(s))
        return distance(s.start, s.end);
    const ArcShape arc = arcShape(s);
    return arc.radius * std::fabs(arc.sweep);
}

Point pointAt(const Segment &s, double t)
{
    if (!isArc(s))
        return s.start + (s.end - s.start) * t;
    const ArcShape arc = arcShape(s);
    const double a = arc.startAngle + arc.sweep * t;
    return arc.center + Point{std::cos(a), std::sin(a)} * arc.radius;
}

Point midpoint(const Segment &s) { return pointAt(s, 0.5); }

Point startTangent(const Segment &s)
{
    const Point chord = unit(s.end - s.start);
    // The tangent differs from the chord by half the sweep: it is turned back at the start and
    // forward at the end. Example: the semicircle from (-1, 0) to (1, 0) with bulge 1 has chord
    // (1, 0) and start tangent (0, -1).
    return isArc(s) ? rotated(chord, -2 * std::atan(s.bulge)) : chord;
}

Point endTangent(const Segment &s)
{
    const Point chord = unit(s.end - s.start);
    return isArc(s) ? rotated(chord, 2 * std::atan(s.bulge)) : chord;
}

// Negating the bulge keeps the same arc, traversed the other way.
Segment reversed(const Segment &s) { return {s.end, s.start, -s.bulge}; }

Box bounds(const Segment &s)
{
    Box box;
    box.add(s.start);
    box.add(s.end);
    if (isArc(s)) {
        const ArcShape arc = arcShape(s);
        // Besides the ends, the box takes each axis extreme at 0, π/2, π and 3π/2 that the sweep
        // passes, tested with no slack.
        for (int quarter = 0; quarter < 4; ++quarter) {
            const double a = quarter * kPi / 2;
            if (onSweep(arc, a, 0))
                box.add(arc.center + Point{std::cos(a), std::sin(a)} * arc.radius);
        }
    }
    return box;
}

double distanceTo(const Segment &s, Point p)
{
    if (isArc(s)) {
        const ArcShape arc = arcShape(s);
        // Inside the sweep, the nearest point is radial; outside it, the nearest point is the
        // nearer end.
        if (onSweep(arc, std::atan2(p.y - arc.center.y, p.x - arc.center.x), 0))
            return std::fabs(distance(p, arc.center) - arc.radius);
        return std::min(distance(p, s.start), distance(p, s.end));
    }
    const Point d = s.end - s.start;
    const double len2 = dot(d, d);
    // The projection is clamped to the segment, and a zero-length segment measures to its start.
    const double t = len2 > 0 ? std::clamp(dot(p - s.start, d) / len2, 0.0, 1.0) : 0.0;
    return distance(p, s.start + d * t);
}

double length(const Contour &c)
{
    double sum = 0;
    for (const Segment &s : c.segments)
        sum += length(s);
    return sum;
}

Box bounds(const std::vector<Segment> &segments)
{
    Box box;
    for (const Segment &s : segments)
        box.add(bounds(s));
    return box;
}

Box bounds(const Contour &c) { return bounds(c.segments); }

double signedArea(const Contour &c)
{
    double sum = 0;
    for (const Segment &s : c.segments) {
        // Each segment adds the shoelace term of its chord, and an arc also adds the circular
        // segment between chord and arc, r²/2 (θ - sin θ), signed with the sweep. Example: the
        // semicircle through (0, -1), closed by its chord, gives 0 + π/2, which is positive
        // because it runs counter-clockwise.
        sum += cross(s.start, s.end) / 2;
        if (isArc(s)) {
            const ArcShape arc = arcShape(s);
            sum += arc.radius * arc.radius / 2 * (arc.sweep - std::sin(arc.sweep));
        }
    }
    return sum;
}

void reverse(Contour &c)
{
    std::reverse(c.segments.begin(), c.segments.end());
    for (Segment &s : c.segments)
        s = reversed(s);
}

// Crossings of a ray from p towards +X, on the true arcs: each arc is cut
// where it turns up or down, so every piece crosses a height at most once.
bool contains(const Contour &c, Point p)
{
    bool inside = false;
    auto crossing = [&](Point u, Point v, double x) {
        // The test is half-open: a point level with an end counts for only one piece, so an end
        // shared by two pieces is not counted twice.
        if ((u.y > p.y) != (v.y > p.y) && x > p.x)
            inside = !inside;
    };
    for (const Segment &s : c.segments) {
        if (!isArc(s)) {
            const Point a = s.start, b = s.end;
            if ((a.y > p.y) != (b.y > p.y))
                crossing(a, b, a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y));
            continue;
        }
        const ArcShape arc = arcShape(s);
        const double dy = p.y - arc.center.y;
        // A horizontal line through p that misses or only touches the circle cannot cross the arc.
        if (std::fabs(dy) >= arc.radius)
            continue;
        // w is half the circle's width at p's height, so crossings lie at centre.x ± w.
        const double w = std::sqrt(arc.radius * arc.radius - dy * dy);
        // Angles where the arc turns: a quarter and three quarters of a turn.
        std::vector<double> angles{arc.startAngle};
        const double end = arc.startAngle + arc.sweep;
        const double step = arc.sweep > 0 ? kPi : -kPi;
        // This finds the first turning angle, π/2 + kπ, strictly past the start in the sweep's
        // direction. Example: start 0 with sweep π gives angles 0, π/2 and π, which make a right
        // piece and a left piece.
        double turn = kPi / 2 + kPi * std::floor((arc.startAngle - kPi / 2) / kPi);
        while ((arc.sweep > 0 && turn <= arc.startAngle) || (arc.sweep < 0 && turn < arc.startAngle))
            turn += kPi;
        if (arc.sweep < 0)
            turn -= kPi;
        for (; arc.sweep > 0 ? turn < end : turn > end; turn += step)
            angles.push_back(turn);
        angles.push_back(end);
        for (size_t k = 0; k + 1 < angles.size(); ++k) {
            // The first and last pieces use the stored ends, so they join the neighbouring
            // segments exactly.
            const Point u = k == 0 ? s.start
                                   : arc.center + Point{std::cos(angles[k]), std::sin(angles[k])} * arc.radius;
            const Point v = k + 2 == angles.size()
                                ? s.end
                                : arc.center + Point{std::cos(angles[k + 1]), std::sin(angles[k + 1])} * arc.radius;
            const double mid = (angles[k] + angles[k + 1]) / 2;
            // The cosine of the middle angle tells which half of the circle the piece lies on, and
            // so which crossing x applies.
            crossing(u, v, arc.center.x + (std::cos(mid) > 0 ? w : -w));
        }
    }
    return inside;
}

void intersections(const Segment &a, const Segment &b, std::vector<Point> &out, double eps)
{
    if (!bounds(a).overlaps(bounds(b), eps))
        return;
    const bool arcA = isArc(a), arcB = isArc(b);
    if (!arcA && !arcB) {
        lineLine(a, b, out, eps);
        return;
    }
    std::vector<Point> candidates;
    if (arcA && arcB) {
        const ArcShape sa = arcShape(a), sb = arcShape(b);
        // For the same circle within eps, the ends of both arcs are candidates, kept where they
        // lie on both arcs; this covers overlaps and touching ends.
        if (distance(sa.center, sb.center) <= eps && std::fabs(sa.radius - sb.radius) <= eps) {
            for (Point p : {b.start, b.end, a.start, a.end})
                candidates.push_back(p);
        } else {
            circleCircle(sa, sb, candidates, eps);
        }
    } else if (arcA) {
        circleLine(arcShape(a), b, candidates);
    } else {
        circleLine(arcShape(b), a, candidates);
    }
    // Candidates come from full circles and lines, so only points on both segments are kept.
    for (Point p : candidates)
        if (onSegment(a, p, eps) && onSegment(b, p, eps))
            out.push_back(p);
}

bool crosses(const Segment &a, const Segment &b, double eps)
{
    std::vector<Point> points;
    intersections(a, b, points, eps);
    // Touching counts as crossing.
    return !points.empty();
}

} // namespace cam
