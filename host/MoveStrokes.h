#pragma once

#include "Shx_Container.h"

#include <QPointF>
#include <QRectF>

class QPainter;

// Where the program's millimetres (y up) land in a picture (y down).
struct PictureFrame {
    QRectF world;    // millimetres shown
    QRectF drawing;  // where the world lands in the picture
    double scale = 1.0; // pixels per millimetre

    QPointF map(const Shx_Point &p) const
    {
        return QPointF(drawing.left() + (p.x - world.left()) * scale, drawing.bottom() - (p.y - world.top()) * scale);
    }
};

// The pen a move is drawn with; drilled holes have their own mark.
enum class MoveStyle { Rapid, Marking, TextMark, Cut, Hole };
MoveStyle moveStyle(const Shx_Entity *entity);

struct StrokeOptions {
    // Moves that end closer than this many pixels to the last point drawn
    // are merged into the next one drawn, and arcs that stray less than
    // this from their chord are drawn as the chord; 0 draws every move as
    // it is.
    double mergeBelow = 0.0;
    // Moves per stroked path; 0 strokes each run as one path. Short paths
    // keep an anti-aliased stroke cheap, however long the program.
    int movesPerPath = 0;
    // One-pixel cosmetic pens instead of the pens' own widths.
    bool hairlines = false;
};

// Strokes, with the painter's pen, every run of consecutive moves drawn in
// `style` (not Hole), in program order. Answers how many moves were merged.
int strokeRuns(QPainter &painter, const Shx_Container &program, MoveStyle style, const PictureFrame &frame,
               const StrokeOptions &options);
