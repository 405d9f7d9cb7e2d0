#include "NoFitPolygon.h"

#include "NestCopy.h"

namespace nest {

namespace {

ClipperLib::Path negated(const ClipperLib::Path &path)
{
    ClipperLib::Path result;
    result.reserve(path.size());
    for (const ClipperLib::IntPoint &p : path)
        result.push_back({-p.X, -p.Y});
    return result;
}

} // namespace

ClipperLib::Paths boundarySweep(const ClipperLib::Path &boundary, const ClipperLib::Path &orbiting)
{
    ClipperLib::Paths sweep;
    ClipperLib::MinkowskiSum(negated(orbiting), boundary, sweep, true);
    return sweep;
}

ClipperLib::Paths overlapRegion(const ClipperLib::Path &stationary, const ClipperLib::Path &orbiting,
                                const ClipperLib::Paths &stationaryHoles)
{
    // Sweeping the orbiting polygon (mirrored through its origin) along the
    // stationary outlines gives every position where the outlines meet.
    // Where they do not meet, the two overlap when a point of the orbiting
    // one lies in the stationary material (the material shifted back by
    // that point) or a point of the stationary outline lies in the orbiting
    // polygon (the orbiting polygon mirrored and shifted by that point).
    ClipperLib::Clipper clipper;
    clipper.AddPaths(boundarySweep(stationary, orbiting), ClipperLib::ptSubject, true);
    for (const ClipperLib::Path &hole : stationaryHoles)
        clipper.AddPaths(boundarySweep(hole, orbiting), ClipperLib::ptSubject, true);
    const ClipperLib::IntPoint b0 = orbiting.front();
    const ClipperLib::IntPoint a0 = stationary.front();
    auto add = [&clipper](ClipperLib::Path path, bool outer) {
        if (ClipperLib::Orientation(path) != outer)
            ClipperLib::ReversePath(path);
        clipper.AddPath(path, ClipperLib::ptSubject, true);
    };
    add(movedPath(stationary, -b0.X, -b0.Y), true);
    for (const ClipperLib::Path &hole : stationaryHoles)
        add(movedPath(hole, -b0.X, -b0.Y), false);
    add(movedPath(negated(orbiting), a0.X, a0.Y), true);
    ClipperLib::Paths region;
    clipper.Execute(ClipperLib::ctUnion, region, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return region;
}

} // namespace nest
