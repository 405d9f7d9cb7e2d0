#pragma once

#include "CamGeometry.h"
#include "Placement.h"

#include <QString>

#include <functional>
#include <vector>

// Nesting: copies of parts placed on as many sheets as they need, each
// copy's original contours (arcs and all) moved where the placement put it.
namespace nest {

struct PartOrder {
    QString name;     // for the summary and the messages
    cam::Part part;
    int count = 1;
};

struct NestOptions {
    double sheetWidth = 3000;   // mm
    double sheetHeight = 1500;
    double margin = 10;         // from the sheet edge to every part
    double spacing = 8;         // between any two parts
    std::vector<double> rotations{0, 90, 180, 270}; // degrees allowed
    bool mirror = false;        // every second copy mirrored
    bool fillHoles = false;     // small parts into the holes of large ones
    int maxSheets = 0;          // 0: as many as the parts need
    // Called as copies are placed: (placed so far, copies in all).
    std::function<void(int, int)> progress;
};

struct PlacedPart {
    int order = 0;        // index into the orders
    int copy = 0;         // which copy of that order, from 0
    Placement placement;  // from the drawing onto the sheet
    cam::Part part;       // the contours where they are cut
};

struct Sheet {
    std::vector<PlacedPart> parts;
    double partArea = 0;  // mm², holes taken out
};

struct Unplaced {
    int order = 0;
    int copy = 0;
    QString reason;
};

struct NestResult {
    std::vector<Sheet> sheets;
    std::vector<Unplaced> unplaced;
};

// The area of a part's material (outer contour less its holes).
double materialArea(const cam::Part &part);

NestResult nestParts(const std::vector<PartOrder> &orders, const NestOptions &options);

} // namespace nest
