#pragma once

#include "ProgramWriter.h"

#include <string>

class Shx_Entity;

// The number a numbered line carries, read from the counters at the moment
// the line is printed (n is lineCount).
enum class Numbering {
    None,
    Count,      // n
    Next,       // n + 1
    Odd,        // n * 2 - 1
    OddAhead,   // n * 2 + 1
    TensAhead,  // (n + 1) * 10
    Pierces,    // pierceCount
};

// What a coordinate text without a decimal point gets appended.
enum class Completion {
    None,
    Point,          // "." to X, Y, I and J
    TwoZeros,       // ".00" to X, Y, I and J
    PointZeroOnIJ,  // ".0" to I and J only
};

// Where X and Y are measured from.
enum class Measure { FromStart, FromOrigin };

// What I and J say about an arc's centre.
enum class CentreOffset { CentreFromStart, CentreFromOrigin, StartFromCentre };

// How one dialect prints the numbers of a move.
struct NumberStyle {
    Measure xy;
    CentreOffset ij;
    bool withSign;
    Completion completion;
};

// The printed coordinates of one move, as 8-bit text for the formats
// (short enough to stay off the heap).
struct MoveTexts {
    std::string x, y, i, j;
};

// The texts of a move from `start` to `end` (the entity's own points, taken
// once by the caller: an arc computes them with trigonometry).
MoveTexts moveTexts(const ProgramWriter &writer, const Shx_Entity &entity, const Shx_Point &start,
                    const Shx_Point &end, const NumberStyle &style);

int lineNumber(const ProgramWriter &writer, Numbering numbering);

// Number of "N%" words in a format: each takes a line number, in order,
// ahead of the format's other arguments.
int numberWords(const char *format);

// Prints one format of a dialect table. Its "N%" words get consecutive line
// numbers starting at the numbering's current value (a format printing two
// lines numbers both before the call); the remaining arguments follow. Null
// formats print nothing, so tables can leave a column empty.
template <typename... Args>
void emitNumbered(ProgramWriter &writer, Numbering numbering, const char *format, Args... args)
{
    if (!format)
        return;
    const int words = numberWords(format);
    const int n = lineNumber(writer, numbering);
    if (words == 0)
        writer.emit(format, args...);
    else if (words == 1)
        writer.emit(format, n, args...);
    else
        writer.emit(format, n, n + 1, args...);
}

// Prints each non-null text of a short list, in order.
template <typename Texts>
void emitAll(ProgramWriter &writer, Numbering numbering, const Texts &texts)
{
    for (const char *text : texts)
        emitNumbered(writer, numbering, text);
}

// Carries a displacement the way the program text says it: scaled,
// printed, read back and unscaled.
double asPrinted(const ProgramWriter &writer, double value);
