#pragma once

#include "ContourWriterFormat.h"
#include "DialectCatalogue.h"

namespace kerfgen {

// The two ESSI styles switch the marking tool by codes chosen by the last
// move (index: lastMoveKind 0 none, 1 rapid, 2 cut, 3 marking).
struct MarkingSwitch {
    LineFormat beforeTraverse[4];
    LineFormat beforeMark[4];
};

// One marking move style: how numbers are printed and the texts around a
// move. `off` comes before a traverse that follows a marking move, `on`
// before a marking move that follows a traverse, `afterOn` after the move
// that `on` opened, on the same line.
struct MarkingStyle {
    Marking style;
    NumberStyle numbers;
    Numbering numbering;
    LineFormat off;
    LineFormat traverse;
    LineFormat on;
    LineFormat afterOn;
    LineFormat clockwise;
    LineFormat counterClockwise;
    LineFormat line;
    const MarkingSwitch *switches;  // replaces off/on when set
};

// The style of a dialect, or null when it cannot mark.
const MarkingStyle *markingStyle(int dialect);

// Opening and closing blocks of the marking pass; empty for most dialects.
struct MarkingBlock {
    const char *dialects;  // "1 9-12": numbers and ranges
    Numbering numbering;
    LineFormat texts[4];
};

const MarkingBlock *markingOpening(int dialect);
const MarkingBlock *markingClosing(int dialect);

} // namespace kerfgen
