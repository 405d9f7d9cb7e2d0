#include "SheetPlacer.h"

#include "ArcMath.h"
#include "ContourPolygon.h"
#include "Libnest2d.h"

#include <algorithm>
#include <cmath>

namespace nest {

namespace {

using libnest2d::Item;
using libnest2d::NfpPlacer;

// Width of the frame around the sheet (units).
constexpr ClipperLib::cInt kFrame = 1000;

// The box the grown outlines must stay in: the sheet less the margin, plus
// the half spacing each outline was grown by, plus one unit of rounding:
// parts that fill the box exactly leave the placer a free region of no
// area, which it never finds.
libnest2d::Box placingBox(const NestOptions &options)
{
    const double reach = options.spacing / 2;
    return libnest2d::Box({toUnits(options.margin - reach) - 1, toUnits(options.margin - reach) - 1},
                          {toUnits(options.sheetWidth - options.margin + reach) + 1,
                           toUnits(options.sheetHeight - options.margin + reach) + 1});
}

ClipperLib::Path boxPath(ClipperLib::cInt x0, ClipperLib::cInt y0, ClipperLib::cInt x1, ClipperLib::cInt y1)
{
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
}

// libnest2d's shapes run clockwise and repeat their first point (it was
// written for boost's polygons); holes run the other way. Its own growing
// of items by half the distance hands them over that way; we grow them
// ourselves, around the arcs, and pass a distance of 0.
ClipperLib::Polygon itemShape(const ClipperLib::Path &outline)
{
    ClipperLib::Polygon shape(outline);
    if (ClipperLib::Orientation(shape.Contour))
        ClipperLib::ReversePath(shape.Contour);
    shape.Contour.push_back(shape.Contour.front());
    return shape;
}

// The placer keeps parts apart from each other but not inside the sheet:
// it only compares the size of what it placed with the bin's and slides
// the pile into the bin's corner afterwards. A fixed ring around the
// placing box, filling the bin to its edge, makes the box's edges no-fit
// edges like any other (positions touching them are searched, the first
// part's included) and keeps the pile's bounds equal to the bin's, so the
// final slide is nothing.
ClipperLib::Polygon frameShape(const libnest2d::Box &box)
{
    ClipperLib::Polygon frame;
    frame.Contour = boxPath(box.minCorner().X - kFrame, box.minCorner().Y - kFrame, box.maxCorner().X + kFrame,
                            box.maxCorner().Y + kFrame);
    ClipperLib::Path hole = boxPath(box.minCorner().X, box.minCorner().Y, box.maxCorner().X, box.maxCorner().Y);
    std::reverse(hole.begin(), hole.end());
    frame.Holes.push_back(hole);
    return frame;
}

bool fitsBox(const ClipperLib::Path &path, const libnest2d::Box &box)
{
    const ClipperLib::IntRect r = pathBounds(path);
    return r.right - r.left <= box.width() && r.bottom - r.top <= box.height();
}

// Packs towards the left edge, then downwards: columns fill from the lower
// left corner and what stays free is a strip along the right edge the next
// job can use. Outside the box is worse than anywhere inside, and worse
// the further out, so a search that starts outside comes back in.
double lowerLeftScore(const Item &item, const libnest2d::Box &box)
{
    const libnest2d::Box bb = item.boundingBox();
    const double width = double(box.width());
    const double height = double(box.height());
    double score = double(bb.maxCorner().X - box.minCorner().X) / width
                 + 1e-3 * double(bb.maxCorner().Y - box.minCorner().Y) / height;
    const double over = std::max<double>(0.0, double(box.minCorner().X - bb.minCorner().X))
                      + std::max<double>(0.0, double(box.minCorner().Y - bb.minCorner().Y))
                      + std::max<double>(0.0, double(bb.maxCorner().X - box.maxCorner().X))
                      + std::max<double>(0.0, double(bb.maxCorner().Y - box.maxCorner().Y));
    if (over > 0)
        score += 2 + 3 * over / width;
    return score;
}

NfpPlacer::Config placerConfig(const NestOptions &options, const libnest2d::Box &box)
{
    NfpPlacer::Config config;
    config.rotations.clear();
    for (double degrees : options.rotations)
        config.rotations.push_back(degrees * kPi / 180);
    config.alignment = NfpPlacer::Config::Alignment::BOTTOM_LEFT;
    config.starting_point = NfpPlacer::Config::Alignment::BOTTOM_LEFT;
    config.object_function = [box](const Item &item) { return lowerLeftScore(item, box); };
    config.parallel = true;
    // Fewer starting points on each no-fit polygon than the default (0.65):
    // the search time grows with them, the result barely.
    config.accuracy = 0.4f;
    return config;
}

} // namespace

std::vector<SheetAssignment> placeOnSheets(const std::vector<NestCopy> &copies, const NestOptions &options)
{
    const libnest2d::Box box = placingBox(options);
    const libnest2d::Box bin({box.minCorner().X - kFrame, box.minCorner().Y - kFrame},
                             {box.maxCorner().X + kFrame, box.maxCorner().Y + kFrame});

    // The copies that fit the sheet in some allowed turn, largest first
    // (the small ones fill the gaps the large ones leave).
    std::vector<Item> items;
    std::vector<int> itemCopy;
    for (int i = 0; i < int(copies.size()); ++i) {
        const NestCopy &copy = copies[i];
        const bool fits = std::any_of(options.rotations.begin(), options.rotations.end(), [&](double degrees) {
            return fitsBox(rotatedPath(copy.outline, degrees * kPi / 180), box);
        });
        if (copy.riding || !fits)
            continue;
        items.emplace_back(itemShape(copy.outline));
        itemCopy.push_back(i);
    }
    std::vector<int> order(items.size());
    for (int k = 0; k < int(order.size()); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&items](int a, int b) { return items[a].area() > items[b].area(); });

    // Sheet by sheet, every copy left tried in turn (first fit).
    std::vector<SheetAssignment> assignments;
    const int total = int(order.size());
    int placedSoFar = 0;
    for (int sheet = 0; !order.empty() && (options.maxSheets <= 0 || sheet < options.maxSheets); ++sheet) {
        Item frame(frameShape(box));
        frame.markAsFixedInBin(0);
        NfpPlacer placer(bin);
        placer.configure(placerConfig(options, box));
        placer.preload({frame});
        std::vector<int> left;
        for (int k : order) {
            if (!placer.pack(items[k])) {
                left.push_back(k);
                continue;
            }
            SheetAssignment assignment;
            assignment.copyIndex = itemCopy[k];
            assignment.sheet = sheet;
            assignment.outlinePlaced.angle = double(items[k].rotation());
            assignment.outlinePlaced.offset = {toMm(items[k].translation().X), toMm(items[k].translation().Y)};
            assignments.push_back(assignment);
            if (options.progress)
                options.progress(++placedSoFar, total);
        }
        if (left.size() == order.size())
            break; // nothing fits even an empty sheet
        order.swap(left);
    }
    return assignments;
}

} // namespace nest
