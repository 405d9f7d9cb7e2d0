#pragma once

#include "CamGeometry.h"

#include <vector>

// The order of the parts on a sheet: short rapids, starting near the program
// zero. Nearest neighbour first, then improved by 2-opt.
namespace cam {

// Indices of `stops` in visiting order, starting from `from`.
std::vector<int> shortTour(Point from, const std::vector<Point> &stops);

// Length of the open path from `from` through the stops in the given order.
double tourLength(Point from, const std::vector<Point> &stops, const std::vector<int> &order);

} // namespace cam
