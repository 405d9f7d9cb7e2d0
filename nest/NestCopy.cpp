/*
 * Helpers for a copy's grown outline in clipper's integer units (turning it about the origin,
 * moving it, boxing it), plus the mapping from where that outline is placed to where the drawing's
 * part goes.
 */
#include "NestCopy.h"

#include <algorithm>
#include <cmath>

namespace nest {

Placement NestCopy::partPlacement(const Placement &outlinePlaced) const
{
    // The outline already carries the copy's mirror, so the part's placement is the outline's
    // placement applied after a pure mirror; e.g. a mirrored copy whose outline is placed at 90°
    // gives mirrored, 90°, same offset.
    Placement mirror;
    mirror.mirrored = mirrored;
    return outlinePlaced.after(mirror);
}

ClipperLib::Path rotatedPath(const ClipperLib::Path &path, double angle)
{
    // A zero turn returns the path untouched; any other angle rounds each turned point to the
    // nearest unit.
    if (angle == 0)
        return path;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    ClipperLib::Path result;
    result.reserve(path.size());
    for (const ClipperLib::IntPoint &p : path) {
        const double x = double(p.X);
        const double y = double(p.Y);
        result.push_back({ClipperLib::cInt(std::llround(x * c - y * s)), ClipperLib::cInt(std::llround(x * s + y * c))});
    }
    return result;
}

ClipperLib::IntRect pathBounds(const ClipperLib::Path &path)
{
    // An empty path gives the all-zero box; otherwise the first point seeds it.
    ClipperLib::IntRect r{0, 0, 0, 0};
    for (size_t i = 0; i < path.size(); ++i) {
        const ClipperLib::IntPoint &p = path[i];
        if (i == 0) {
            r = {p.X, p.Y, p.X, p.Y};
            continue;
        }
        r.left = std::min(r.left, p.X);
        r.right = std::max(r.right, p.X);
        r.top = std::min(r.top, p.Y);
        r.bottom = std::max(r.bottom, p.Y);
    }
    return r;
}

ClipperLib::Path movedPath(const ClipperLib::Path &path, ClipperLib::cInt dx, ClipperLib::cInt dy)
{
    ClipperLib::Path result;
    result.reserve(path.size());
    for (const ClipperLib::IntPoint &p : path)
        result.push_back({p.X + dx, p.Y + dy});
    return result;
}

} // namespace nest
