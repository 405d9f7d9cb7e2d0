#pragma once

#include "NumberFormat.h"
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

// The printed numbers of one move: X and Y, and I and J for an arc, each
// rounded once; the text and the tool position both come from them.
struct MoveTexts {
    PrintedNumber x, y, i, j;
    bool arc = false;
    const NumberStyle *style = nullptr;

    // X and Y in millimetres as printed, from where they are measured.
    Shx_Point printedEnd(const Shx_Point &from) const
    {
        return from + Shx_Point(x.millimetres(), y.millimetres(), 0.0);
    }
};

// The numbers of a move from `start` to `end` (the entity's own points, taken
// once by the caller: an arc computes them with trigonometry).
MoveTexts moveTexts(const ProgramWriter &writer, const Shx_Entity &entity, const Shx_Point &start,
                    const Shx_Point &end, const NumberStyle &style);

// The text of one of them, with the style's sign and completion.
std::string coordinateText(const PrintedNumber &number, const NumberStyle &style, bool centre);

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

// Prints a move format: its line numbers, then X and Y (and I and J).
inline void emitMove(ProgramWriter &writer, Numbering numbering, const char *format, const MoveTexts &t)
{
    const NumberStyle &style = *t.style;
    const std::string x = coordinateText(t.x, style, false);
    const std::string y = coordinateText(t.y, style, false);
    const std::string i = t.arc ? coordinateText(t.i, style, true) : std::string();
    const std::string j = t.arc ? coordinateText(t.j, style, true) : std::string();
    emitNumbered(writer, numbering, format, x.c_str(), y.c_str(), i.c_str(), j.c_str());
}

// Prints each non-null text of a short list, in order.
template <typename Texts>
void emitAll(ProgramWriter &writer, Numbering numbering, const Texts &texts)
{
    for (const char *text : texts)
        emitNumbered(writer, numbering, text);
}

