#pragma once

#include "CamGeometry.h"
#include "Placement.h"

#include <polyclipping/clipper.hpp>

#include <vector>

// One copy of a part on its way through the nesting (internal to nest/).
namespace nest {

// A copy that rides in a hole of another copy, placed relative to it.
struct Rider {
    int copyIndex = 0;
    Placement placement;   // from the rider's drawing into its host's
};

struct NestCopy {
    int order = 0;
    int copy = 0;
    bool mirrored = false;
    const cam::Part *part = nullptr;   // the drawing's part, shifted to its corner
    ClipperLib::Path outline;          // grown by half the spacing, units, mirrored when the copy is
    double area = 0;                   // of the material, mm²
    std::vector<Rider> riders;
    bool riding = false;               // sits in another copy's hole
    // The placement of the drawing's part for a given placement of the outline.
    Placement partPlacement(const Placement &outlinePlaced) const;
};

ClipperLib::Path rotatedPath(const ClipperLib::Path &path, double angle);
// Bounding box in units: left, bottom (as top), right, top (as bottom).
ClipperLib::IntRect pathBounds(const ClipperLib::Path &path);
ClipperLib::Path movedPath(const ClipperLib::Path &path, ClipperLib::cInt dx, ClipperLib::cInt dy);

} // namespace nest
