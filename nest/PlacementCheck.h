#pragma once

#include "Nesting.h"

#include <QStringList>

namespace nest {

// Shortfall the check forgives (mm): the polygons are rounded to whole
// micrometres.
constexpr double kCheckTolerance = 0.002;

// Checks a sheet on the true contours, arcs and all: every two parts at
// least the spacing apart (and neither inside the other's material), every
// part at least the margin from the sheet's edge. Names each fault; empty
// when the sheet is sound.
QStringList checkSheet(const Sheet &sheet, const std::vector<PartOrder> &orders, const NestOptions &options);

// The parts of a sheet that break the rules, by index, latest placed first
// to go: taking them off leaves a sound sheet.
std::vector<int> faultyParts(const Sheet &sheet, const NestOptions &options);

} // namespace nest
