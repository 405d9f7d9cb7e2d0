#pragma once

struct QGX_TextRecord;

namespace kerfgenx {

// How the marking head writes a text of a given height: the advance per
// character, the run-out after the last one, and the head's base direction.
struct TextMarkRow {
    double height;
    double pitch;
    double runOut;
    double baseDirection; // degrees
};

// The row of the head's five fixed heights that the height matches (within
// 1e-4), or the row made up for any other height.
TextMarkRow textMarkRow(double height);

// The direction written after " C=", in [0, 360).
double textMarkDirection(const QGX_TextRecord &text);

// Length of the marking move: int(pitch) per character plus int(run-out).
double textMarkLength(const QGX_TextRecord &text);

double toDegrees(double radians);
double toRadians(double degrees);

} // namespace kerfgenx
