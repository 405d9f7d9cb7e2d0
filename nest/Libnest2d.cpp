#include "Libnest2d.h"

#include "NoFitPolygon.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>

namespace libnest2d {
namespace nfp {

namespace {

// libnest2d's shapes run clockwise and repeat their first point at the end
// (the boost convention it was written for); clipper's results run the
// other way and stay open.
ClipperLib::Path closedClockwise(ClipperLib::Path path, bool outer)
{
    if (ClipperLib::Orientation(path) == outer)
        ClipperLib::ReversePath(path);
    if (!path.empty())
        path.push_back(path.front());
    return path;
}

ClipperLib::Path open(const ClipperLib::Path &path)
{
    if (path.size() > 1 && path.front() == path.back())
        return ClipperLib::Path(path.begin(), path.end() - 1);
    return path;
}

ClipperLib::Path shifted(const ClipperLib::Path &path, const ClipperLib::IntPoint &by)
{
    ClipperLib::Path result;
    result.reserve(path.size());
    for (const ClipperLib::IntPoint &p : path)
        result.push_back({p.X - by.X, p.Y - by.Y});
    return result;
}

// No-fit regions depend only on the two shapes, not on where they are:
// copies of a part share them, so each pair of shapes (as turned) is
// computed once and moved into place after.
ClipperLib::Paths cachedRegion(const ClipperLib::Path &stationary, const ClipperLib::Paths &holes,
                               const ClipperLib::Path &orbiting)
{
    static std::mutex guard;
    static std::unordered_map<std::string, ClipperLib::Paths> cache;
    const ClipperLib::IntPoint a = stationary.front();
    const ClipperLib::IntPoint b = orbiting.front();
    const ClipperLib::Path relativeStationary = shifted(stationary, a);
    const ClipperLib::Path relativeOrbiting = shifted(orbiting, b);
    ClipperLib::Paths relativeHoles;
    for (const ClipperLib::Path &hole : holes)
        relativeHoles.push_back(shifted(hole, a));
    std::string key;
    for (const ClipperLib::Path *path : {&relativeStationary, &relativeOrbiting}) {
        key.append(reinterpret_cast<const char *>(path->data()), path->size() * sizeof(ClipperLib::IntPoint));
        key.push_back('|');
    }
    for (const ClipperLib::Path &hole : relativeHoles) {
        key.append(reinterpret_cast<const char *>(hole.data()), hole.size() * sizeof(ClipperLib::IntPoint));
        key.push_back('|');
    }
    ClipperLib::Paths region;
    {
        const std::lock_guard<std::mutex> lock(guard);
        auto found = cache.find(key);
        if (found != cache.end())
            region = found->second;
    }
    if (region.empty()) {
        region = nest::overlapRegion(relativeStationary, relativeOrbiting, relativeHoles);
        const std::lock_guard<std::mutex> lock(guard);
        if (cache.size() > 20000)
            cache.clear(); // bounded: a long nest of many shapes starts afresh
        cache.emplace(key, region);
    }
    for (ClipperLib::Path &path : region) {
        for (ClipperLib::IntPoint &p : path)
            p = {p.X + a.X - b.X, p.Y + a.Y - b.Y};
    }
    return region;
}

} // namespace

NfpResult<PolygonImpl> minkowskiNfp(const PolygonImpl &stationary, const PolygonImpl &orbiting)
{
    ClipperLib::Paths holes;
    for (const ClipperLib::Path &hole : stationary.Holes)
        holes.push_back(open(hole));
    ClipperLib::Paths region = cachedRegion(open(stationary.Contour), holes, open(orbiting.Contour));

    // Both shapes are connected, so the region is one polygon, perhaps with
    // pockets (for the sheet's frame, the pocket is where a part may go);
    // keep its largest outline and the pockets inside it.
    PolygonImpl nfp;
    auto outer = std::max_element(region.begin(), region.end(), [](const ClipperLib::Path &a, const ClipperLib::Path &b) {
        return ClipperLib::Area(a) < ClipperLib::Area(b);
    });
    if (outer != region.end()) {
        nfp.Contour = closedClockwise(*outer, true);
        for (const ClipperLib::Path &path : region) {
            if (!ClipperLib::Orientation(path) && ClipperLib::PointInPolygon(path.front(), *outer) != 0)
                nfp.Holes.push_back(closedClockwise(path, false));
        }
    }

    // The region holds the orbiting shape's offsets from where it is now.
    // The placer moves the shape by its reference vertex (the top, then
    // rightmost one) and shifts every no-fit polygon by where that vertex
    // would be with the shapes touching corner to corner, minus the point
    // returned here; returning that very point leaves our polygon where it
    // is, offset by the reference vertex so it is the vertex's locus.
    const auto reference = rightmostUpVertex(orbiting);
    for (ClipperLib::IntPoint &p : nfp.Contour)
        p = p + reference;
    for (ClipperLib::Path &hole : nfp.Holes) {
        for (ClipperLib::IntPoint &p : hole)
            p = p + reference;
    }
    const auto touch = rightmostUpVertex(stationary) - leftmostDownVertex(orbiting);
    return {nfp, reference + touch};
}

} // namespace nfp
} // namespace libnest2d
