#pragma once

#include "CamGeometry.h"
#include "SegmentGeometry.h"

#include <vector>

// The contours of a sheet in a grid of cells, so that a lead is checked only
// against the contours near it.
namespace cam {

struct IndexedContour {
    const Contour *contour = nullptr;
    Box box;
};

class ContourIndex {
public:
    explicit ContourIndex(std::vector<IndexedContour> contours);

    // Contours whose box overlaps `box`, each once.
    const std::vector<const IndexedContour *> &near(const Box &box) const;

private:
    std::vector<IndexedContour> m_contours;
    Box m_extent;
    double m_cell = 1;
    int m_columns = 1, m_rows = 1;
    std::vector<std::vector<int>> m_cells;
    mutable std::vector<unsigned> m_stamp;
    mutable unsigned m_query = 0;
    mutable std::vector<const IndexedContour *> m_found;
};

} // namespace cam
