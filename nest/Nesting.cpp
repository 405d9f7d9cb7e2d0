/*
 * Turns part orders into copies, may seat small copies in larger ones' holes, places the hosts on
 * sheets, then maps each placement back onto the drawing's own contours. Each order's part is
 * prepared once, and its copies point to it and share one grown outline per mirror state. Riders
 * get their host's placement composed with their own. Every sheet is then checked on the true
 * contours, and failing or never placed copies are reported with a reason, sorted by order and
 * copy.
 */
#include "Nesting.h"

#include "ArcMath.h"
#include "ContourPolygon.h"
#include "HoleFilling.h"
#include "NestCopy.h"
#include "PlacementCheck.h"
#include "SheetPlacer.h"

#include <algorithm>
#include <cmath>

namespace nest {

namespace {

// The part with its outline counter-clockwise and its lower left corner at
// the origin: polygons stay small numbers and turns stay near the part.
cam::Part prepared(const cam::Part &part, Placement &shift)
{
    cam::Part result = part;
    result.outer = counterClockwise(part.outer);
    const Bounds b = boundsOf(result.outer);
    // The shift is handed back so each sheet placement can be composed with it at the end, leading
    // from the drawing onto the sheet.
    shift = Placement();
    shift.offset = {-b.minX, -b.minY};
    return placed(result, shift);
}

ClipperLib::Path grownOutline(const cam::Part &part, bool mirrored, double spacing)
{
    Placement mirror;
    mirror.mirrored = mirrored;
    // The part is mirrored before it becomes a polygon and grows by half the spacing, so two grown
    // outlines that merely touch leave the full spacing between their parts.
    const ClipperLib::Paths grown = offsetPolygon(contourPolygon(placed(part.outer, mirror), true), spacing / 2);
    // Growing a simple polygon gives one outline; take the largest anyway.
    ClipperLib::Path best;
    // The empty starting path has zero area, so any outline with area replaces it; if the offset
    // yields nothing, the result stays empty.
    for (const ClipperLib::Path &path : grown) {
        if (std::abs(ClipperLib::Area(path)) > std::abs(ClipperLib::Area(best)))
            best = path;
    }
    return best;
}

struct Prepared {
    cam::Part part;
    Placement shift;  // from the drawing to the prepared part
};

} // namespace

double materialArea(const cam::Part &part)
{
    // Holes are subtracted by absolute area whatever their winding; e.g. a 100×50 plate with a
    // 20×10 hole gives 5000 − 200 = 4800 mm².
    double area = std::abs(signedArea(part.outer));
    for (const cam::Contour &hole : part.holes)
        area -= std::abs(signedArea(hole));
    return area;
}

NestResult nestParts(const std::vector<PartOrder> &orders, const NestOptions &options)
{
    // Sized up front and never resized, so the copies' pointers into it stay valid.
    std::vector<Prepared> parts(orders.size());
    std::vector<NestCopy> copies;
    for (int o = 0; o < int(orders.size()); ++o) {
        parts[o].part = prepared(orders[o].part, parts[o].shift);
        const double area = materialArea(parts[o].part);
        // Built on first use and shared by the order's copies: slot 0 plain, slot 1 mirrored.
        ClipperLib::Path outlines[2];
        for (int k = 0; k < orders[o].count; ++k) {
            NestCopy copy;
            copy.order = o;
            copy.copy = k;
            // With mirroring on, the odd copies (1, 3, …) are mirrored.
            copy.mirrored = options.mirror && k % 2 == 1;
            ClipperLib::Path &outline = outlines[copy.mirrored ? 1 : 0];
            if (outline.empty())
                outline = grownOutline(parts[o].part, copy.mirrored, options.spacing);
            copy.part = &parts[o].part;
            copy.outline = outline;
            copy.area = area;
            copies.push_back(copy);
        }
    }

    // Runs before sheet placement; riders reach a sheet only through their host's riders list
    // below.
    if (options.fillHoles)
        fillHoles(copies, options);

    const std::vector<SheetAssignment> assignments = placeOnSheets(copies, options);

    NestResult result;
    std::vector<bool> done(copies.size(), false);
    // Marks the copy done so the loop after the check can tell which copies never reached a sheet.
    auto putOnSheet = [&](int sheetIndex, int copyIndex, const Placement &partOnSheet) {
        const NestCopy &copy = copies[copyIndex];
        PlacedPart placedPart;
        placedPart.order = copy.order;
        placedPart.copy = copy.copy;
        // The sheet placement moves the prepared part, so the preparation shift is applied first
        // to start from the drawing.
        placedPart.placement = partOnSheet.after(parts[copy.order].shift);
        placedPart.part = placed(orders[copy.order].part, placedPart.placement);
        result.sheets[sheetIndex].parts.push_back(placedPart);
        done[copyIndex] = true;
    };
    for (const SheetAssignment &a : assignments) {
        // Assignments past the allowed sheet count are dropped; their copies stay not done and get
        // a reason below.
        if (options.maxSheets > 0 && a.sheet >= options.maxSheets)
            continue;
        if (int(result.sheets.size()) <= a.sheet)
            result.sheets.resize(a.sheet + 1);
        const NestCopy &host = copies[a.copyIndex];
        // The assignment places the outline; partPlacement adds the copy's mirror, and each
        // rider's placement relative to its host is applied before the host's.
        const Placement hostPlacement = host.partPlacement(a.outlinePlaced);
        putOnSheet(a.sheet, a.copyIndex, hostPlacement);
        for (const Rider &rider : host.riders)
            putOnSheet(a.sheet, rider.copyIndex, hostPlacement.after(rider.placement));
    }

    // Every sheet is proven on the true contours before it is used; a copy
    // that fails (it should never happen) is reported, not cut.
    for (Sheet &sheet : result.sheets) {
        std::vector<int> faulty = faultyParts(sheet, options);
        // Erased from the highest index down so each erasure leaves the indices still to remove
        // unchanged.
        std::sort(faulty.rbegin(), faulty.rend());
        for (int k : faulty) {
            result.unplaced.push_back({sheet.parts[k].order, sheet.parts[k].copy,
                                       QStringLiteral("failed the spacing check after placing")});
            sheet.parts.erase(sheet.parts.begin() + k);
        }
        // Parts are listed by order, then copy, whatever sequence the placement produced.
        std::sort(sheet.parts.begin(), sheet.parts.end(), [](const PlacedPart &a, const PlacedPart &b) {
            return a.order != b.order ? a.order < b.order : a.copy < b.copy;
        });
        for (const PlacedPart &p : sheet.parts)
            sheet.partArea += materialArea(p.part);
    }

    const bool limited = options.maxSheets > 0;
    for (int i = 0; i < int(copies.size()); ++i) {
        if (done[i])
            continue;
        const NestCopy &copy = copies[i];
        bool fitsSomeTurn = false;
        for (double degrees : options.rotations) {
            const ClipperLib::IntRect r = pathBounds(rotatedPath(copy.outline, degrees * kPi / 180));
            // The outline's box includes half the spacing on each side, so subtracting the spacing
            // gives the part's own extent; e.g. a 100 mm part grown 4 mm each side measures 108,
            // giving 100.
            const double w = toMm(r.right - r.left) - options.spacing;
            const double h = toMm(r.bottom - r.top) - options.spacing;
            fitsSomeTurn |= w <= options.sheetWidth - 2 * options.margin && h <= options.sheetHeight - 2 * options.margin;
        }
        QString reason;
        if (!fitsSomeTurn)
            reason = QStringLiteral("larger than the sheet inside its margins in every allowed rotation");
        else if (limited)
            reason = QStringLiteral("no room left on the %1 sheet(s) allowed").arg(options.maxSheets);
        else
            reason = QStringLiteral("does not fit on an empty sheet");
        result.unplaced.push_back({copy.order, copy.copy, reason});
    }
    std::stable_sort(result.unplaced.begin(), result.unplaced.end(), [](const Unplaced &a, const Unplaced &b) {
        return a.order != b.order ? a.order < b.order : a.copy < b.copy;
    });
    // Empty sheets (all their parts failed the check) are not sheets to cut.
    result.sheets.erase(std::remove_if(result.sheets.begin(), result.sheets.end(),
                                       [](const Sheet &s) { return s.parts.empty(); }),
                        result.sheets.end());
    return result;
}

} // namespace nest
