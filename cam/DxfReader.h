#pragma once

#include "CamGeometry.h"

#include <QString>

#include <vector>

// The dxflib side of the import: every drawable entity of model space as a
// run of bulge segments in millimetres, blocks inserted, curves fitted.
namespace cam {

struct DxfPiece {
    std::vector<Segment> segments;
    bool closed = false;  // drawn closed (circle, closed polyline, closed spline)
    QString layer;
    QString handle;       // hexadecimal, as the file has it; empty when none
};

struct DxfContent {
    std::vector<DxfPiece> pieces;
    double unitScale = 1.0;
    QString units;
    int skippedLayers = 0;  // entities on frozen or off layers
    int unsupported = 0;    // texts, hatches, points and the like
};

// Reads an ASCII DXF file; false with a one-line reason when the file cannot
// be read or is no ASCII DXF. `tolerance` (mm) bounds the curve fits.
bool readDxf(const QString &path, double tolerance, DxfContent &content, QString &error);

} // namespace cam
