#pragma once

#include "CamGeometry.h"

// Parts as drawings have them, for the nesting and sheet plan tests and the
// nesting benchmark.
cam::Contour polygon(const std::vector<cam::Point> &points);
cam::Contour circle(double cx, double cy, double r);
cam::Part rectangle(double w, double h);
// An L: a w × w square less the (w - arm) × (w - arm) square at its top right.
cam::Part lShape(double w, double arm);
// A round flange of radius r with n bolt holes of radius hole on a circle of
// radius boltShare × r.
cam::Part flange(double r, int n, double hole, double boltShare);
// A gusset: an L with a rounded inside corner (an arc bulging into the part).
cam::Part gusset(double w, double arm, double fillet);
