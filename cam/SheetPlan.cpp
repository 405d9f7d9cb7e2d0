/*
 * Turns parts, marks and open paths into an ordered sheet plan. drawingOrder orients every contour
 * for the kerf side, indexes the parts' outlines and holes, and has placeLeads fit leads to each.
 * Each part becomes a group of its holes followed by its outline, and each open path becomes a
 * group of its own. planSheet records the rapid length in drawn order and can reorder marks and
 * groups with shortTour from the program zero. It then appends each group's contours through
 * appendGroup and records the rapid length again.
 */
#include "SheetPlan.h"

#include "ContourIndex.h"
#include "CutOrder.h"
#include "Leads.h"
#include "SegmentGeometry.h"

#include <cmath>

namespace cam {

namespace {

// Everything cut as one: a part's holes, then its outside; or an open chain.
struct Group {
    std::vector<CutContour> holes;
    CutContour last;
};

// The torch comes down at the lead-in's start, or at the path's start for a cut without a lead-in;
// exit is the counterpart at the end.
Point entry(const CutContour &c) { return c.leadIn.empty() ? c.path.segments.front().start : c.leadIn.front().start; }
Point exit(const CutContour &c) { return c.leadOut.empty() ? c.path.segments.back().end : c.leadOut.back().end; }

// Kerf side: compensation left of travel (G41) everywhere, so the outside
// of a part runs clockwise and a hole counter-clockwise; the part is then on
// the right of the torch, the usual climb cut of plasma.
Contour oriented(const Contour &c, bool hole)
{
    Contour out = c;
    // Holes end up with positive area and outlines with negative area; a zero area is left as
    // drawn.
    const double area = signedArea(out);
    if ((hole && area < 0) || (!hole && area > 0))
        reverse(out);
    return out;
}

// Holes in a short order from where the tool is, then the outside.
void appendGroup(Group &group, Point &at, std::vector<CutContour> &cuts, bool shortOrder)
{
    std::vector<int> order(group.holes.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Without shortOrder, or with no holes, the holes stay in drawn order.
    if (shortOrder && !group.holes.empty()) {
        std::vector<Point> entries;
        for (const CutContour &h : group.holes)
            entries.push_back(entry(h));
        order = shortTour(at, entries);
    }
    for (int i : order) {
        // Each hole is moved out of the group, so a group can be appended only once, and at
        // follows each exit so the next step starts there.
        at = exit(group.holes[i]);
        cuts.push_back(std::move(group.holes[i]));
    }
    at = exit(group.last);
    cuts.push_back(std::move(group.last));
}

double rapidLength(Point zero, const std::vector<Contour> &marks, const std::vector<CutContour> &cuts)
{
    double sum = 0;
    Point at = zero;
    for (const Contour &m : marks) {
        sum += distance(at, m.segments.front().start);
        at = m.segments.back().end;
    }
    if (!marks.empty()) { // the marking pass ends at the program zero
        sum += distance(at, zero);
        at = zero;
    }
    // Only straight distances from each exit to the next entry are summed; cutting length is not
    // counted.
    for (const CutContour &c : cuts) {
        sum += distance(at, entry(c));
        at = exit(c);
    }
    return sum;
}

std::vector<Group> drawingOrder(const std::vector<Part> &parts, const std::vector<Contour> &openPaths,
                                const PlanOptions &options, QStringList &notes)
{
    std::vector<Contour> outers;
    std::vector<IndexedContour> indexed;
    std::vector<std::vector<Contour>> partHoles(parts.size());
    outers.reserve(parts.size());
    for (size_t p = 0; p < parts.size(); ++p) {
        outers.push_back(oriented(parts[p].outer, false));
        for (const Contour &h : parts[p].holes)
            partHoles[p].push_back(oriented(h, true));
    }
    // The index holds addresses inside outers and partHoles, so it is built only after both are
    // filled. placeLeads receives these same objects, which lets it recognise a contour's own
    // edges.
    for (size_t p = 0; p < parts.size(); ++p) {
        indexed.push_back({&outers[p], bounds(outers[p])});
        for (const Contour &h : partHoles[p])
            indexed.push_back({&h, bounds(h)});
    }
    const ContourIndex index(std::move(indexed));
    std::vector<Group> groups;
    for (size_t p = 0; p < parts.size(); ++p) {
        Group group;
        for (const Contour &h : partHoles[p])
            group.holes.push_back(placeLeads(h, int(p), true, options.leads, index, notes));
        group.last = placeLeads(outers[p], int(p), false, options.leads, index, notes);
        groups.push_back(std::move(group));
    }
    // Open paths get no leads and are not indexed, so leads are checked against parts only.
    if (options.cutOpenPaths) {
        for (const Contour &path : openPaths) {
            Group group;
            group.last.path = path;
            group.last.open = true;
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

} // namespace

Point placed(const Point &p, const Placement &placement)
{
    // The point is mirrored in x, then rotated about the origin, then moved. Example: (1, 0),
    // mirrored, turned π/2 and moved by (10, 0), ends at (10, -1).
    const Point mirrored{placement.mirror ? -p.x : p.x, p.y};
    return rotated(mirrored, placement.angle) + placement.offset;
}

Contour placed(const Contour &contour, const Placement &placement)
{
    Contour out = contour;
    for (Segment &s : out.segments) {
        s.start = placed(s.start, placement);
        s.end = placed(s.end, placement);
        // Mirroring reverses the sense of every arc, while rotating and moving keep it.
        if (placement.mirror)
            s.bulge = -s.bulge;
    }
    return out;
}

Part placed(const Part &part, const Placement &placement)
{
    Part out{placed(part.outer, placement), {}};
    for (const Contour &h : part.holes)
        out.holes.push_back(placed(h, placement));
    return out;
}

SheetPlan planSheet(const std::vector<Part> &parts, const std::vector<Contour> &marks,
                    const std::vector<Contour> &openPaths, const PlanOptions &options)
{
    SheetPlan plan;
    std::vector<Group> groups = drawingOrder(parts, openPaths, options, plan.notes);

    // The drawing's own order, for the figure before ordering.
    {
        std::vector<CutContour> asDrawn;
        for (const Group &g : groups) {
            asDrawn.insert(asDrawn.end(), g.holes.begin(), g.holes.end());
            asDrawn.push_back(g.last);
        }
        plan.rapidBefore = rapidLength(options.programZero, marks, asDrawn);
    }

    std::vector<int> markOrder(marks.size()), groupOrder(groups.size());
    for (size_t i = 0; i < marks.size(); ++i)
        markOrder[i] = int(i);
    for (size_t i = 0; i < groups.size(); ++i)
        groupOrder[i] = int(i);
    // Without orderCuts, both orders stay as drawn, and appendGroup keeps holes in drawn order
    // too.
    if (options.orderCuts) {
        std::vector<Point> markStarts, groupStops;
        for (const Contour &m : marks)
            markStarts.push_back(m.segments.front().start);
        // A part is reached at its holes, which lie inside its outline:
        // the outside's entry stands for the whole part.
        for (const Group &g : groups)
            groupStops.push_back(entry(g.last));
        // Marks and groups are each toured from the program zero, matching rapidLength, where
        // marking ends back at the zero.
        markOrder = shortTour(options.programZero, markStarts);
        groupOrder = shortTour(options.programZero, groupStops);
    }
    for (int i : markOrder)
        plan.marks.push_back(marks[i]);
    Point at = options.programZero;
    for (int i : groupOrder)
        appendGroup(groups[i], at, plan.cuts, options.orderCuts);
    // This is the same measure as rapidBefore, taken over the ordered marks and cuts.
    plan.rapidAfter = rapidLength(options.programZero, plan.marks, plan.cuts);
    return plan;
}

} // namespace cam
