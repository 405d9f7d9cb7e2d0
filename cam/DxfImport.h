#pragma once

#include "CamGeometry.h"

#include <QString>
#include <QStringList>

// Step one from drawing to program: a DXF file becomes a Drawing of parts
// (outer contour and holes), marking paths and open chains.
namespace cam {

struct ImportOptions {
    double tolerance = 0.01;              // mm: ends this close meet; curves fit within it
    QString markLayer = QStringLiteral("MARK"); // everything on it is marking
    QString cutLayer;                     // when set, only this layer is cut
};

// What the import found besides the drawing, for the user.
struct ImportReport {
    double unitScale = 1.0;   // drawing units to mm ($INSUNITS)
    QString units;            // "mm", "inch", ...
    int entities = 0;         // entities read (after block expansion)
    int skippedLayers = 0;    // entities on frozen, off or uncut layers
    int unsupported = 0;      // texts, hatches, points and the like
    int duplicates = 0;       // exact duplicates dropped
    int zeroLength = 0;       // zero-length entities dropped
    QStringList notes;        // one line each: open chains and their position
};

// Reads, chains and classifies. On failure returns false and sets `error` to
// one line naming the file and, where there is one, the entity's layer and
// handle or position.
bool importDxf(const QString &path, const ImportOptions &options, Drawing &drawing, ImportReport &report,
               QString &error);

} // namespace cam
