#pragma once

#include "NumberFormat.h"
#include "ProgramWriter.h"

class Shx_Entity;

namespace kerfgen {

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
struct MoveNumbers {
    common::PrintedNumber x, y, i, j;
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
MoveNumbers moveNumbers(const ProgramWriter &writer, const Shx_Entity &entity, const Shx_Point &start,
                    const Shx_Point &end, const NumberStyle &style);

int lineNumber(const ProgramWriter &writer, Numbering numbering);

// One format of the move, marking and code tables, read once when the table
// is compiled: the lines it prints and what it takes. Understood are "%d"
// (with an optional zero-padded width: "%04d"), "%s" and "%%"; a "%d" right
// after "N" is a line number word, any other "%d" a whole number the writer
// hands over, and every "%d" comes before the first "%s".
struct LineFormat {
    const char *text = nullptr;
    int length = 0;      // characters of the format
    int lines = 0;       // its newlines: what the line counter gains
    int words = 0;       // "N%d" words
    int extras = 0;      // other "%d"
    int coordinates = 0; // "%s": X, Y, then I, J
    bool sound = true;   // nothing else, in that order

    constexpr LineFormat() = default;
    constexpr LineFormat(const char *format) : text(format)
    {
        for (const char *p = format; p && *p; ++p, ++length) {
            if (*p == '\n')
                ++lines;
            if (*p != '%')
                continue;
            const bool afterN = p > format && p[-1] == 'N';
            ++p;
            ++length;
            if (*p == '%')
                continue;
            while (*p >= '0' && *p <= '9') {
                ++p;
                ++length;
            }
            if (*p == 'd' && coordinates == 0)
                ++(afterN ? words : extras);
            else if (*p == 's')
                ++coordinates;
            else
                sound = false;
            if (*p == '\0')
                break;
        }
    }
};

// Whether a format fits a column that hands it up to `words` line numbers,
// up to `extras` other whole numbers and exactly `coordinates` coordinates.
// A column may leave a format out (null).
constexpr bool fits(const LineFormat &format, int words, int extras, int coordinates)
{
    return !format.text
           || (format.sound && format.length < 200 && format.words <= words && format.extras <= extras
               && format.coordinates == coordinates);
}

// Prints one format: its "N%d" words get the line numbers in `numbers`, the
// other "%d" the values after them, "%s" the move's X, Y, I and J. The line
// counter grows by the format's own newlines. A null format prints nothing.
void printLine(ProgramWriter &writer, const LineFormat &format, const int *numbers, const MoveNumbers *t);

// Prints one format of a dialect table. Its "N%" words get consecutive line
// numbers starting at the numbering's current value (a format printing two
// lines numbers both before the call); `extra` fills a further "%d".
void emitNumbered(ProgramWriter &writer, Numbering numbering, const LineFormat &format, int extra = 0);
// The same for a move format, with the move's numbers.
void emitMove(ProgramWriter &writer, Numbering numbering, const LineFormat &format, const MoveNumbers &t);

// Prints each non-null text of a short list, in order.
template <typename Texts>
void emitAll(ProgramWriter &writer, Numbering numbering, const Texts &texts)
{
    for (const LineFormat &text : texts)
        emitNumbered(writer, numbering, text);
}

} // namespace kerfgen
