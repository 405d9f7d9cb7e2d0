// The named writers of the contour members that do more than the shared
// skeleton: each adds its dialect's one or two extras around the skeleton's
// steps.
#include "ContourMembers.h"

#include "KerfGen.h"
#include "Shx_Entity.h"

namespace kerfgen {

namespace {

// Dialect 47: the cut right after a rapid ends its line with the torch codes.
constexpr MoveFormats kAfterRapid47{nullptr, "N%dG01X%sY%sM14M16\n", "N%dG02X%sY%sI%sJ%sM14M16\n",
                                    "N%dG03X%sY%sI%sJ%sM14M16\n"};
constexpr LineFormat kFirstCut47 = "N%dM10M07\n";

// Dialect 65: the first cut of a contour carries M04 and opens the contour.
constexpr MoveFormats kOpening65{nullptr, "\nN%dG1X%sY%sM04", "\nN%dG2X%sY%sI%sJ%sM04", "\nN%dG3X%sY%sI%sJ%sM04"};
constexpr LineFormat kFirstCut65 = "\nN%dG10S0";
constexpr LineFormat kContourOpen65 = "\n(<Contour>)";

// Dialect 66: the first cut of a contour switches compensation on itself.
constexpr MoveFormats kOpeningLeft66{nullptr, "G01G41X%sY%s\n", "G02G41X%sY%sI%sJ%s\n", "G03G41X%sY%sI%sJ%s\n"};
constexpr MoveFormats kOpeningRight66{nullptr, "G01G42X%sY%s\n", "G02G42X%sY%sI%sJ%s\n", "G03G42X%sY%sI%sJ%s\n"};

constexpr LineFormat kFirstCut70 = "N%d Q990051\n";

// Dialect 73: the cutting cycle by plate thickness (upper bound inclusive).
struct ThicknessCall {
    double upTo;
    LineFormat call;
};
constexpr ThicknessCall kCalls73[] = {{3.0, "(CALL 9001)\n"}, {6.0, "(CALL 9002)\n"}};
constexpr LineFormat kThickCall73 = "(CALL 9003)\n";
constexpr LineFormat kFirstCall73 = "(CALL 9000)\n";
constexpr LineFormat kFirstTool73 = "T1D1\n";

// Each extra format against what its writer hands it: the line number of
// its member where the member numbers lines, and the move's coordinates.
constexpr bool callsFit()
{
    for (const ThicknessCall &row : kCalls73) {
        if (!fits(row.call, 0, 0, 0))
            return false;
    }
    return fits(kThickCall73, 0, 0, 0) && fits(kFirstCall73, 0, 0, 0) && fits(kFirstTool73, 0, 0, 0);
}
static_assert(cutFormatsFit(kAfterRapid47, 2) && fits(kFirstCut47, 2, 0, 0), "a dialect 47 extra does not fit");
static_assert(cutFormatsFit(kOpening65, 2) && fits(kFirstCut65, 2, 0, 0) && fits(kContourOpen65, 2, 0, 0),
              "a dialect 65 extra does not fit");
static_assert(cutFormatsFit(kOpeningLeft66, 0) && cutFormatsFit(kOpeningRight66, 0), "a dialect 66 extra does not fit");
static_assert(fits(kFirstCut70, 2, 0, 0), "the dialect 70 extra does not fit");
static_assert(callsFit(), "a dialect 73 call takes no arguments");

} // namespace

void cut47(ProgramWriter &writer, const ContourMember &member, const Shx_Entity &entity, const MoveNumbers &t,
           bool kerfRight)
{
    const bool afterRapid = writer.lastMoveKind == 1;
    // The first-cut codes follow the rapid itself, ahead of the cut start.
    if (afterRapid && writer.firstCutPending) {
        emitNumbered(writer, member.numbering, kFirstCut47);
        writer.firstCutPending = false;
    }
    if (cutStartDue(writer))
        printCutStart(writer, member, kerfRight);
    const MoveFormats &formats = afterRapid ? kAfterRapid47 : member.formats;
    printMove(writer, member, formats.cutFormat(entity), t);
}

void cut49(ProgramWriter &writer, const ContourMember &member, const Shx_Entity &entity, const MoveNumbers &t,
           bool kerfRight)
{
    if (cutStartDue(writer))
        printCutStart(writer, member, kerfRight, int(writer.plugin->warmupTime));
    printMove(writer, member, member.formats.cutFormat(entity), t);
}

void rapid62(ProgramWriter &writer, const ContourMember &member, const MoveNumbers &t)
{
    // The torch-off line comes before every rapid, cut or no cut before it.
    emitAll(writer, member.numbering, member.end);
    printMove(writer, member, member.formats.rapid, t);
}

void rapid65(ProgramWriter &writer, const ContourMember &member, const MoveNumbers &t)
{
    plainRapid(writer, member, t);
    writer.contourStartPending = true;
}

void cut65(ProgramWriter &writer, const ContourMember &member, const Shx_Entity &entity, const MoveNumbers &t,
           bool kerfRight)
{
    if (cutStartDue(writer) && writer.firstCutPending) {
        emitNumbered(writer, member.numbering, kFirstCut65);
        writer.firstCutPending = false;
    }
    if (!writer.contourStartPending) {
        printMove(writer, member, member.formats.cutFormat(entity), t);
        return;
    }
    printMove(writer, member, kOpening65.cutFormat(entity), t);
    writer.contourStartPending = false;
    emitNumbered(writer, member.numbering, kContourOpen65);
    printCutStart(writer, member, kerfRight);
}

void cut66(ProgramWriter &writer, const ContourMember &member, const Shx_Entity &entity, const MoveNumbers &t,
           bool kerfRight)
{
    if (cutStartDue(writer)) {
        printCutStart(writer, member, kerfRight);
        writer.contourStartPending = true;
    }
    if (!writer.contourStartPending) {
        printMove(writer, member, member.formats.cutFormat(entity), t);
        return;
    }
    const MoveFormats &opening = kerfRight ? kOpeningRight66 : kOpeningLeft66;
    printMove(writer, member, opening.cutFormat(entity), t);
    writer.contourStartPending = false;
}

void rapid68(ProgramWriter &writer, const ContourMember &member, const MoveNumbers &t)
{
    if (writer.lastMoveKind == 2)
        emitAll(writer, member.numbering, member.end);
    // The N word and R70 both carry the contour counter, not a line number.
    const int counter = ++writer.plugin->contourCounter;
    const int numbers[] = {counter, counter};
    printLine(writer, member.formats.rapid, numbers, &t);
}

void cut69(ProgramWriter &writer, const ContourMember &member, const Shx_Entity &entity, const MoveNumbers &t,
           bool kerfRight)
{
    if (cutStartDue(writer)) {
        // The N word of the cut start is the contour counter.
        const int counter = ++writer.plugin->contourCounter;
        printLine(writer, member.start[0].forSide(kerfRight), &counter, nullptr);
    }
    printMove(writer, member, member.formats.cutFormat(entity), t);
}

void cut70(ProgramWriter &writer, const ContourMember &member, const Shx_Entity &entity, const MoveNumbers &t,
           bool kerfRight)
{
    // The first-cut code follows the rapid itself; the laser is then
    // switched on before every cut move.
    if (writer.lastMoveKind == 1 && writer.firstCutPending) {
        emitNumbered(writer, member.numbering, kFirstCut70);
        writer.firstCutPending = false;
    }
    printCutStart(writer, member, kerfRight);
    printMove(writer, member, member.formats.cutFormat(entity), t);
}

void cut73(ProgramWriter &writer, const ContourMember &member, const Shx_Entity &entity, const MoveNumbers &t,
           bool kerfRight)
{
    if (cutStartDue(writer)) {
        if (writer.firstCallPending)
            printLine(writer, kFirstCall73, nullptr, nullptr);
        const LineFormat *call = &kThickCall73;
        for (const ThicknessCall &row : kCalls73) {
            if (writer.plugin->thickness <= row.upTo) {
                call = &row.call;
                break;
            }
        }
        printLine(writer, *call, nullptr, nullptr);
        if (writer.firstCallPending)
            printLine(writer, kFirstTool73, nullptr, nullptr);
        printCutStart(writer, member, kerfRight);
        writer.firstCallPending = false;
    }
    printMove(writer, member, member.formats.cutFormat(entity), t);
}

} // namespace kerfgen
