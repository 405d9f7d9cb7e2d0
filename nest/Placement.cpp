#include "Placement.h"

#include <cmath>

namespace nest {

cam::Point Placement::apply(const cam::Point &point) const
{
    const double x = mirrored ? -point.x : point.x;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {x * c - point.y * s + offset.x, x * s + point.y * c + offset.y};
}

Placement Placement::after(const Placement &inner) const
{
    // this(inner(p)) = M_o R_o (M_i R_i p + t_i) + t_o. A mirror turns the
    // rotations that follow it the other way round.
    Placement combined;
    combined.mirrored = mirrored != inner.mirrored;
    combined.angle = mirrored ? angle - inner.angle : angle + inner.angle;
    combined.offset = apply(inner.offset);
    return combined;
}

cam::Contour placed(const cam::Contour &contour, const Placement &placement)
{
    cam::Contour result = contour;
    for (cam::Segment &segment : result.segments) {
        segment.start = placement.apply(segment.start);
        segment.end = placement.apply(segment.end);
        // A mirror reverses the sense of every arc.
        if (placement.mirrored)
            segment.bulge = -segment.bulge;
    }
    return result;
}

cam::Part placed(const cam::Part &part, const Placement &placement)
{
    cam::Part result;
    result.outer = placed(part.outer, placement);
    for (const cam::Contour &hole : part.holes)
        result.holes.push_back(placed(hole, placement));
    return result;
}

} // namespace nest
