/*
 * Checks that each part, and then the whole drawing, fits within the sheet's size. When the
 * drawing fits but lies partly off the sheet, every contour is shifted by one common offset.
 * eachContour walks part outlines, holes, marks and, optionally, open chains, so the size check
 * and the shift see the same set.
 */
#include "SheetFit.h"

#include "SegmentGeometry.h"
#include "SheetPlan.h"

namespace cam {

namespace {

// Parts may touch the sheet's edge, give or take rounding.
constexpr double kSlack = 1e-6;

QString where(const Contour &c)
{
    // The layer, plus the handle where present, identifies the contour in error text.
    QString text = QStringLiteral("layer \"%1\"").arg(c.layer);
    if (!c.handle.isEmpty())
        text += QStringLiteral(", handle %1").arg(c.handle);
    return text;
}

template <typename F> void eachContour(Drawing &d, bool withOpenChains, F f)
{
    for (Part &p : d.parts) {
        f(p.outer);
        for (Contour &h : p.holes)
            f(h);
    }
    for (Contour &m : d.marks)
        f(m);
    if (withOpenChains)
        for (Contour &c : d.openChains)
            f(c);
}

} // namespace

bool fitOnSheet(Drawing &drawing, const Sheet &sheet, bool withOpenChains, bool &moved, QString &error)
{
    moved = false;
    for (const Part &p : drawing.parts) {
        const Box b = bounds(p.outer);
        // Only box width and height are compared, with the part as drawn, and the first part that
        // is too large ends the check.
        if (b.maxX - b.minX > sheet.width + kSlack || b.maxY - b.minY > sheet.height + kSlack) {
            error = QStringLiteral("the part at (%1, %2) (%3) is %4 x %5 mm, larger than the sheet (%6 x %7 mm)")
                        .arg(b.minX, 0, 'f', 3)
                        .arg(b.minY, 0, 'f', 3)
                        .arg(where(p.outer))
                        .arg(b.maxX - b.minX, 0, 'f', 3)
                        .arg(b.maxY - b.minY, 0, 'f', 3)
                        .arg(sheet.width)
                        .arg(sheet.height);
            return false;
        }
    }
    Box all;
    eachContour(drawing, withOpenChains, [&all](Contour &c) { all.add(bounds(c)); });
    // An empty drawing keeps its empty box, so it passes this test and the next one unmoved.
    if (all.maxX - all.minX > sheet.width + kSlack || all.maxY - all.minY > sheet.height + kSlack) {
        error = QStringLiteral("the drawing is %1 x %2 mm, larger than the sheet (%3 x %4 mm); nest it first")
                    .arg(all.maxX - all.minX, 0, 'f', 3)
                    .arg(all.maxY - all.minY, 0, 'f', 3)
                    .arg(sheet.width)
                    .arg(sheet.height);
        return false;
    }
    if (all.minX >= -kSlack && all.minY >= -kSlack && all.maxX <= sheet.width + kSlack
        && all.maxY <= sheet.height + kSlack)
        return true;
    // This is a pure translation (angle 0, no mirror) that brings the box's lower-left corner to
    // (0, 0).
    const Placement shift{{-all.minX, -all.minY}, 0, false};
    eachContour(drawing, withOpenChains, [&shift](Contour &c) { c = placed(c, shift); });
    // Open chains that were left out of the check are shifted too, so they stay where they were
    // relative to the parts.
    if (!withOpenChains)
        for (Contour &c : drawing.openChains)
            c = placed(c, shift);
    moved = true;
    return true;
}

} // namespace cam
