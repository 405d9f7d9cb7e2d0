#pragma once

#include "CamGeometry.h"

#include <QString>

#include <vector>

// Closed contours become parts: one inside no other is a part's outside, one
// inside a part is a hole, one inside a hole is a new part (an island), and
// so on. Containment is decided on the true arcs.
namespace cam {

std::vector<Part> classifyContours(std::vector<Contour> closed);

// The first contour that crosses itself, as a message naming its layer,
// handle and the crossing; empty when every contour is simple.
QString selfIntersection(const std::vector<Contour> &contours, double tolerance);

} // namespace cam
