/*
 * Chooses where a closed contour starts and fits a lead-in and a lead-out there. locations() lists
 * candidate places, corners first, and placeLeads tries each one at full lead length, then at
 * halved lengths down to kShortestLead. LeadFitter accepts a lead only if it meets no other
 * contour, touches its own contour only at the start point, and ends in scrap. The chosen place
 * also fixes the lead-out and the rotated path that startingAt builds, so all three meet at one
 * point. Problems are reported as text appended to notes, not as failures.
 */
#include "Leads.h"

#include "SegmentGeometry.h"

#include <algorithm>
#include <cmath>

namespace cam {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCornerTurn = 20 * kPi / 180; // a sharper turn is a corner
constexpr double kQuarterBulge = 0.41421356237309503; // tan(22.5°): a quarter turn
constexpr double kTouch = 1e-4;                 // mm: a lead may touch its contour only at the start
// At most this many candidate places are tried per contour, in the priority order that locations()
// builds.
constexpr size_t kMaxLocations = 16;
constexpr double kShortestLead = 0.5;           // mm

// A candidate start is either a segment joint (t 0) or a segment midpoint (t 0.5); at a midpoint,
// in and out are equal.
struct Location {
    size_t segment = 0;
    double t = 0;          // where on the segment: 0 its start, 0.5 its middle
    Point at;
    Point in, out;         // directions of travel arriving and leaving
    bool corner = false;
};

// Scrap lies left of travel; at a corner, halfway between both sides.
Point scrapSide(const Location &l, Point direction)
{
    if (!l.corner)
        return leftNormal(direction);
    // This is the bisector of the two left normals; if they cancel, as where travel doubles back,
    // the plain left normal is used instead.
    const Point d = unit(leftNormal(l.in) + leftNormal(l.out));
    return d.x == 0 && d.y == 0 ? leftNormal(direction) : d;
}

std::vector<Segment> leadIn(const Location &l, LeadShape shape, double len)
{
    // The arc starts len to the left of and len behind the start point, with its centre at at +
    // leftNormal(out) * len, so it is a counter-clockwise quarter circle arriving tangent to
    // travel. Example: at (0, 0), out (1, 0) and len 2 give start (-2, 2) and centre (0, 2).
    if (shape == LeadShape::Arc)
        return {{l.at + leftNormal(l.out) * len - l.out * len, l.at, kQuarterBulge}};
    return {{l.at + scrapSide(l, l.out) * len, l.at, 0}};
}

std::vector<Segment> leadOut(const Location &l, LeadShape shape, double len)
{
    if (shape == LeadShape::Arc)
        return {{l.at, l.at + leftNormal(l.in) * len + l.in * len, kQuarterBulge}};
    return {{l.at, l.at + scrapSide(l, l.in) * len, 0}};
}

class LeadFitter {
public:
    LeadFitter(const Contour &contour, const ContourIndex &index)
        : m_contour(contour), m_index(index)
    {
    }

    // The lead touches its own contour only at `at`, no other contour at all,
    // and its free end lies in scrap (inside an even number of contours).
    bool fits(const std::vector<Segment> &lead, Point at, Point freeEnd) const
    {
        std::vector<Point> points;
        for (const Segment &s : lead) {
            const Box box = bounds(s);
            // The own contour is recognised by address, so m_contour must be the very object
            // stored in the index, not a copy.
            for (const IndexedContour *other : m_index.near(box)) {
                const bool own = other->contour == &m_contour;
                for (const Segment &edge : other->contour->segments) {
                    if (!bounds(edge).overlaps(box, kTouch))
                        continue;
                    points.clear();
                    // Any meeting point with another contour rejects the lead; a point on its own
                    // contour rejects it unless it lies within kTouch of at.
                    intersections(s, edge, points, 1e-7);
                    for (const Point &p : points)
                        if (!own || distance(p, at) > kTouch)
                            return false;
                }
            }
        }
        Box here;
        here.add(freeEnd);
        int around = 0;
        for (const IndexedContour *other : m_index.near(here))
            if (contains(*other->contour, freeEnd))
                ++around;
        // An odd count puts the free end in a part's material. For example, a point inside a hole
        // counts 2: the hole and the outline around it.
        return around % 2 == 0;
    }

private:
    const Contour &m_contour;
    const ContourIndex &m_index;
};

std::vector<Location> locations(const Contour &c)
{
    const size_t n = c.segments.size();
    std::vector<Location> rightCorners, leftCorners, straights, others;
    for (size_t k = 0; k < n; ++k) {
        const Segment &s = c.segments[k];
        // The joint at the start of segment k arrives along the end tangent of the previous
        // segment, which wraps to the last segment for k 0.
        Location joint{k, 0, s.start, endTangent(c.segments[(k + n - 1) % n]), startTangent(s), false};
        // This is the signed turn, negative for a right (clockwise) turn. Example: in (1, 0) and
        // out (0, -1) give cross -1 and dot 0, so the turn is -π/2, a right corner.
        const double turn = std::atan2(cross(joint.in, joint.out), dot(joint.in, joint.out));
        if (std::fabs(turn) > kCornerTurn) {
            joint.corner = true;
            (turn < 0 ? rightCorners : leftCorners).push_back(joint);
        } else if (k == 0) {
            others.push_back(joint);
        }
        // Half way along an arc the direction has turned by half its sweep.
        const Point dir = isArc(s) ? rotated(startTangent(s), 2 * std::atan(s.bulge)) : startTangent(s);
        const Location middle{k, 0.5, midpoint(s), dir, dir, false};
        (isArc(s) ? others : straights).push_back(middle);
    }
    // Straight midpoints are sorted longest first; the sort is stable, so equal lengths keep
    // contour order.
    std::stable_sort(straights.begin(), straights.end(), [&c](const Location &a, const Location &b) {
        return length(c.segments[a.segment]) > length(c.segments[b.segment]);
    });
    std::vector<Location> all;
    // The priority is right corners, then left corners, then straight midpoints, then arc
    // midpoints with the smooth start joint, cut off at kMaxLocations.
    for (const auto *group : {&rightCorners, &leftCorners, &straights, &others})
        for (const Location &l : *group)
            if (all.size() < kMaxLocations)
                all.push_back(l);
    return all;
}

// Where a hole's short lead starts: the centre of a round hole, else the
// middle of its box.
Point holeCentre(const Contour &c)
{
    if (isArc(c.segments.front())) {
        const ArcShape arc = arcShape(c.segments.front());
        bool round = true;
        for (const Segment &s : c.segments)
            round = round && isArc(s) && distance(arcShape(s).center, arc.center) < 1e-6;
        if (round)
            return arc.center;
    }
    const Box b = bounds(c);
    return {(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2};
}

std::pair<Segment, Segment> split(const Segment &s, double t)
{
    const Point at = pointAt(s, t);
    if (!isArc(s))
        return {{s.start, at, 0}, {at, s.end, 0}};
    // Each piece keeps its share of the sweep and gets bulge tan(share / 4). Example: a half
    // circle (bulge 1, sweep π) split at 0.5 gives two quarter arcs of bulge tan(π/8), about
    // 0.414.
    const double sweep = 4 * std::atan(s.bulge);
    return {{s.start, at, std::tan(sweep * t / 4)}, {at, s.end, std::tan(sweep * (1 - t) / 4)}};
}

// The contour turned to start at the location.
Contour startingAt(const Contour &c, const Location &l)
{
    Contour out = c;
    out.segments.clear();
    const size_t n = c.segments.size();
    if (l.t == 0) {
        for (size_t k = 0; k < n; ++k)
            out.segments.push_back(c.segments[(l.segment + k) % n]);
        return out;
    }
    // Splitting gives n + 1 segments: the second half comes first and the first half last, so the
    // path closes at the split point.
    const auto pieces = split(c.segments[l.segment], l.t);
    out.segments.push_back(pieces.second);
    for (size_t k = 1; k < n; ++k)
        out.segments.push_back(c.segments[(l.segment + k) % n]);
    out.segments.push_back(pieces.first);
    return out;
}

QString where(const Contour &c)
{
    const Box b = bounds(c);
    // The lower-left corner of the contour's box, to three decimals, locates the contour in notes.
    return QStringLiteral("(%1, %2)").arg(b.minX, 0, 'f', 3).arg(b.minY, 0, 'f', 3);
}

} // namespace

CutContour placeLeads(const Contour &oriented, int part, bool hole, const LeadOptions &options,
                      const ContourIndex &index, QStringList &notes)
{
    CutContour cut;
    cut.part = part;
    cut.hole = hole;
    const LeadFitter fitter(oriented, index);
    const std::vector<Location> places = locations(oriented);
    // The configured shape is tried first, then a straight line of the same length as a fallback.
    const LeadShape shapes[] = {options.shape, LeadShape::Line};
    const Point centre = holeCentre(oriented);

    const Location *chosen = nullptr;
    // This keeps the last length tried and is compared with options.leadIn below to tell whether
    // the lead was shortened. Example: leadIn 4 tries 4, 2, 1 and 0.5, then stops.
    double length = options.leadIn;
    // Full length at every place first, then a hole's short lead from its
    // centre, then ever shorter leads.
    for (double scale = 1; !chosen && length > 0 && options.leadIn * scale >= kShortestLead; scale /= 2) {
        length = options.leadIn * scale;
        for (const Location &l : places) {
            // In a hole, a lead at least as long as the distance from the place to the centre is
            // not tried in either shape.
            const bool tooSmallHole = hole && length >= distance(l.at, centre);
            for (LeadShape shape : shapes) {
                if (tooSmallHole)
                    break;
                std::vector<Segment> lead = leadIn(l, shape, length);
                if (fitter.fits(lead, l.at, lead.front().start)) {
                    cut.leadIn = std::move(lead);
                    chosen = &l;
                    break;
                }
            }
            if (chosen)
                break;
            // Only at full scale is a straight lead from the hole's centre tried in place of the
            // skipped shapes, and only if it is at least kShortestLead long.
            if (hole && scale == 1 && tooSmallHole) {
                std::vector<Segment> lead{{centre, l.at, 0}};
                if (distance(centre, l.at) >= kShortestLead && fitter.fits(lead, l.at, centre)) {
                    cut.leadIn = std::move(lead);
                    chosen = &l;
                    break;
                }
            }
        }
    }
    // With no lead-in asked for, the first place is used without a note; otherwise, falling back
    // to it is reported.
    if (!chosen && options.leadIn <= 0) {
        chosen = &places.front();
    } else if (!chosen) {
        chosen = &places.front();
        notes << QStringLiteral("no room for a lead-in on the contour at %1; it is pierced on the line").arg(where(oriented));
    } else if (length < options.leadIn && !(cut.leadIn.size() == 1 && cut.leadIn.front().start.x == centre.x
                                               && cut.leadIn.front().start.y == centre.y)) {
        // Only a shortened lead of a normal shape is reported; a lead from the hole's centre is
        // not reported as shortened.
        notes << QStringLiteral("lead-in shortened to %1 mm on the contour at %2").arg(length, 0, 'f', 3).arg(where(oriented));
    }
    // The lead-out is halved from its full length until a shape fits or the length drops below
    // kShortestLead; if nothing fits, the cut has no lead-out and gets no note.
    for (double len = options.leadOut; len >= kShortestLead && cut.leadOut.empty(); len /= 2) {
        for (LeadShape shape : shapes) {
            std::vector<Segment> lead = leadOut(*chosen, shape, len);
            if (fitter.fits(lead, chosen->at, lead.back().end)) {
                cut.leadOut = std::move(lead);
                break;
            }
        }
    }
    // The path starts at the chosen place, where the lead-in ends and the lead-out begins.
    cut.path = startingAt(oriented, *chosen);
    return cut;
}

} // namespace cam
