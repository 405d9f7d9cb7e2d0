#include "CutOrder.h"

#include "SegmentGeometry.h"

#include <algorithm>
#include <numeric>

namespace cam {

namespace {

constexpr int kMaxPasses = 50;
// 2-opt looks this far ahead along the tour: enough for the detours nearest
// neighbour leaves, and linear in the number of parts.
constexpr int kWindow = 200;

std::vector<int> nearestNeighbour(Point from, const std::vector<Point> &stops)
{
    std::vector<int> order;
    std::vector<bool> done(stops.size(), false);
    Point at = from;
    for (size_t step = 0; step < stops.size(); ++step) {
        int best = -1;
        double bestDistance = 0;
        for (int i = 0; i < int(stops.size()); ++i) {
            if (done[i])
                continue;
            const double d = distance(at, stops[i]);
            if (best < 0 || d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        done[best] = true;
        order.push_back(best);
        at = stops[best];
    }
    return order;
}

// Reverses stretches of the tour while that shortens it. The path is open:
// it starts at `from` and ends anywhere.
void twoOpt(Point from, const std::vector<Point> &stops, std::vector<int> &order)
{
    const int n = int(order.size());
    auto at = [&](int k) { return k < 0 ? from : stops[order[k]]; };
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool improved = false;
        for (int i = 0; i < n - 1; ++i) {
            const Point a = at(i - 1), b = at(i);
            for (int j = i + 1; j < std::min(n, i + kWindow); ++j) {
                const Point c = at(j);
                const double before = distance(a, b) + (j + 1 < n ? distance(c, at(j + 1)) : 0);
                const double after = distance(a, c) + (j + 1 < n ? distance(b, at(j + 1)) : 0);
                if (after < before - 1e-9) {
                    std::reverse(order.begin() + i, order.begin() + j + 1);
                    improved = true;
                    break;
                }
            }
        }
        if (!improved)
            break;
    }
}

} // namespace

std::vector<int> shortTour(Point from, const std::vector<Point> &stops)
{
    std::vector<int> order = nearestNeighbour(from, stops);
    twoOpt(from, stops, order);
    return order;
}

double tourLength(Point from, const std::vector<Point> &stops, const std::vector<int> &order)
{
    double sum = 0;
    Point at = from;
    for (int i : order) {
        sum += distance(at, stops[i]);
        at = stops[i];
    }
    return sum;
}

} // namespace cam
