#pragma once

// libnest2d with its clipper backend and nlopt optimisers (chosen by the
// definitions of its package target, see CMakeLists.txt), taught to place
// concave parts. Include this, never libnest2d.hpp itself: the
// specialisations below must be seen before the placer is instantiated.
#include <libnest2d/libnest2d.hpp>

namespace libnest2d {
namespace nfp {

// As shipped, the clipper backend leaves the no-fit polygon level at
// "convex only": concave parts then get the convex algorithm's answer and
// land on top of each other. Our Minkowski no-fit polygon handles any
// simple polygon, so the placer may hand it concave ones.
template<> struct MaxNfpLevel<PolygonImpl> {
    static const BP2D_CONSTEXPR NfpLevel value = NfpLevel::BOTH_CONCAVE;
};

// The Minkowski no-fit polygon in the placer's terms (see Libnest2d.cpp).
NfpResult<PolygonImpl> minkowskiNfp(const PolygonImpl &stationary, const PolygonImpl &orbiting);

// The placer asks for the convex algorithm whenever both outlines are
// convex, holes or not; the sheet's frame (see SheetPlacer.cpp) is a convex
// outline with the sheet as its hole, which only ours gets right.
template<> struct NfpImpl<PolygonImpl, NfpLevel::CONVEX_ONLY> {
    NfpResult<PolygonImpl> operator()(const PolygonImpl &stationary, const PolygonImpl &orbiting)
    {
        if (!stationary.Holes.empty())
            return minkowskiNfp(stationary, orbiting);
        return nfpConvexOnly(stationary, orbiting);
    }
};

template<> struct NfpImpl<PolygonImpl, NfpLevel::ONE_CONVEX> {
    NfpResult<PolygonImpl> operator()(const PolygonImpl &stationary, const PolygonImpl &orbiting)
    {
        return minkowskiNfp(stationary, orbiting);
    }
};

template<> struct NfpImpl<PolygonImpl, NfpLevel::BOTH_CONCAVE> {
    NfpResult<PolygonImpl> operator()(const PolygonImpl &stationary, const PolygonImpl &orbiting)
    {
        return minkowskiNfp(stationary, orbiting);
    }
};

} // namespace nfp
} // namespace libnest2d
