// The ESSI skeleton: tool and compensation codes as lines of their own,
// chosen by what the last move was.
#include "ContourMembers.h"

#include "ProgramWriter.h"

namespace kerfgen {

namespace {

// Fixed codes printed before a move, chosen by writer.lastMoveKind: 0 before any move, 1 after a
// rapid, 2 after a cut.
struct EssiCodes {
    SideText cutFromNothing;  // first move of the program is a cut
    SideText cutAfterRapid;
    LineFormat rapidFromNothing;
    LineFormat rapidAfterCut;
};

// Every ESSI code is fixed text with no line number, extra or coordinate.
constexpr bool codesFit(const EssiCodes &c)
{
    return fits(c.cutFromNothing.left, 0, 0, 0) && fits(c.cutFromNothing.right, 0, 0, 0)
           && fits(c.cutAfterRapid.left, 0, 0, 0) && fits(c.cutAfterRapid.right, 0, 0, 0)
           && fits(c.rapidFromNothing, 0, 0, 0) && fits(c.rapidAfterCut, 0, 0, 0);
}

// The two cut entries hold a left-hand and a right-hand form; the two rapid entries read the same
// on both sides.
constexpr EssiCodes kCompensated{{"29\n7\n", "30\n7\n"}, {"6\n29\n7\n", "6\n30\n7\n"}, "5\n", "8\n38\n5\n"};
// With "IgnoreCompensation": no 29/30/38.
constexpr EssiCodes kUncompensated{{"7\n"}, {"6\n7\n"}, "5\n", "8\n5\n"};
static_assert(codesFit(kCompensated) && codesFit(kUncompensated), "an ESSI code takes no arguments");

// After a cut, no code is printed, so the move continues the same contour. The member's own start
// texts are not used.
void cutWith(const EssiCodes &c, ProgramWriter &writer, const ContourMember &member, const Shx_Entity &entity,
             const MoveNumbers &t, bool kerfRight)
{
    if (writer.lastMoveKind == 0)
        emitNumbered(writer, member.numbering, c.cutFromNothing.forSide(kerfRight));
    else if (writer.lastMoveKind == 1)
        emitNumbered(writer, member.numbering, c.cutAfterRapid.forSide(kerfRight));
    printMove(writer, member, member.formats.cutFormat(entity), t);
}

// Consecutive rapids print only their moves; codes appear only at the very start and after a cut.
void rapidWith(const EssiCodes &c, ProgramWriter &writer, const ContourMember &member, const MoveNumbers &t)
{
    if (writer.lastMoveKind == 0)
        emitNumbered(writer, member.numbering, c.rapidFromNothing);
    else if (writer.lastMoveKind == 2)
        emitNumbered(writer, member.numbering, c.rapidAfterCut);
    printMove(writer, member, member.formats.rapid, t);
}

} // namespace

// The four public writers bind a code table to cutWith or rapidWith, so that they match the
// CutWriter and RapidWriter pointer types.
void essiCut(ProgramWriter &writer, const ContourMember &member, const Shx_Entity &entity, const MoveNumbers &t,
             bool kerfRight)
{
    cutWith(kCompensated, writer, member, entity, t, kerfRight);
}

void essiRapid(ProgramWriter &writer, const ContourMember &member, const MoveNumbers &t)
{
    rapidWith(kCompensated, writer, member, t);
}

void essiCutUncompensated(ProgramWriter &writer, const ContourMember &member, const Shx_Entity &entity,
                          const MoveNumbers &t, bool kerfRight)
{
    cutWith(kUncompensated, writer, member, entity, t, kerfRight);
}

void essiRapidUncompensated(ProgramWriter &writer, const ContourMember &member, const MoveNumbers &t)
{
    rapidWith(kUncompensated, writer, member, t);
}

} // namespace kerfgen
