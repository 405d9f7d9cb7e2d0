#pragma once

#include "CamGeometry.h"

// Exact geometry of bulge segments: the nesting checks distances on the arcs
// themselves, never on the polygons that stand in for them.
namespace nest {

constexpr double kPi = 3.14159265358979323846;

struct Arc {
    cam::Point center;
    double radius = 0;
    double startAngle = 0; // radians from +X
    double sweep = 0;      // signed, positive counter-clockwise
};

// Below this a bulge is a straight line (also in the DXF files it comes from).
bool isArc(const cam::Segment &segment);
Arc arcOf(const cam::Segment &segment);
// Whether the direction `angle` lies within the arc's sweep (ends included).
bool inSweep(const Arc &arc, double angle);
cam::Point pointAt(const Arc &arc, double angle);

double distance(const cam::Point &a, const cam::Point &b);

// Area enclosed by a closed contour, positive when counter-clockwise.
double signedArea(const cam::Contour &contour);
// The same contour run the other way.
cam::Contour reversed(const cam::Contour &contour);
// The contour turned counter-clockwise when it is not.
cam::Contour counterClockwise(const cam::Contour &contour);

struct Bounds {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool valid = false;
    void add(const cam::Point &point);
    void add(const Bounds &other);
};
// Exact bounding box, arcs included.
Bounds boundsOf(const cam::Contour &contour);
Bounds boundsOf(const cam::Part &part);

} // namespace nest
