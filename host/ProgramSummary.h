#pragma once

#include "Shx_Container.h"

#include <QRectF>

// What a program read back does, counted from its entities' move kinds.
struct ProgramSummary {
    int rapids = 0;
    int markings = 0;
    int firstCuts = 0;   // cuts the program marks as first after a pierce
    int cuts = 0;
    int others = 0;      // entities without a known move kind
    double cutLength = 0.0;
    double rapidLength = 0.0;
    double markLength = 0.0;
    int pierces = 0;     // cuts that follow a move that was no cut
    bool hasBounds = false;
    QRectF bounds;       // millimetres, y up
};

// True for the two cutting kinds (3 first cut after a pierce, 4 cut).
bool isCut(const Shx_Entity *entity);

// Counts the moves of a program; fills in the children's bounding boxes.
ProgramSummary summarize(Shx_Container &program);
