#include "Chaining.h"

#include "SegmentGeometry.h"

#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

namespace cam {

namespace {

struct Edge {
    Segment segment;
    int from = 0, to = 0; // node numbers
    const DxfPiece *piece = nullptr;
    bool used = false;
};

// Ends closer than the tolerance share one node. The grid's cells are as
// wide as the tolerance, so a match lies in the cell or a neighbour.
class NodeGrid {
public:
    explicit NodeGrid(double tolerance) : m_tolerance(tolerance) {}

    int node(Point p)
    {
        const long long cx = cell(p.x), cy = cell(p.y);
        for (long long dx = -1; dx <= 1; ++dx) {
            for (long long dy = -1; dy <= 1; ++dy) {
                auto found = m_cells.find(key(cx + dx, cy + dy));
                if (found == m_cells.end())
                    continue;
                for (int n : found->second)
                    if (distance(points[n], p) <= m_tolerance)
                        return n;
            }
        }
        points.push_back(p);
        m_cells[key(cx, cy)].push_back(int(points.size()) - 1);
        return int(points.size()) - 1;
    }

    std::vector<Point> points;

private:
    long long cell(double v) const { return (long long)std::floor(v / m_tolerance); }
    static unsigned long long key(long long x, long long y)
    {
        return (unsigned long long)(x * 73856093LL) ^ (unsigned long long)(y * 19349663LL);
    }

    double m_tolerance;
    std::unordered_map<unsigned long long, std::vector<int>> m_cells;
};

// Same ends and same bulge, or the same drawn backwards.
using EdgeKey = std::tuple<int, int, double>;
EdgeKey edgeKey(int from, int to, double bulge)
{
    if (from > to || (from == to && bulge < 0))
        return {to, from, -bulge};
    return {from, to, bulge};
}

// Follows unused edges from a node until none is left; an edge entered at
// its end is cut backwards.
Contour walk(std::vector<Edge> &edges, const std::vector<std::vector<int>> &incident, int start)
{
    Contour contour;
    int at = start;
    for (;;) {
        int next = -1;
        for (int e : incident[at]) {
            if (!edges[e].used) {
                next = e;
                break;
            }
        }
        if (next < 0)
            break;
        Edge &edge = edges[next];
        edge.used = true;
        const bool forward = edge.from == at;
        contour.segments.push_back(forward ? edge.segment : reversed(edge.segment));
        if (contour.layer.isEmpty() && edge.piece) {
            contour.layer = edge.piece->layer;
            contour.handle = edge.piece->handle;
        }
        at = forward ? edge.to : edge.from;
        if (at == start)
            break;
    }
    return contour;
}

} // namespace

ChainResult chainPieces(const std::vector<DxfPiece> &pieces, double tolerance)
{
    ChainResult result;
    NodeGrid grid(tolerance);
    std::vector<Edge> edges;
    std::map<EdgeKey, int> seen;
    for (const DxfPiece &piece : pieces) {
        for (const Segment &s : piece.segments) {
            if (length(s) <= tolerance) {
                ++result.zeroLength;
                continue;
            }
            Edge edge{s, grid.node(s.start), grid.node(s.end), &piece, false};
            if (edge.from == edge.to && !isArc(s)) {
                ++result.zeroLength;
                continue;
            }
            if (!seen.emplace(edgeKey(edge.from, edge.to, s.bulge), int(edges.size())).second) {
                ++result.duplicates;
                continue;
            }
            edges.push_back(edge);
        }
    }
    // Snap every end onto its node so that chained segments meet exactly.
    for (Edge &edge : edges) {
        edge.segment.start = grid.points[edge.from];
        edge.segment.end = grid.points[edge.to];
    }
    std::vector<std::vector<int>> incident(grid.points.size());
    for (int e = 0; e < int(edges.size()); ++e) {
        incident[edges[e].from].push_back(e);
        if (edges[e].to != edges[e].from)
            incident[edges[e].to].push_back(e);
    }
    // Open chains first, from their loose ends, so that no chain is cut in
    // two in the middle; what is left is closed loops.
    for (int n = 0; n < int(incident.size()); ++n) {
        if (incident[n].size() % 2 == 1) {
            Contour chain = walk(edges, incident, n);
            if (!chain.segments.empty())
                result.open.push_back(std::move(chain));
        }
    }
    for (int e = 0; e < int(edges.size()); ++e) {
        if (edges[e].used)
            continue;
        Contour loop = walk(edges, incident, edges[e].from);
        const bool closed = distance(loop.segments.front().start, loop.segments.back().end) <= 0;
        loop.closed = closed;
        (closed ? result.closed : result.open).push_back(std::move(loop));
    }
    return result;
}

} // namespace cam
