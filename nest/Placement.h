#pragma once

#include "CamGeometry.h"

// Where one copy of a part goes: mirrored in X first (when asked), then
// turned about the drawing's origin, then moved.
namespace nest {

struct Placement {
    bool mirrored = false;
    double angle = 0;   // radians, counter-clockwise
    cam::Point offset;  // millimetres

    cam::Point apply(const cam::Point &point) const;
    // Placement `inner` first, then this one.
    Placement after(const Placement &inner) const;
};

cam::Contour placed(const cam::Contour &contour, const Placement &placement);
cam::Part placed(const cam::Part &part, const Placement &placement);

} // namespace nest
