#pragma once

#include <QString>

#include <vector>

// Drawing geometry as the CAM steps (import, chaining, nesting, lead-ins,
// ordering) handle it, before it becomes the host's entities. Millimetres.
namespace cam {

struct Point {
    double x = 0;
    double y = 0;
};

// One piece of a contour: a straight line when bulge is 0, otherwise an arc
// from start to end whose bulge is tan(sweep / 4), positive counter-clockwise
// (the DXF polyline convention). A full circle is two half turns (bulge 1).
// Kept this way because a bulge survives moving, turning and mirroring
// (mirroring negates it) without any angle bookkeeping.
struct Segment {
    Point start;
    Point end;
    double bulge = 0;
};

// A chain of segments, each starting where the previous one ends.
struct Contour {
    std::vector<Segment> segments;
    bool closed = false;
    QString layer;
    QString handle; // DXF handle of the first entity, for messages
};

// A part: its outer contour with the holes cut out of it (and no islands:
// an island is a part of its own).
struct Part {
    Contour outer;
    std::vector<Contour> holes;
};

// The plate the parts are cut from; its lower-left corner is the program
// zero.
struct Sheet {
    double width = 3000;
    double height = 1500;
};

// What a drawing holds once its entities are chained and classified.
struct Drawing {
    std::vector<Part> parts;
    std::vector<Contour> openChains;
    std::vector<Contour> marks;
};

} // namespace cam
