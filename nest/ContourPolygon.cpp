#include "ContourPolygon.h"

#include "ArcMath.h"

#include <algorithm>
#include <cmath>

namespace nest {

namespace {

ClipperLib::IntPoint toPoint(double x, double y)
{
    return {toUnits(x), toUnits(y)};
}

// Pieces an arc is cut into so that no piece strays further than the
// tolerance, with at most a quarter turn each.
int piecesFor(const Arc &arc, bool outside)
{
    const double sweep = std::abs(arc.sweep);
    // Half-angle h of one piece: outside the arc the corner lies r/cos(h) out,
    // inside the chord lies r·cos(h) in; both stay within the tolerance when
    // h ≤ acos(r / (r + tol)) resp. acos(1 - tol / r).
    const double ratio = outside ? arc.radius / (arc.radius + kArcTolerance)
                                 : std::max(-1.0, 1 - kArcTolerance / arc.radius);
    const double half = std::acos(std::min(1.0, ratio));
    const int byTolerance = half > 0 ? int(std::ceil(sweep / (2 * half))) : 1;
    const int byQuarter = int(std::ceil(sweep / (kPi / 2)));
    return std::max({1, byTolerance, byQuarter});
}

void appendArc(ClipperLib::Path &path, const cam::Segment &segment, bool outside)
{
    const Arc arc = arcOf(segment);
    const int pieces = piecesFor(arc, outside);
    const double step = arc.sweep / pieces;
    path.push_back(toPoint(segment.start.x, segment.start.y));
    if (outside) {
        // Corners where the tangents at the piece ends meet.
        const double radius = arc.radius / std::cos(std::abs(step) / 2);
        for (int k = 0; k < pieces; ++k) {
            const double angle = arc.startAngle + (k + 0.5) * step;
            path.push_back(toPoint(arc.center.x + radius * std::cos(angle), arc.center.y + radius * std::sin(angle)));
        }
    } else {
        for (int k = 1; k < pieces; ++k) {
            const cam::Point p = pointAt(arc, arc.startAngle + k * step);
            path.push_back(toPoint(p.x, p.y));
        }
    }
}

} // namespace

ClipperLib::cInt toUnits(double mm)
{
    return ClipperLib::cInt(std::llround(mm * kUnitsPerMm));
}

double toMm(ClipperLib::cInt units)
{
    return double(units) / kUnitsPerMm;
}

ClipperLib::Path contourPolygon(const cam::Contour &contour, bool enclose)
{
    const cam::Contour ccw = counterClockwise(contour);
    ClipperLib::Path path;
    for (const cam::Segment &segment : ccw.segments) {
        if (!isArc(segment)) {
            path.push_back(toPoint(segment.start.x, segment.start.y));
            continue;
        }
        // A counter-clockwise arc of a counter-clockwise contour bulges out
        // of the region; the polygon then passes outside it to enclose it.
        appendArc(path, segment, (segment.bulge > 0) == enclose);
    }
    ClipperLib::CleanPolygon(path, 1.0);
    return path;
}

ClipperLib::Paths offsetPolygon(const ClipperLib::Path &polygon, double by)
{
    if (by == 0)
        return {polygon};
    ClipperLib::ClipperOffset offset;
    const double arcTolerance = kArcTolerance * kUnitsPerMm;
    offset.ArcTolerance = arcTolerance;
    offset.AddPath(polygon, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    // Round corners are chords of the offset circle: going out (or in) by
    // the chord tolerance more keeps them off the true offset; two units
    // more cover the rounding to whole units, here and where libnest2d
    // turns a polygon (it truncates).
    const double extra = arcTolerance + 2;
    ClipperLib::Paths result;
    offset.Execute(result, by > 0 ? by * kUnitsPerMm + extra : by * kUnitsPerMm - extra);
    return result;
}

} // namespace nest
