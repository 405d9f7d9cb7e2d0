#pragma once

#include "CamGeometry.h"

#include <vector>

// Curves a controller cannot cut as such (ellipses, splines, arcs scaled
// unevenly) become a few arcs and lines within a tolerance, never thousands
// of tiny lines.
namespace cam {

// Fits arcs and lines through densely sampled points of a smooth curve, in
// order; every sample lies within `tolerance` of the result.
std::vector<Segment> fitArcs(const std::vector<Point> &samples, double tolerance);

// Samples of an ellipse: centre, major axis end (relative to the centre),
// minor/major ratio, parameters from t0 to t1 (radians), counter-clockwise
// unless `clockwise` (the minor axis lies to the right of the major axis).
std::vector<Point> ellipseSamples(Point center, Point majorAxis, double ratio, double t0, double t1, bool clockwise);

// Samples of a (rational) B-spline of the given degree; weights may be empty.
// Empty when the knots do not fit the control points.
std::vector<Point> splineSamples(int degree, const std::vector<double> &knots, const std::vector<Point> &controls,
                                 const std::vector<double> &weights);

// Samples of a smooth curve through the given points (a spline drawn only by
// its fit points).
std::vector<Point> throughPointsSamples(const std::vector<Point> &points, bool closed);

} // namespace cam
