#pragma once

#include <polyclipping/clipper.hpp>

// No-fit polygons for any simple polygons, convex or not, from clipper's
// Minkowski sums.
namespace nest {

// The positions t at which `orbiting` moved by t overlaps `stationary`
// (both simple polygons, either orientation): the no-fit polygon, as outer
// contours and holes (clipper's winding: outers counter-clockwise). A hole
// is a pocket where the orbiting polygon fits without touching. The
// stationary polygon may have holes of its own.
ClipperLib::Paths overlapRegion(const ClipperLib::Path &stationary, const ClipperLib::Path &orbiting,
                                const ClipperLib::Paths &stationaryHoles = {});

// The positions t at which `orbiting` moved by t touches or crosses the
// closed line `boundary` (only the line: its inside is not filled).
ClipperLib::Paths boundarySweep(const ClipperLib::Path &boundary, const ClipperLib::Path &orbiting);

} // namespace nest
