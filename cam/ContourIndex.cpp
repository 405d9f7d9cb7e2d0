/*
 * Buckets contour bounding boxes into a uniform grid over their combined extent and answers box
 * queries from the cells a box covers. The constructor fills the grid once. near reuses one
 * mutable result vector, so each call overwrites the list the previous call returned.
 */
#include "ContourIndex.h"

#include <algorithm>
#include <cmath>

namespace cam {

ContourIndex::ContourIndex(std::vector<IndexedContour> contours)
    : m_contours(std::move(contours)), m_stamp(m_contours.size(), 0)
{
    double sizes = 0;
    for (const IndexedContour &c : m_contours) {
        m_extent.add(c.box);
        sizes += std::max(c.box.maxX - c.box.minX, c.box.maxY - c.box.minY);
    }
    if (m_contours.empty())
        return;
    // Cells about as wide as an average contour, and never too many.
    const double width = std::max(m_extent.maxX - m_extent.minX, 1e-9);
    const double height = std::max(m_extent.maxY - m_extent.minY, 1e-9);
    // Example: an extent of 3000 by 1500 with boxes 100 wide on average gives cells of 100, so 31
    // columns and 16 rows. The width/1024 and height/1024 floors keep each side at about 1025
    // cells at most.
    m_cell = std::max({sizes / m_contours.size(), width / 1024, height / 1024, 1e-6});
    m_columns = int(width / m_cell) + 1;
    m_rows = int(height / m_cell) + 1;
    m_cells.resize(size_t(m_columns) * m_rows);
    for (int i = 0; i < int(m_contours.size()); ++i) {
        const Box &b = m_contours[i].box;
        const int x0 = int((b.minX - m_extent.minX) / m_cell), x1 = int((b.maxX - m_extent.minX) / m_cell);
        const int y0 = int((b.minY - m_extent.minY) / m_cell), y1 = int((b.maxY - m_extent.minY) / m_cell);
        for (int y = y0; y <= std::min(y1, m_rows - 1); ++y)
            for (int x = x0; x <= std::min(x1, m_columns - 1); ++x)
                m_cells[size_t(y) * m_columns + x].push_back(i);
    }
}

const std::vector<const IndexedContour *> &ContourIndex::near(const Box &box) const
{
    m_found.clear();
    if (m_contours.empty() || !box.overlaps(m_extent))
        return m_found;
    // A contour can sit in several cells; stamping it with this query's number lists it only once,
    // without clearing a seen-set between queries.
    ++m_query;
    // Clamping puts a box that reaches past the extent onto the border cells instead of indexing
    // outside the grid.
    auto clampX = [this](double v) { return std::clamp(int((v - m_extent.minX) / m_cell), 0, m_columns - 1); };
    auto clampY = [this](double v) { return std::clamp(int((v - m_extent.minY) / m_cell), 0, m_rows - 1); };
    for (int y = clampY(box.minY); y <= clampY(box.maxY); ++y) {
        for (int x = clampX(box.minX); x <= clampX(box.maxX); ++x) {
            for (int i : m_cells[size_t(y) * m_columns + x]) {
                if (m_stamp[i] == m_query || !m_contours[i].box.overlaps(box))
                    continue;
                m_stamp[i] = m_query;
                m_found.push_back(&m_contours[i]);
            }
        }
    }
    return m_found;
}

} // namespace cam
