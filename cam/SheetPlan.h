#pragma once

#include "CamGeometry.h"

#include <QString>
#include <QStringList>

#include <vector>

// Step two: parts already placed on a sheet become cuts in order, each with
// its kerf side, direction, lead-in and lead-out. Parts may have been moved,
// turned or mirrored: every contour is turned the right way here.
namespace cam {

enum class LeadShape { Line, Arc };

struct LeadOptions {
    LeadShape shape = LeadShape::Arc;
    double leadIn = 5;   // mm from the pierce point to the contour
    double leadOut = 2;  // mm the torch runs on into the scrap
};

struct PlanOptions {
    LeadOptions leads;
    bool cutOpenPaths = false; // open chains are cut as they are, without leads
    Point programZero;         // where the machine starts (the sheet's corner)
    bool orderCuts = true;     // false: keep the drawing's order (holes still first)
};

// A move, turn and mirror of a part, applied in this order: mirror about the
// Y axis, turn counter-clockwise about the origin, then move.
struct Placement {
    Point offset;
    double angle = 0;   // radians
    bool mirror = false;
};

Point placed(const Point &p, const Placement &placement);
Contour placed(const Contour &contour, const Placement &placement);
Part placed(const Part &part, const Placement &placement);

// One contour as it will be cut.
struct CutContour {
    Contour path;                  // turned for the kerf side, starting where the lead-in ends
    std::vector<Segment> leadIn;   // ends where path starts; empty for open paths
    std::vector<Segment> leadOut;  // starts where path ends
    bool kerfRight = false;        // compensation right of travel (G42)
    bool hole = false;
    bool open = false;             // an open chain cut as drawn
    int part = -1;                 // index into the parts given; -1 for open paths
};

struct SheetPlan {
    std::vector<Contour> marks;    // in marking order, before any cut
    std::vector<CutContour> cuts;  // in cutting order
    double rapidBefore = 0;        // rapid length in the drawing's order, mm
    double rapidAfter = 0;         // and in the order chosen
    QStringList notes;             // shortened leads and the like
};

// Plans the cuts of one sheet. Never fails: a lead that fits nowhere is made
// shorter, down to none, and a note says so.
SheetPlan planSheet(const std::vector<Part> &parts, const std::vector<Contour> &marks,
                    const std::vector<Contour> &openPaths, const PlanOptions &options);

} // namespace cam
