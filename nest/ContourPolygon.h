#pragma once

#include "CamGeometry.h"

#include <polyclipping/clipper.hpp>

// The polygons the placement works on, in whole micrometres (clipper's
// integer coordinates): arcs followed within a tolerance, always on the safe
// side of the true contour.
namespace nest {

constexpr double kUnitsPerMm = 1000.0;
// How far a polygon may stray from an arc (mm): fine enough to waste
// nothing a torch could use, coarse enough to keep no-fit polygons (whose
// size grows with the product of the vertex counts) small.
constexpr double kArcTolerance = 0.2;

ClipperLib::cInt toUnits(double mm);
double toMm(ClipperLib::cInt units);

// The contour as a polygon (counter-clockwise, not repeating its first
// point). `enclose` keeps every arc inside the polygon (for a part's
// outline); otherwise the polygon stays inside every arc (for the room in
// a hole).
ClipperLib::Path contourPolygon(const cam::Contour &contour, bool enclose);

// The polygon grown by `by` millimetres (shrunk when negative) with round
// corners whose chords never cut inside the true offset. May give several
// polygons (a shrunk hole can fall apart) or none.
ClipperLib::Paths offsetPolygon(const ClipperLib::Path &polygon, double by);

} // namespace nest
