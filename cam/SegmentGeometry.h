#pragma once

#include "CamGeometry.h"

#include <vector>

// Exact geometry of bulge segments and contours: arcs stay arcs.
namespace cam {

struct Box {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    void add(const Point &p);
    void add(const Box &b);
    bool overlaps(const Box &b, double margin = 0) const;
    bool isEmpty() const { return minX > maxX; }
};

struct ArcShape {
    Point center;
    double radius = 0;
    double startAngle = 0; // radians, of the start point seen from the centre
    double sweep = 0;      // signed, counter-clockwise positive
};

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, double k) { return {a.x * k, a.y * k}; }
double dot(Point a, Point b);
double cross(Point a, Point b);
double distance(Point a, Point b);
Point unit(Point v);            // (0, 0) for a null vector
Point leftNormal(Point v);      // v turned a quarter counter-clockwise
Point rotated(Point v, double angle);

bool isArc(const Segment &s);
ArcShape arcShape(const Segment &s);       // only for arcs
Segment arcSegment(Point center, double radius, double startAngle, double sweep);
double length(const Segment &s);
Point pointAt(const Segment &s, double t);  // t from 0 (start) to 1 (end)
Point midpoint(const Segment &s);
Point startTangent(const Segment &s);       // unit direction of travel
Point endTangent(const Segment &s);
Segment reversed(const Segment &s);
Box bounds(const Segment &s);
double distanceTo(const Segment &s, Point p);

double length(const Contour &c);
Box bounds(const Contour &c);
Box bounds(const std::vector<Segment> &segments);
// Signed area, counter-clockwise positive; exact for arcs.
double signedArea(const Contour &c);
void reverse(Contour &c);
// Whether p lies inside a closed contour (boundary points count either way).
bool contains(const Contour &c, Point p);

// Points where two segments meet (touching and overlapping count), within eps.
void intersections(const Segment &a, const Segment &b, std::vector<Point> &out, double eps = 1e-9);
bool crosses(const Segment &a, const Segment &b, double eps = 1e-9);

} // namespace cam
