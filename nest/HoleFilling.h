#pragma once

#include "NestCopy.h"
#include "Nesting.h"

#include <vector>

namespace nest {

// Puts smaller copies into the holes of larger ones, largest hole first,
// each hole filled bottom-left first with the largest copies that fit. The
// riders then travel with their host through the sheet placement.
void fillHoles(std::vector<NestCopy> &copies, const NestOptions &options);

} // namespace nest
