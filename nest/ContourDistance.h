#pragma once

#include "CamGeometry.h"

// Exact shortest distances between contours made of lines and arcs: how the
// nesting proves its result before anything is cut.
namespace nest {

double pointSegmentDistance(const cam::Point &point, const cam::Segment &segment);
// 0 when the two pieces touch or cross.
double segmentDistance(const cam::Segment &a, const cam::Segment &b);
double contourDistance(const cam::Contour &a, const cam::Contour &b);
// Shortest distance between any contour of one part and any of the other.
double partDistance(const cam::Part &a, const cam::Part &b);

// Whether a point lies inside a closed contour (arcs followed exactly).
bool insideContour(const cam::Point &point, const cam::Contour &contour);
// Whether a point lies in the material of a part: inside its outer contour,
// in none of its holes.
bool inMaterial(const cam::Point &point, const cam::Part &part);

} // namespace nest
