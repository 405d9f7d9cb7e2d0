#include "HoleFilling.h"

#include "ArcMath.h"
#include "ContourDistance.h"
#include "ContourPolygon.h"
#include "NoFitPolygon.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nest {

namespace {

struct Hole {
    int host = 0;
    const cam::Contour *contour = nullptr;
    double area = 0;
};

struct Spot {
    bool found = false;
    double angle = 0;
    ClipperLib::IntPoint offset;
};

// Lowest, then leftmost, point of the positions left free.
bool lowestVertex(const ClipperLib::Paths &free, ClipperLib::IntPoint &best)
{
    bool found = false;
    for (const ClipperLib::Path &path : free) {
        if (!ClipperLib::Orientation(path))
            continue; // a hole of the free region has no lowest point of its own
        for (const ClipperLib::IntPoint &p : path) {
            if (!found || p.Y < best.Y || (p.Y == best.Y && p.X < best.X)) {
                best = p;
                found = true;
            }
        }
    }
    return found;
}

// Where the copy's outline, turned by `angle`, fits in the room without
// touching the riders already there: the positions that keep one of its
// points inside the room, less those where it meets the room's edge or a
// rider.
Spot findSpot(const ClipperLib::Paths &room, const ClipperLib::Paths &taken, const ClipperLib::Path &outline,
              double angle)
{
    const ClipperLib::Path turned = rotatedPath(outline, angle);
    const ClipperLib::IntPoint b0 = turned.front();
    ClipperLib::Clipper clipper;
    for (const ClipperLib::Path &piece : room) {
        ClipperLib::Path inside = movedPath(piece, -b0.X, -b0.Y);
        if (!ClipperLib::Orientation(inside))
            ClipperLib::ReversePath(inside);
        clipper.AddPath(inside, ClipperLib::ptSubject, true);
        clipper.AddPaths(boundarySweep(piece, turned), ClipperLib::ptClip, true);
    }
    for (const ClipperLib::Path &rider : taken)
        clipper.AddPaths(overlapRegion(rider, turned), ClipperLib::ptClip, true);
    ClipperLib::Paths free;
    clipper.Execute(ClipperLib::ctDifference, free, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    Spot spot;
    spot.angle = angle;
    spot.found = lowestVertex(free, spot.offset);
    return spot;
}

std::vector<Hole> holesBySize(const std::vector<NestCopy> &copies)
{
    std::vector<Hole> holes;
    for (int i = 0; i < int(copies.size()); ++i) {
        for (const cam::Contour &hole : copies[i].part->holes)
            holes.push_back({i, &hole, std::abs(signedArea(hole))});
    }
    std::stable_sort(holes.begin(), holes.end(), [](const Hole &a, const Hole &b) { return a.area > b.area; });
    return holes;
}

bool canRide(const NestCopy &copy)
{
    return !copy.riding && copy.riders.empty();
}

// The rider's contours in its host's drawing must keep the spacing from
// the hole's edge; checked exactly, so a rounding in the polygons never
// lets a rider touch.
bool riderClear(const NestCopy &rider, const Placement &placement, const cam::Contour &hole, double spacing)
{
    const cam::Part placedRider = placed(*rider.part, rider.partPlacement(placement));
    return contourDistance(placedRider.outer, hole) >= spacing - 1e-3
        && insideContour(placedRider.outer.segments.front().start, hole);
}

} // namespace

void fillHoles(std::vector<NestCopy> &copies, const NestOptions &options)
{
    // Candidates largest first: the big ones are the hard ones to place.
    std::vector<int> candidates(copies.size());
    for (int i = 0; i < int(copies.size()); ++i)
        candidates[i] = i;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&copies](int a, int b) { return copies[a].area > copies[b].area; });

    for (const Hole &hole : holesBySize(copies)) {
        NestCopy &host = copies[hole.host];
        if (host.riding)
            continue;
        const ClipperLib::Paths room = offsetPolygon(contourPolygon(*hole.contour, false), -options.spacing / 2);
        if (room.empty())
            continue;
        ClipperLib::Paths taken;
        for (int index : candidates) {
            NestCopy &candidate = copies[index];
            if (index == hole.host || !canRide(candidate) || candidate.area >= hole.area)
                continue;
            Spot best;
            for (double degrees : options.rotations) {
                const Spot spot = findSpot(room, taken, candidate.outline, degrees * kPi / 180);
                if (spot.found && (!best.found || spot.offset.Y < best.offset.Y
                                   || (spot.offset.Y == best.offset.Y && spot.offset.X < best.offset.X)))
                    best = spot;
            }
            if (!best.found)
                continue;
            Placement outlinePlaced;
            outlinePlaced.angle = best.angle;
            outlinePlaced.offset = {toMm(best.offset.X), toMm(best.offset.Y)};
            if (!riderClear(candidate, outlinePlaced, *hole.contour, options.spacing))
                continue;
            taken.push_back(movedPath(rotatedPath(candidate.outline, best.angle), best.offset.X, best.offset.Y));
            candidate.riding = true;
            host.riders.push_back({index, candidate.partPlacement(outlinePlaced)});
        }
    }
}

} // namespace nest
