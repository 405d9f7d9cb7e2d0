/*
 * Turns sampled curves into lines and arcs within a tolerance, and makes those samples from
 * ellipses, rational B-splines and curves through fit points. Each sampler returns a list of
 * points. fitArcs walks that list greedily: from the current sample it grows a piece as far as one
 * arc or line through the span's middle sample stays within the tolerance of every sample in
 * between. The next piece then starts at that span's end.
 */
#include "CurveFit.h"

#include "SegmentGeometry.h"

#include <algorithm>
#include <cmath>

namespace cam {

namespace {

// Ellipses get 720 samples per full turn; each spline span and each fit-point span gets 48.
constexpr double kPi = 3.14159265358979323846;
constexpr int kSamplesPerTurn = 720;
constexpr int kSamplesPerSpan = 48;

// The arc (or line) from samples[i] to samples[j] through the middle sample,
// when every sample in between lies within the tolerance of it.
bool fitsBetween(const std::vector<Point> &samples, size_t i, size_t j, double tolerance, Segment &out)
{
    const Point a = samples[i], b = samples[j], m = samples[(i + j) / 2];
    // Here |turn| is twice the area of triangle a, m, b, which is the chord times m's distance
    // from the chord; the test below compares that distance with a small fraction of the
    // tolerance.
    const double turn = cross(m - a, b - m);
    const double chord = distance(a, b);
    if (chord <= 0)
        return false;
    Segment candidate{a, b, 0};
    // A sagitta below a hundredth of the tolerance is a straight line.
    if (std::fabs(turn) > chord * tolerance * 0.01 * 2) {
        // The turn at m between the two chord halves is half the arc's sweep, so tan of half of it
        // is tan(sweep/4), the bulge. An arc of nearly a full turn is refused.
        const double sweepHalf = std::atan2(cross(m - a, b - m), dot(m - a, b - m));
        candidate.bulge = std::tan(sweepHalf / 2);
        if (std::fabs(sweepHalf) >= kPi * 0.999)
            return false;
    }
    for (size_t k = i + 1; k < j; ++k)
        if (distanceTo(candidate, samples[k]) > tolerance)
            return false;
    out = candidate;
    return true;
}

// Evaluates one point of a rational B-spline with de Boor's algorithm in homogeneous coordinates.
// Controls are scaled by their weights (all 1 when none are given), blended degree times over the
// span's knots, then divided by the blended weight. A zero-width knot interval gives alpha 0
// rather than a division by zero.
Point deBoor(int degree, const std::vector<double> &knots, const std::vector<Point> &controls,
             const std::vector<double> &weights, double t, int span)
{
    std::vector<double> wx(degree + 1), wy(degree + 1), w(degree + 1);
    for (int j = 0; j <= degree; ++j) {
        const int index = span - degree + j;
        const double weight = weights.empty() ? 1.0 : weights[index];
        w[j] = weight;
        wx[j] = controls[index].x * weight;
        wy[j] = controls[index].y * weight;
    }
    for (int r = 1; r <= degree; ++r) {
        for (int j = degree; j >= r; --j) {
            const int i = span - degree + j;
            const double denom = knots[i + degree - r + 1] - knots[i];
            const double alpha = denom > 0 ? (t - knots[i]) / denom : 0;
            wx[j] = (1 - alpha) * wx[j - 1] + alpha * wx[j];
            wy[j] = (1 - alpha) * wy[j - 1] + alpha * wy[j];
            w[j] = (1 - alpha) * w[j - 1] + alpha * w[j];
        }
    }
    return w[degree] != 0 ? Point{wx[degree] / w[degree], wy[degree] / w[degree]} : Point{wx[degree], wy[degree]};
}

} // namespace

std::vector<Segment> fitArcs(const std::vector<Point> &input, double tolerance)
{
    std::vector<Point> samples;
    // Consecutive samples closer than 1e-9 are merged, so no span has a zero chord.
    for (const Point &p : input)
        if (samples.empty() || distance(samples.back(), p) > 1e-9)
            samples.push_back(p);
    std::vector<Segment> result;
    size_t i = 0;
    while (i + 1 < samples.size()) {
        // The line to the next sample is the fallback piece, so each pass moves ahead by at least
        // one sample.
        Segment best{samples[i], samples[i + 1], 0};
        size_t reach = i + 1;
        // Double the span while it fits, then halve back to the longest fit.
        size_t step = 2;
        Segment candidate;
        while (i + step < samples.size() && fitsBetween(samples, i, i + step, tolerance, candidate)) {
            best = candidate;
            reach = i + step;
            step *= 2;
        }
        // Example: spans to i+2 and i+4 fit and i+8 fails, so low is i+4 and high is i+8.
        // Bisection then tries i+6, then i+5 or i+7, and keeps the last span that fit.
        size_t low = reach, high = std::min(i + step, samples.size() - 1);
        while (high > low + 1) {
            const size_t mid = (low + high) / 2;
            if (fitsBetween(samples, i, mid, tolerance, candidate)) {
                best = candidate;
                low = mid;
            } else {
                high = mid;
            }
        }
        reach = low;
        result.push_back(best);
        i = reach;
    }
    return result;
}

std::vector<Point> ellipseSamples(Point center, Point majorAxis, double ratio, double t0, double t1, bool clockwise)
{
    // t1 is pushed past t0, so equal angles give a full turn.
    while (t1 <= t0)
        t1 += 2 * kPi;
    // Flipping the minor axis for clockwise makes the same rising t trace the ellipse the other
    // way.
    const Point minor = leftNormal(majorAxis) * (clockwise ? -ratio : ratio);
    // Example: a half turn gives 360 intervals and 361 samples; there are never fewer than 8
    // intervals.
    const int count = std::max(8, int(std::ceil((t1 - t0) / (2 * kPi) * kSamplesPerTurn)));
    std::vector<Point> samples;
    samples.reserve(count + 1);
    for (int k = 0; k <= count; ++k) {
        const double t = t0 + (t1 - t0) * k / count;
        samples.push_back(center + majorAxis * std::cos(t) + minor * std::sin(t));
    }
    return samples;
}

std::vector<Point> splineSamples(int degree, const std::vector<double> &knots, const std::vector<Point> &controls,
                                 const std::vector<double> &weights)
{
    const int n = int(controls.size());
    // A bad degree, knot count or weight count gives no samples.
    if (degree < 1 || n <= degree || int(knots.size()) != n + degree + 1
        || (!weights.empty() && int(weights.size()) != n))
        return {};
    std::vector<Point> samples;
    for (int span = degree; span < n; ++span) {
        const double a = knots[span], b = knots[span + 1];
        if (!(b > a))
            continue;
        // Each span after the first skips k = 0, which repeats the previous span's end. With four
        // controls and clamped knots 0,0,0,0,1,1,1,1, only span 3 has width, giving 49 samples.
        for (int k = samples.empty() ? 0 : 1; k <= kSamplesPerSpan; ++k)
            samples.push_back(deBoor(degree, knots, controls, weights, a + (b - a) * k / kSamplesPerSpan, span));
    }
    return samples;
}

// Centripetal Catmull-Rom through the points: smooth, never overshooting
// into loops.
std::vector<Point> throughPointsSamples(const std::vector<Point> &points, bool closed)
{
    const int n = int(points.size());
    if (n < 3)
        return points;
    auto at = [&](int k) {
        if (closed)
            return points[(k % n + n) % n];
        // An open curve gets a mirrored ghost point at each end; for example, (0,0),(1,0) gets
        // (-1,0) before it.
        if (k < 0)
            return points[0] * 2 - points[1];
        if (k >= n)
            return points[n - 1] * 2 - points[n - 2];
        return points[k];
    };
    std::vector<Point> samples{points[0]};
    const int spans = closed ? n : n - 1;
    for (int k = 0; k < spans; ++k) {
        const Point p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
        // Knots step by the square root of each chord (centripetal spacing); the 1e-9 floor keeps
        // repeated points from causing a division by zero.
        auto knot = [](Point a, Point b) { return std::max(std::sqrt(distance(a, b)), 1e-9); };
        const double t1 = knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
        // s starts at 1 because each span's start is the previous span's end, which is already in
        // samples.
        for (int s = 1; s <= kSamplesPerSpan; ++s) {
            const double t = t1 + (t2 - t1) * s / kSamplesPerSpan;
            const Point a1 = p0 * ((t1 - t) / t1) + p1 * (t / t1);
            const Point a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
            const Point a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
            const Point b1 = a1 * ((t2 - t) / t2) + a2 * (t / t2);
            const Point b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
            samples.push_back(b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1)));
        }
    }
    return samples;
}

} // namespace cam
