#pragma once

#include "NestCopy.h"
#include "Nesting.h"

#include <vector>

namespace nest {

struct SheetAssignment {
    int copyIndex = 0;
    int sheet = 0;              // from 0
    Placement outlinePlaced;    // of the copy's outline polygon
};

// Places the copies that do not ride in a hole on sheets with libnest2d's
// no-fit-polygon placer, first fit, largest first. Copies no sheet can hold
// in any allowed rotation are left out of the answer.
std::vector<SheetAssignment> placeOnSheets(const std::vector<NestCopy> &copies, const NestOptions &options);

} // namespace nest
