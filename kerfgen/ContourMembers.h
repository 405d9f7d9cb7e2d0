#pragma once

#include "ContourWriterFormat.h"

class Shx_Entity;

namespace kerfgen {

// A text printed in a left-hand and a right-hand compensation form; a null
// right form means the same text on both sides.
struct SideText {
    LineFormat left;
    LineFormat right;

    constexpr SideText() = default;
    constexpr SideText(const char *both) : left(both) {}
    constexpr SideText(const char *leftText, const char *rightText) : left(leftText), right(rightText) {}

    const LineFormat &forSide(bool kerfRight) const { return kerfRight && right.text ? right : left; }
};

struct MoveFormats {
    LineFormat rapid;
    LineFormat line;
    LineFormat clockwise;
    LineFormat counterClockwise;

    const LineFormat &cutFormat(const Shx_Entity &entity) const;
};

// Whether a set of cut formats takes `words` line numbers at most, and two
// coordinates for a line, four for an arc.
constexpr bool cutFormatsFit(const MoveFormats &formats, int words)
{
    return fits(formats.line, words, 0, 2) && fits(formats.clockwise, words, 0, 4)
           && fits(formats.counterClockwise, words, 0, 4);
}

struct ContourMember;
using CutWriter = void (*)(ProgramWriter &, const ContourMember &, const Shx_Entity &, const MoveNumbers &,
                           bool kerfRight);
using RapidWriter = void (*)(ProgramWriter &, const ContourMember &, const MoveNumbers &);

// One member of the contour-writer family: the texts a dialect prints for a
// move, and the named writer of its real extras where it has any.
struct ContourMember {
    const char *dialects;   // "1 4-12 14": numbers and ranges
    NumberStyle numbers;
    Numbering numbering;    // value of every "N%" word
    SideText start[4];      // cut start, printed in order
    LineFormat end[2];      // cut end, printed in order
    MoveFormats formats;
    CutWriter cut;          // the shared skeleton when null
    RapidWriter rapid;      // the shared skeleton when null
};

// The member that writes a dialect's moves, or null when it prints none.
const ContourMember *contourMember(int dialect, bool ignoreCompensation);

// A cut opens its contour after a rapid or as the program's first move; not
// after a marking move (the marking pass ends with its own rapid).
inline bool cutStartDue(const ProgramWriter &writer)
{
    return writer.lastMoveKind == 0 || writer.lastMoveKind == 1;
}

// The shared skeleton's steps, also used by the named writers.
// The cut-start texts; `argument` fills a "%d" after the line number (the
// dwell of dialect 49).
void printCutStart(ProgramWriter &writer, const ContourMember &member, bool kerfRight, int argument = 0);
void printMove(ProgramWriter &writer, const ContourMember &member, const LineFormat &format, const MoveNumbers &t);
void plainCut(ProgramWriter &writer, const ContourMember &member, const Shx_Entity &entity, const MoveNumbers &t,
              bool kerfRight);
void plainRapid(ProgramWriter &writer, const ContourMember &member, const MoveNumbers &t);

// Named writers of the members with extras.
void essiCut(ProgramWriter &, const ContourMember &, const Shx_Entity &, const MoveNumbers &, bool kerfRight);
void essiRapid(ProgramWriter &, const ContourMember &, const MoveNumbers &);
void essiCutUncompensated(ProgramWriter &, const ContourMember &, const Shx_Entity &, const MoveNumbers &,
                          bool kerfRight);
void essiRapidUncompensated(ProgramWriter &, const ContourMember &, const MoveNumbers &);
void cut47(ProgramWriter &, const ContourMember &, const Shx_Entity &, const MoveNumbers &, bool kerfRight);
void cut49(ProgramWriter &, const ContourMember &, const Shx_Entity &, const MoveNumbers &, bool kerfRight);
void rapid62(ProgramWriter &, const ContourMember &, const MoveNumbers &);
void cut65(ProgramWriter &, const ContourMember &, const Shx_Entity &, const MoveNumbers &, bool kerfRight);
void rapid65(ProgramWriter &, const ContourMember &, const MoveNumbers &);
void cut66(ProgramWriter &, const ContourMember &, const Shx_Entity &, const MoveNumbers &, bool kerfRight);
void rapid68(ProgramWriter &, const ContourMember &, const MoveNumbers &);
void cut69(ProgramWriter &, const ContourMember &, const Shx_Entity &, const MoveNumbers &, bool kerfRight);
void cut70(ProgramWriter &, const ContourMember &, const Shx_Entity &, const MoveNumbers &, bool kerfRight);
void cut73(ProgramWriter &, const ContourMember &, const Shx_Entity &, const MoveNumbers &, bool kerfRight);

// Whether a dialect list such as "1 4-12 14" names the dialect; shared by
// the marking tables.
bool listsDialect(const char *list, int dialect);

} // namespace kerfgen
