/*
 * Builds test parts as cam::Contour and cam::Part values, whose segments run from a start point to
 * an end point with a bulge (0 for a straight line, the tangent of a quarter of the arc's turn for
 * an arc). polygon and circle make closed contours, and rectangle, lShape, flange and gusset
 * combine them into an outline with a list of holes.
 */
#include "PartShapes.h"

#include <cmath>

cam::Contour polygon(const std::vector<cam::Point> &points)
{
    cam::Contour c;
    c.closed = true;
    for (size_t i = 0; i < points.size(); ++i)
        c.segments.push_back({points[i], points[(i + 1) % points.size()], 0});
    return c;
}

cam::Contour circle(double cx, double cy, double r)
{
    cam::Contour c;
    c.closed = true;
    // Bulge 1 is a half turn counter-clockwise, so the top half from right to left and then the
    // bottom half back make the full circle.
    c.segments.push_back({{cx + r, cy}, {cx - r, cy}, 1});
    c.segments.push_back({{cx - r, cy}, {cx + r, cy}, 1});
    return c;
}

cam::Part rectangle(double w, double h)
{
    return {polygon({{0, 0}, {w, 0}, {w, h}, {0, h}}), {}};
}

cam::Part lShape(double w, double arm)
{
    return {polygon({{0, 0}, {w, 0}, {w, arm}, {arm, arm}, {arm, w}, {0, w}}), {}};
}

cam::Part flange(double r, int n, double hole, double boltShare)
{
    cam::Part part{circle(0, 0, r), {}};
    for (int k = 0; k < n; ++k) {
        // Bolts sit at equal steps round the full turn: n = 4 puts them at 0, 90, 180 and 270
        // degrees.
        const double a = 2 * M_PI * k / n;
        part.holes.push_back(circle(boltShare * r * std::cos(a), boltShare * r * std::sin(a), hole));
    }
    return part;
}

cam::Part gusset(double w, double arm, double fillet)
{
    cam::Contour c;
    c.closed = true;
    auto line = [&c](cam::Point a, cam::Point b) { c.segments.push_back({a, b, 0}); };
    line({0, 0}, {w, 0});
    line({w, 0}, {w, arm});
    line({w, arm}, {arm + fillet, arm});
    // A quarter turn clockwise: the fillet bulges into the part's corner.
    c.segments.push_back({{arm + fillet, arm}, {arm, arm + fillet}, -std::tan(M_PI / 8)});
    line({arm, arm + fillet}, {arm, w});
    line({arm, w}, {0, w});
    line({0, w}, {0, 0});
    return {c, {}};
}
