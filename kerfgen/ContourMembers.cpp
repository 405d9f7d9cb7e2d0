/*
 * Maps each dialect number to the texts it prints for cut starts, cut ends, rapids, lines and
 * arcs, and checks at compile time that every text asks for exactly the values its writer hands
 * it. Entries in kMembers name their dialects as lists of numbers and ranges. contourMember
 * expands those lists once into a table indexed by dialect and, while compensation is ignored,
 * prefers the entries in kUncompensated. Each entry also picks a NumberStyle and, where needed, a
 * named writer that replaces the shared cut or rapid step. cutFormat chooses the line or arc text
 * for a cut entity.
 */
#include "ContourMembers.h"

#include "DialectCatalogue.h"
#include "Shx_Entity.h"

#include <array>
#include <cstdlib>

namespace kerfgen {

namespace {

// Shared number styles, picked by value in each member. The fields are measure, centre offset, a
// flag and completion, in that order.
constexpr NumberStyle kInc{Measure::FromStart, CentreOffset::CentreFromStart, false, Completion::None};
constexpr NumberStyle kIncSigned{Measure::FromStart, CentreOffset::CentreFromStart, true, Completion::None};
constexpr NumberStyle kIncPoint{Measure::FromStart, CentreOffset::CentreFromStart, false, Completion::Point};
constexpr NumberStyle kAbs{Measure::FromOrigin, CentreOffset::CentreFromStart, false, Completion::None};
constexpr NumberStyle kAbsPoint{Measure::FromOrigin, CentreOffset::CentreFromStart, false, Completion::Point};
constexpr NumberStyle kAbsTwoZeros{Measure::FromOrigin, CentreOffset::CentreFromStart, false, Completion::TwoZeros};
constexpr NumberStyle kAbsPointZeroIJ{Measure::FromOrigin, CentreOffset::CentreFromStart, false, Completion::PointZeroOnIJ};
constexpr NumberStyle kIncCentreToStart{Measure::FromStart, CentreOffset::StartFromCentre, false, Completion::None};
constexpr NumberStyle kAbsCentreFromOrigin{Measure::FromOrigin, CentreOffset::CentreFromOrigin, false, Completion::None};

// rapid; line; clockwise; counter-clockwise
constexpr MoveFormats kEia{"G00 X%s Y%s\n", "G01 X%s Y%s\n", "G02 X%s Y%s I%s J%s\n", "G03 X%s Y%s I%s J%s\n"};
// kNumbered and kFourDigits open each move with a line-number word, so memberFits accepts them
// only for members that number their lines. kEssi prints bare values, with "-" or "+" ending its
// arc moves.
constexpr MoveFormats kCompact{"G00X%sY%s\n", "G01X%sY%s\n", "G02X%sY%sI%sJ%s\n", "G03X%sY%sI%sJ%s\n"};
constexpr MoveFormats kShort{"G0X%sY%s\n", "G1X%sY%s\n", "G2X%sY%sI%sJ%s\n", "G3X%sY%sI%sJ%s\n"};
constexpr MoveFormats kNumbered{"N%d G00 X%s Y%s\n", "N%d G01 X%s Y%s\n", "N%d G02 X%s Y%s I%s J%s\n", "N%d G03 X%s Y%s I%s J%s\n"};
constexpr MoveFormats kEssi{"%s%s\n", "%s%s\n", "%s%s%s%s-\n", "%s%s%s%s+\n"};
constexpr MoveFormats kFourDigits{"N%04dG00X%sY%s\n", "N%04dG01X%sY%s\n", "N%04dG02X%sY%sI%sJ%s\n", "N%04dG03X%sY%sI%sJ%s\n"};

// dialects, numbers, numbering, cut start (left / right), cut end, formats, cut writer, rapid writer
constexpr ContourMember kMembers[] = {
    {"1 4-12 14 15 17-19 21-27 30 31 35-40 42-44 48 50-54 57 59", kInc, Numbering::None,
     {{"G41\nM07\n", "G42\nM07\n"}}, {"M08\nG40\n"}, kEia, nullptr, nullptr},
    {"2 3 20 28 29 33 56", kIncSigned, Numbering::None,
     {}, {}, kEssi, essiCut, essiRapid},
    {"13", kInc, Numbering::None,
     {{"Q=P10\n"}}, {"Q=P11\n"}, kEia, nullptr, nullptr},
    {"16", kIncSigned, Numbering::None,
     {{"G41\nM07\n", "G42\nM07\n"}}, {"M08\nG40\n"}, kCompact, nullptr, nullptr},
    {"32", kInc, Numbering::None,
     {{"G41\nM04\n", "G42\nM04\n"}}, {"M03\nG40\n"}, kShort, nullptr, nullptr},
    {"34", kInc, Numbering::None,
     {{"G41\nM07\n", "G42\nM07\n"}}, {"M08\nG40\n"}, kEia, nullptr, nullptr},
    {"41", kInc, Numbering::None,
     {}, {}, kEia, nullptr, nullptr},
    {"45", kAbs, Numbering::Next,
     {{"N%d G04 L30\n"}, {"N%d M12\n"}}, {"N%d M13\n"}, kNumbered, nullptr, nullptr},
    {"46", kInc, Numbering::None,
     {{"M07\nG41\n", "M07\nG42\n"}}, {"G40\nM08\n"},
     {"G00X%sY%s\nM00\n", "G01X%sY%s\n", "G02X%sY%sI%sJ%s\n", "G03X%sY%sI%sJ%s\n"}, nullptr, nullptr},
    {"47", kInc, Numbering::Next,
     {{"N%dM15\n"}, {"N%dM00\n"}, {"N%dG41\n", "N%dG42\n"}}, {"N%dM13M14\n", "N%dG40\n"},
     {"N%dG00X%sY%s\n", "N%dG01X%sY%s\n", "N%dG02X%sY%sI%sJ%s\n", "N%dG03X%sY%sI%sJ%s\n"}, cut47, nullptr},
    {"49", kInc, Numbering::TensAhead,
     {{"N%d G41\n", "N%d G42\n"}, {"N%d G04 K%d\n"}, {"N%d M31\n"}}, {"N%d M33\n", "N%d G40\n"}, kNumbered, cut49, nullptr},
    {"55", kInc, Numbering::None,
     {{"G41\nM07\n", "G42\nM07\n"}}, {"M08\nG40\n"}, kShort, nullptr, nullptr},
    {"60", kIncCentreToStart, Numbering::Next,
     {}, {}, kFourDigits, nullptr, nullptr},
    {"61", kInc, Numbering::Next,
     {{"N%d M00\n"}, {"N%d M31\n"}}, {"N%d M33\n"}, kNumbered, nullptr, nullptr},
    {"62", kInc, Numbering::Next,
     {{"N%d M00\n"}, {"N%d M31\n"}, {"N%d G04K3\n"}}, {"N%d M33\n"}, kNumbered, nullptr, rapid62},
    {"63", kInc, Numbering::Next,
     {{"M54\nM45\n"}, {"G01A-5.6F6000\n"}, {"G41G01F4000D13\n", "G42G01F4000D13\n"}, {"M17\nG01F3266M47\n"}},
     {"G40G01M16\nG01A5.6F6000\nM88\n"},
     {"N%dG00X%sY%s\n", "G01X%sY%s\n", "G02X%sY%sI%sJ%s\n", "G03X%sY%sI%sJ%s\n"}, nullptr, nullptr},
    {"64", kAbs, Numbering::None,
     {}, {}, kEia, nullptr, nullptr},
    {"65", kAbsCentreFromOrigin, Numbering::Count,
     {{"\nN%dG41", "\nN%dG42"}}, {"M05\nN%dG40", "\n(</Contour>)"},
     {"\nN%dG0X%sY%s", "\nN%dG1X%sY%s", "\nN%dG2X%sY%sI%sJ%s", "\nN%dG3X%sY%sI%sJ%s"}, cut65, rapid65},
    {"66", kAbsPoint, Numbering::None,
     {{"M98P9010\n"}}, {"M121\nM199\nG01G40\n"},
     {"G90G00X%sY%s\n", "G01X%sY%s\n", "G02X%sY%sI%sJ%s\n", "G03X%sY%sI%sJ%s\n"}, cut66, nullptr},
    {"67", kInc, Numbering::Next,
     {{"N%04dM00\n"}, {"N%04dM55\n"}}, {"N%04dM65\n", "N%04dG04X3.\n"}, kFourDigits, nullptr, nullptr},
    {"68", kAbsTwoZeros, Numbering::None,
     {{"BEAMON\nG41\n", "BEAMON\nG42\n"}}, {"BEAMOFF\nG40\n"},
     {"N%d R70=%d\nG00 X%s Y%s\n", "G01 X%s Y%s\n", "G02 X%s Y%s I%s J%s\n", "G03 X%s Y%s I%s J%s\n"}, nullptr, rapid68},
    {"69", kAbsTwoZeros, Numbering::None,
     {{"G41 D21\nN%d\nM07\n", "G42 D21\nN%d\nM07\n"}}, {"M08\nG40 D21\n"}, kEia, cut69, nullptr},
    {"70", kAbsPointZeroIJ, Numbering::Odd,
     {{"N%d Q=P10 (LASER ON)\n"}, {"N%d G41 D1\n", "N%d G42 D1\n"}}, {"N%d Q=P11 (LASER OFF)\n", "N%d G40\n"},
     kNumbered, cut70, nullptr},
    {"71", kIncPoint, Numbering::None,
     {}, {}, kCompact, nullptr, nullptr},
    {"72", kInc, Numbering::OddAhead,
     {}, {}, kNumbered, nullptr, nullptr},
    {"73", kIncPoint, Numbering::None,
     {{"G41\n", "G42\n"}}, {"(CALL 9011)\n", "G40\n"}, kCompact, cut73, nullptr},
    {"74", kIncPoint, Numbering::Pierces,
     {}, {}, {"N%dG00X%sY%s\n", "G01X%sY%s\n", "G02X%sY%sI%sJ%s\n", "G03X%sY%sI%sJ%s\n"}, nullptr, nullptr},
    {"75", kIncPoint, Numbering::None,
     {}, {}, kCompact, nullptr, nullptr},
    {"76", kInc, Numbering::Odd,
     {{"N%d Q=P10 (LASER ON)\n"}}, {"N%d Q=P11 (LASER OFF)\n"}, kNumbered, nullptr, nullptr},
};

// The members of the dialects that honour "IgnoreCompensation", taken while
// it is set: the torch codes without G41, G42, G40 (29, 30, 38 in ESSI).
constexpr ContourMember kUncompensated[] = {
    {"1", kInc, Numbering::None, {{"M07\n"}}, {"M08\n"}, kEia, nullptr, nullptr},
    {"2", kIncSigned, Numbering::None, {}, {}, kEssi, essiCutUncompensated, essiRapidUncompensated},
};

// Compares the whole dialect list to a literal, character by character, so it also works in
// constant expressions. "68" matches only a member whose list is exactly "68". For example,
// checking "6" against "68" stops at '8' against the end of "6" and returns false.
constexpr bool isMember(const ContourMember &m, const char *dialects)
{
    const char *a = m.dialects;
    while (*a && *a == *dialects) {
        ++a;
        ++dialects;
    }
    return *a == *dialects;
}

// Whether every format of a member fits what its writers hand it: line
// numbers only where the member numbers its lines, two coordinates for a
// rapid or a line, four for an arc. The named writers that hand more are
// named here: the dwell of 49 (cut49), the contour counter of 68 (rapid68)
// and 69 (cut69).
constexpr bool memberFits(const ContourMember &m)
{
    // A numbering member may take up to two line-number words per text; a member with
    // Numbering::None may take none.
    const int words = m.numbering == Numbering::None ? 0 : 2;
    // Dialect 69's cut start carries the contour counter in its N word although the member does
    // not number its lines, so one word is allowed there.
    const int startWords = isMember(m, "69") ? 1 : words;
    // Dialect 49's start text takes one extra "%d", the dwell that cut49 passes to printCutStart.
    const int startExtras = isMember(m, "49") ? 1 : 0;
    for (const SideText &text : m.start) {
        if (!fits(text.left, startWords, startExtras, 0) || !fits(text.right, startWords, startExtras, 0))
            return false;
    }
    for (const LineFormat &text : m.end) {
        if (!fits(text, words, 0, 0))
            return false;
    }
    // Dialect 68's rapid prints the contour counter as its N word and again as R70, so it takes
    // one word, one extra and two coordinates.
    const bool counted = isMember(m, "68");
    // All four move texts must be present. The rapid is checked here for two coordinates, because
    // cutFormatsFit covers only the line and arc texts.
    return m.formats.rapid.text && m.formats.line.text && m.formats.clockwise.text
           && m.formats.counterClockwise.text && fits(m.formats.rapid, counted ? 1 : words, counted ? 1 : 0, 2)
           && cutFormatsFit(m.formats, words);
}

// The first member (counted from 1) with a format that does not fit; 0 when
// all do.
template <std::size_t N>
constexpr int firstUnfitMember(const ContourMember (&members)[N])
{
    // Counts from 1, so that 0 can mean that every member fits.
    for (std::size_t i = 0; i < N; ++i) {
        if (!memberFits(members[i]))
            return int(i) + 1;
    }
    return 0;
}

// The build fails if any table entry asks for values that its writer does not hand it.
static_assert(firstUnfitMember(kMembers) == 0, "a contour member's format does not fit what its writer hands it");
static_assert(firstUnfitMember(kUncompensated) == 0, "an uncompensated member's format does not fit");

} // namespace

// Reads a list of space-separated numbers and inclusive ranges with strtol and stops at the first
// text that is not a number. For example, with "1 4-12 14" and dialect 9: 1 does not match, then 4
// is followed by '-', so the range runs from 4 to 12, which holds 9, and the result is true. An
// empty list gives false.
bool listsDialect(const char *list, int dialect)
{
    const char *p = list;
    while (*p) {
        char *next = nullptr;
        const long first = std::strtol(p, &next, 10);
        if (next == p)
            break;
        long last = first;
        if (*next == '-') {
            p = next + 1;
            last = std::strtol(p, &next, 10);
        }
        if (dialect >= first && dialect <= last)
            return true;
        p = next;
        while (*p == ' ')
            ++p;
    }
    return false;
}

// The table is built on the first call and then reused. When a dialect appears in several members'
// lists, the later member wins. Slots for numbers that no list names stay null.
const ContourMember *contourMember(int number, bool ignoreCompensation)
{
    static const std::array<const ContourMember *, kLastDialect + 1> byDialect = [] {
        std::array<const ContourMember *, kLastDialect + 1> table{};
        for (const ContourMember &member : kMembers) {
            for (int n = kFirstDialect; n <= kLastDialect; ++n) {
                if (listsDialect(member.dialects, n))
                    table[n] = &member;
            }
        }
        return table;
    }();
    // A dialect without a catalogue row, or one whose contour is Contour::None, prints no moves,
    // whatever the tables list.
    const Dialect *row = dialect(number);
    if (!row || row->contour == Contour::None)
        return nullptr;
    // Only the dialects listed in kUncompensated, 1 and 2, get an override. Dialect 4 with
    // compensation ignored still gets its normal member, because "1" names dialect 1 alone.
    if (ignoreCompensation) {
        for (const ContourMember &member : kUncompensated) {
            if (listsDialect(member.dialects, number))
                return &member;
        }
    }
    return byDialect[number];
}

// Every non-arc entity uses the line text, and arcs choose by their direction. A rapid is never
// chosen here.
const LineFormat &MoveFormats::cutFormat(const Shx_Entity &entity) const
{
    if (!entity.isArc())
        return line;
    return entity.isClockwise() ? clockwise : counterClockwise;
}

} // namespace kerfgen
