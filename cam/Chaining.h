#pragma once

#include "CamGeometry.h"
#include "DxfReader.h"

#include <vector>

// Entities whose ends meet within the tolerance become one contour, whatever
// their order and direction in the file.
namespace cam {

struct ChainResult {
    std::vector<Contour> closed;
    std::vector<Contour> open;
    int duplicates = 0;   // exact duplicates dropped (also drawn backwards)
    int zeroLength = 0;   // pieces no longer than the tolerance dropped
};

ChainResult chainPieces(const std::vector<DxfPiece> &pieces, double tolerance);

} // namespace cam
