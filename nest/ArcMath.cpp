/*
 * Turns a bulge segment into its centre, radius, start angle and signed sweep, where the bulge is
 * the tangent of a quarter of the sweep. Contour area, reversal, orientation and exact bounding
 * boxes are built on these. Any segment whose bulge is at most 1e-9 in size is treated as a
 * straight line by every function here.
 */
#include "ArcMath.h"

#include <algorithm>
#include <cmath>

namespace nest {

namespace {

constexpr double kStraightBulge = 1e-9;

// Angle in [0, 2π).
double normalized(double angle)
{
    const double turn = 2 * kPi;
    angle = std::fmod(angle, turn);
    return angle < 0 ? angle + turn : angle;
}

} // namespace

bool isArc(const cam::Segment &segment)
{
    return std::abs(segment.bulge) > kStraightBulge;
}

Arc arcOf(const cam::Segment &segment)
{
    const double b = segment.bulge;
    const double dx = segment.end.x - segment.start.x;
    const double dy = segment.end.y - segment.start.y;
    const double chord = std::hypot(dx, dy);
    Arc arc;
    // A bulge of 1 gives a sweep of π, a half circle, with radius chord · 2 / 4, half the chord.
    arc.sweep = 4 * std::atan(b);
    arc.radius = chord * (1 + b * b) / (4 * std::abs(b));
    // The centre lies off the chord's midpoint along its left normal, by
    // (chord / 2) / tan(sweep / 2), which the bulge gives without trigonometry.
    const double along = (1 - b * b) / (4 * b);
    // For a bulge of 1, `along` is 0 and the centre is the chord's midpoint. A negative bulge puts
    // the centre on the other side.
    arc.center = {(segment.start.x + segment.end.x) / 2 - dy * along,
                  (segment.start.y + segment.end.y) / 2 + dx * along};
    arc.startAngle = std::atan2(segment.start.y - arc.center.y, segment.start.x - arc.center.x);
    return arc;
}

bool inSweep(const Arc &arc, double angle)
{
    constexpr double slack = 1e-12;
    // The angle is measured from the start in the direction of travel, so a clockwise arc uses
    // start minus angle.
    const double from = arc.sweep >= 0 ? normalized(angle - arc.startAngle) : normalized(arc.startAngle - angle);
    // The second test accepts angles a hair before the start, where `from` wraps round to nearly
    // 2π.
    return from <= std::abs(arc.sweep) + slack || from >= 2 * kPi - slack;
}

cam::Point pointAt(const Arc &arc, double angle)
{
    return {arc.center.x + arc.radius * std::cos(angle), arc.center.y + arc.radius * std::sin(angle)};
}

double distance(const cam::Point &a, const cam::Point &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

double signedArea(const cam::Contour &contour)
{
    double twice = 0;
    double segments = 0;
    for (const cam::Segment &s : contour.segments) {
        twice += s.start.x * s.end.y - s.end.x * s.start.y;
        if (isArc(s)) {
            const Arc arc = arcOf(s);
            // Adds the circular segment between arc and chord, r²/2 · (sweep − sin sweep). It has
            // the sweep's sign, so it adds on counter-clockwise arcs and subtracts on clockwise
            // ones.
            segments += arc.radius * arc.radius / 2 * (arc.sweep - std::sin(arc.sweep));
        }
    }
    return twice / 2 + segments;
}

cam::Contour reversed(const cam::Contour &contour)
{
    cam::Contour result = contour;
    result.segments.clear();
    for (auto it = contour.segments.rbegin(); it != contour.segments.rend(); ++it)
        result.segments.push_back({it->end, it->start, -it->bulge});
    return result;
}

cam::Contour counterClockwise(const cam::Contour &contour)
{
    return signedArea(contour) < 0 ? reversed(contour) : contour;
}

void Bounds::add(const cam::Point &point)
{
    // The first point sets the box, so the default zero box never pulls the origin into the
    // bounds.
    if (!valid) {
        minX = maxX = point.x;
        minY = maxY = point.y;
        valid = true;
        return;
    }
    minX = std::min(minX, point.x);
    maxX = std::max(maxX, point.x);
    minY = std::min(minY, point.y);
    maxY = std::max(maxY, point.y);
}

void Bounds::add(const Bounds &other)
{
    // An invalid, empty box adds nothing.
    if (!other.valid)
        return;
    add(cam::Point{other.minX, other.minY});
    add(cam::Point{other.maxX, other.maxY});
}

Bounds boundsOf(const cam::Contour &contour)
{
    Bounds bounds;
    for (const cam::Segment &s : contour.segments) {
        bounds.add(s.start);
        bounds.add(s.end);
        if (!isArc(s))
            continue;
        const Arc arc = arcOf(s);
        // An arc reaches its extreme x or y only at 0, π/2, π or 3π/2, so those directions are
        // added when swept; the end points alone would miss the bulge.
        for (int quarter = 0; quarter < 4; ++quarter) {
            const double angle = quarter * kPi / 2;
            if (inSweep(arc, angle))
                bounds.add(pointAt(arc, angle));
        }
    }
    return bounds;
}

Bounds boundsOf(const cam::Part &part)
{
    return boundsOf(part.outer); // the holes lie within it
}

} // namespace nest
