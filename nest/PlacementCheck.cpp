/*
 * Verifies a finished sheet on the parts' true contours: each part against the sheet margin, and
 * each pair against the spacing and against overlap. Bounding boxes first rule out pairs clearly
 * far apart; an exact contour distance then decides, falling back to a point-in-material test or,
 * for touching edges, an intersection of slightly shrunk materials. checkSheet reports every fault
 * as text, while faultyParts returns the indices to drop, skipping pairs with an already dropped
 * part so one bad part does not take its neighbours with it.
 */
#include "PlacementCheck.h"

#include "ArcMath.h"
#include "ContourDistance.h"
#include "ContourPolygon.h"

#include <algorithm>

namespace nest {

namespace {

double edgeClearance(const Bounds &b, const NestOptions &options)
{
    // Smallest distance from the box to any of the four edges of a sheet spanning 0 to width and 0
    // to height; negative when the part sticks out.
    return std::min({b.minX, b.minY, options.sheetWidth - b.maxX, options.sheetHeight - b.maxY});
}

bool apart(const Bounds &a, const Bounds &b, double gap)
{
    // True only when the boxes are more than the gap apart along some axis, so no points inside
    // them can be closer than the spacing.
    return a.maxX + gap < b.minX || b.maxX + gap < a.minX || a.maxY + gap < b.minY || b.maxY + gap < a.minY;
}

// A polygon region inside the part's material by the check's tolerance.
ClipperLib::Paths materialCore(const cam::Part &part)
{
    ClipperLib::Clipper clipper;
    clipper.AddPath(contourPolygon(part.outer, false), ClipperLib::ptSubject, true);
    for (const cam::Contour &hole : part.holes)
        clipper.AddPath(contourPolygon(hole, true), ClipperLib::ptClip, true);
    ClipperLib::Paths material;
    clipper.Execute(ClipperLib::ctDifference, material, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    ClipperLib::ClipperOffset offset;
    offset.AddPaths(material, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths core;
    // Shrinking by the tolerance makes materials that only touch, or overlap by rounding,
    // intersect in nothing.
    offset.Execute(core, -kCheckTolerance * kUnitsPerMm);
    return core;
}

bool materialsOverlap(const cam::Part &a, const cam::Part &b)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(materialCore(a), ClipperLib::ptSubject, true);
    clipper.AddPaths(materialCore(b), ClipperLib::ptClip, true);
    ClipperLib::Paths common;
    clipper.Execute(ClipperLib::ctIntersection, common, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return !common.empty();
}

// Closer than the spacing, or one in the other's material. Edges that touch
// (allowed with no spacing) say nothing about which side each part is on:
// then the materials themselves are intersected.
bool clash(const cam::Part &a, const cam::Part &b, double spacing, double &gap)
{
    gap = partDistance(a, b);
    if (gap < spacing - kCheckTolerance)
        return true;
    // With a clear gap the contours do not meet, so one outline point of each is enough to tell
    // whether either part lies in the other's material.
    if (gap > kCheckTolerance)
        return inMaterial(a.outer.segments.front().start, b) || inMaterial(b.outer.segments.front().start, a);
    // A gap at about zero means touching edges; only the shrunk materials can then tell overlap
    // from contact.
    return materialsOverlap(a, b);
}

QString copyName(const PlacedPart &p, const std::vector<PartOrder> &orders)
{
    return QStringLiteral("%1 #%2").arg(orders.at(p.order).name).arg(p.copy + 1);
}

} // namespace

QStringList checkSheet(const Sheet &sheet, const std::vector<PartOrder> &orders, const NestOptions &options)
{
    QStringList faults;
    std::vector<Bounds> bounds;
    for (const PlacedPart &p : sheet.parts)
        bounds.push_back(boundsOf(p.part));
    for (size_t i = 0; i < sheet.parts.size(); ++i) {
        const double edge = edgeClearance(bounds[i], options);
        // The tolerance lets a part sitting exactly on the margin pass despite rounding.
        if (edge < options.margin - kCheckTolerance)
            faults << QStringLiteral("%1 is %2 mm from the sheet edge (margin %3 mm)")
                          .arg(copyName(sheet.parts[i], orders)).arg(edge, 0, 'f', 3).arg(options.margin);
        for (size_t j = i + 1; j < sheet.parts.size(); ++j) {
            if (apart(bounds[i], bounds[j], options.spacing))
                continue;
            double gap = 0;
            if (clash(sheet.parts[i].part, sheet.parts[j].part, options.spacing, gap))
                faults << QStringLiteral("%1 and %2 are %3 mm apart (spacing %4 mm)")
                              .arg(copyName(sheet.parts[i], orders), copyName(sheet.parts[j], orders))
                              .arg(gap, 0, 'f', 3).arg(options.spacing);
        }
    }
    return faults;
}

std::vector<int> faultyParts(const Sheet &sheet, const NestOptions &options)
{
    std::vector<int> faulty;
    std::vector<Bounds> bounds;
    for (const PlacedPart &p : sheet.parts)
        bounds.push_back(boundsOf(p.part));
    auto isFaulty = [&faulty](int k) { return std::find(faulty.begin(), faulty.end(), k) != faulty.end(); };
    for (int i = 0; i < int(sheet.parts.size()); ++i) {
        if (edgeClearance(bounds[i], options) < options.margin - kCheckTolerance) {
            faulty.push_back(i);
            continue;
        }
        // Only earlier parts still kept are compared, so of a clashing pair the later index is the
        // one dropped.
        for (int j = 0; j < i; ++j) {
            double gap = 0;
            if (isFaulty(j) || apart(bounds[i], bounds[j], options.spacing))
                continue;
            if (clash(sheet.parts[i].part, sheet.parts[j].part, options.spacing, gap)) {
                faulty.push_back(i);
                break;
            }
        }
    }
    return faulty;
}

} // namespace nest
