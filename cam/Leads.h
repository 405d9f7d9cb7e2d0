#pragma once

#include "ContourIndex.h"
#include "SheetPlan.h"

#include <QStringList>

// Where a contour starts and how the torch enters and leaves it: on the
// scrap side, at a corner where there is one, never across a contour.
namespace cam {

// `oriented` runs with the scrap on its left (the kerf side of G41). The
// result starts where the lead-in ends.
CutContour placeLeads(const Contour &oriented, int part, bool hole, const LeadOptions &options,
                      const ContourIndex &index, QStringList &notes);

} // namespace cam
