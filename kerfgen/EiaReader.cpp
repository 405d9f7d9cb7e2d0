#include "ProgramReader.h"

#include "KerfGen.h"
#include "ReaderText.h"
#include "Shx_Arc.h"
#include "Shx_Circle.h"
#include "Shx_Line.h"

#include <cstring>
#include <iterator>

namespace {

enum class Move { Rapid, Line, Clockwise, CounterClockwise };

// Move codes in the order they are tried; the first one a line carries wins.
struct MoveCode {
    const char *code;
    Move move;
};
const MoveCode kMoveCodes[] = {
    {"G00", Move::Rapid},
    {"G0", Move::Rapid},
    {"G01", Move::Line},
    {"G1", Move::Line},
    {"G02", Move::Clockwise},
    {"G2", Move::Clockwise},
    {"G03", Move::CounterClockwise},
    {"G3", Move::CounterClockwise},
};

// The codes that switch the marking tool on and off, one row per dialect
// that does not use the usual M09 and M10; null codes never switch.
struct MarkingCodes {
    int dialect;
    const char *on;
    const char *off;
    bool offEndsMoveLine; // the off code closes the last marking move's own line
};
const MarkingCodes kMarkingCodes[] = {
    {34, "M08", "M07", false},
    {47, "M31", "M32", false},
    {49, nullptr, nullptr, false},
    {58, "M11B2", "M13", false},
    {59, "M77", "M79", false},
    {61, nullptr, nullptr, false},
    {62, nullptr, nullptr, false},
    {65, "G10S2", "M05", true},
    {66, "M198", "M199", false},
    {70, "P40", "P41", false},
};
// Every other dialect, and a reader whose dialect was never set.
const MarkingCodes kUsualMarkingCodes = {-1, "M09", "M10", false};

const MarkingCodes &markingCodes(int type)
{
    for (const MarkingCodes &row : kMarkingCodes) {
        if (row.dialect == type)
            return row;
    }
    return kUsualMarkingCodes;
}

// Where the off code ends a move's own line, the marking stops after that move.
void endMarkingOnMoveLine(const char *line, const MarkingCodes &codes, bool &marking)
{
    if (codes.offEndsMoveLine && std::strstr(line, codes.off))
        marking = false;
}

bool contains(const char *line, const char *code)
{
    return code && std::strstr(line, code);
}

// A line carries a code when the character after the code's first
// occurrence is there and is no digit, so that "G1" is not found in "G10";
// and it moves only when it names a coordinate. The first occurrence of
// every code comes from one pass over the line's "G"s.
bool carriesMove(const char *line, Move &move)
{
    if (!std::strpbrk(line, "XUYV"))
        return false;
    constexpr int kCodes = int(std::size(kMoveCodes));
    const char *firstAt[kCodes] = {};
    for (const char *g = std::strchr(line, 'G'); g; g = std::strchr(g + 1, 'G')) {
        for (int k = 0; k < kCodes; ++k) {
            const char *code = kMoveCodes[k].code;
            if (!firstAt[k] && std::strncmp(g, code, std::strlen(code)) == 0)
                firstAt[k] = g;
        }
    }
    for (int k = 0; k < kCodes; ++k) {
        if (!firstAt[k])
            continue;
        const char next = firstAt[k][std::strlen(kMoveCodes[k].code)];
        if (next != '\0' && (next < '0' || next > '9')) {
            move = kMoveCodes[k].move;
            return true;
        }
    }
    return false;
}

std::string_view numberAfter(const char *letter)
{
    const char *start = letter + 1;
    return std::string_view(start, std::strspn(start, "+-.0123456789"));
}

// The value after the first occurrence of a letter; 0 when it is missing.
double wordValue(const char *line, char letter)
{
    const char *at = std::strchr(line, letter);
    return at ? leadingNumber(numberAfter(at)) : 0.0;
}

// X from "U" when a number follows the first "U", else from "X" (Y likewise
// from "V", else "Y").
double coordinateValue(const char *line, char preferred, char usual)
{
    const char *at = std::strchr(line, preferred);
    if (at && !numberAfter(at).empty())
        return leadingNumber(numberAfter(at));
    return wordValue(line, usual);
}

} // namespace

Shx_Container *ProgramReader::readEiaProgram(const QString &path, int m)
{
    ReaderFile file(path, "r");
    if (!file)
        return nullptr;
    const Shx_Point markShift(plugin->markOffset.x, plugin->markOffset.y, 0.0);
    position = readerOrigin;
    bool offsetActive = false;
    if (m > 0) {
        position += markShift;
        offsetActive = true;
    }
    const MarkingCodes &codes = markingCodes(plugin->m_machineType);
    const double scale = coordinateScale();
    auto *container = new Shx_Container;
    bool marking = false;
    bool pierceMark = false;

    char line[80];
    for (int i = 0; file.readLine(line, sizeof line); ++i) {
        Move move;
        if (!carriesMove(line, move)) {
            pierceMark = std::strstr(line, "G04") != nullptr;
            if (!pierceMark) {
                if (contains(line, codes.on))
                    marking = true;
                if (contains(line, codes.off))
                    marking = false;
            }
            continue;
        }

        // The first rapid past the marking end starts where the cutting tool
        // stands: take the marking tool's offset away before it is built.
        if (move == Move::Rapid && offsetActive && m < i) {
            position -= markShift;
            offsetActive = false;
        }
        const Shx_Point base = incrementalXY ? position : readerOrigin;
        const Shx_Point end = base + Shx_Point(coordinateValue(line, 'U', 'X') / scale,
                                               coordinateValue(line, 'V', 'Y') / scale, 0.0);
        if (move == Move::Rapid) {
            auto *rapid = new Shx_Line(position, end);
            rapid->setMoveKind(1);
            container->children.append(rapid);
            position = end;
            endMarkingOnMoveLine(line, codes, marking);
            continue;
        }

        Shx_Entity *entity;
        if (move == Move::Line) {
            entity = new Shx_Line(position, end);
            position = end;
        } else {
            Shx_Point offset(wordValue(line, 'I') / scale, wordValue(line, 'J') / scale, 0.0);
            if (negateIJ)
                offset = -offset;
            const Shx_Point centre = offset + (centreFromCurrent ? position : readerOrigin);
            const double radius = centre.distanceTo(position);
            if (end.distanceTo(position) <= 1e-10) {
                entity = new Shx_Circle(centre, radius);
            } else {
                auto *arc = new Shx_Arc(centre, radius, centre.angleTo(position), centre.angleTo(end),
                                        move == Move::Clockwise);
                // The machine goes to the printed end, which rounding may have
                // put a hair off the circle: following the arc's own end
                // instead would let every such arc add to a drift.
                position = end;
                entity = arc;
            }
        }
        if (marking) {
            entity->setMoveKind(2);
        } else if (pierceMark) {
            entity->setMoveKind(3);
            pierceMark = false;
        } else {
            entity->setMoveKind(4);
        }
        container->children.append(entity);
        endMarkingOnMoveLine(line, codes, marking);
    }
    return container;
}
