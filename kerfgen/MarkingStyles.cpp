/*
 * Looks up, for a dialect number, how its marking pass is printed: a move style from kStyles
 * chosen by the dialect's catalogue marking kind, and optional opening and closing blocks chosen
 * by dialect lists. The style tables are checked at compile time, so a format whose placeholders
 * do not match what the marking writer passes stops the build. The first matching row is returned
 * in each case, and null means the dialect has no such style or block.
 */
#include "MarkingStyles.h"

#include "ContourMembers.h"

namespace kerfgen {

namespace {

// Number styles shared by the rows below. kSignedInc differs from kPlainInc only in its third
// field, and kPlainAbs only in measuring from the origin. kPointAbs also sets point completion,
// and kAbsCentreFromOrigin also takes its centre offset from the origin.
constexpr NumberStyle kPlainInc{Measure::FromStart, CentreOffset::CentreFromStart, false, Completion::None};
constexpr NumberStyle kSignedInc{Measure::FromStart, CentreOffset::CentreFromStart, true, Completion::None};
constexpr NumberStyle kPlainAbs{Measure::FromOrigin, CentreOffset::CentreFromStart, false, Completion::None};
constexpr NumberStyle kPointAbs{Measure::FromOrigin, CentreOffset::CentreFromStart, false, Completion::Point};
constexpr NumberStyle kAbsCentreFromOrigin{Measure::FromOrigin, CentreOffset::CentreFromOrigin, false, Completion::None};

//                                        before traverse, by lastMoveKind      before marking move, by lastMoveKind
constexpr MarkingSwitch kEssiSwitch{{"5\n", nullptr, nullptr, "111\n5\n"}, {"110\n", "6\n110\n", nullptr, nullptr}};
// Both switch tables leave the same entries null. Before a traverse those are indexes 1 and 2
// (after a rapid or a cut), and before a marking move they are 2 and 3 (after a cut or a marking
// move).
constexpr MarkingSwitch kSecondToolSwitch{{"5\n", nullptr, nullptr, "8\n5\n"}, {"7\n", "6\n7\n", nullptr, nullptr}};

// style, numbers, numbering, off, traverse, on, after on, clockwise arc, counter-clockwise arc, straight, switches
constexpr MarkingStyle kStyles[] = {
    {Marking::EiaSpaced, kPlainInc, Numbering::None, "M10\n", "G00 X%s Y%s\n", "M09\n", nullptr,
     "G02 X%s Y%s I%s J%s\n", "G03 X%s Y%s I%s J%s\n", "G01 X%s Y%s\n", nullptr},
    {Marking::Essi, kSignedInc, Numbering::None, nullptr, "%s%s\n", nullptr, nullptr,
     "%s%s%s%s-\n", "%s%s%s%s+\n", "%s%s\n", &kEssiSwitch},
    {Marking::EssiSecondTool, kSignedInc, Numbering::None, nullptr, "%s%s\n", nullptr, nullptr,
     "%s%s%s%s-\n", "%s%s%s%s+\n", "%s%s\n", &kSecondToolSwitch},
    {Marking::NumberedFagor, kPlainInc, Numbering::Next, "N%dM32\n", "N%dG00X%sY%s\n", "N%dM31\n", nullptr,
     "N%dG02X%sY%sI%sJ%s\n", "N%dG03X%sY%sI%sJ%s\n", "N%dG01X%sY%s\n", nullptr},
    {Marking::CompactPointForced, kPointAbs, Numbering::None, "M13\n", "G00X%sY%s\n", "M11B2\n", nullptr,
     "G02X%sY%sI%sJ%s\n", "G03X%sY%sI%sJ%s\n", "G01X%sY%s\n", nullptr},
    // The two on lines are numbered one after the other.
    {Marking::FourDigitNumbered, kSignedInc, Numbering::Next, "N%04d M79\n", "N%04d G00 X%s Y%s\n",
     "N%04d T02\nN%04d M77\n", nullptr,
     "N%04d G02X%sY%sI%sJ%s\n", "N%04d G03X%sY%sI%sJ%s\n", "N%04d G01 X%s Y%s\n", nullptr},
    {Marking::Compact, kPlainInc, Numbering::None, "M10\n", "G00X%sY%s\n", "M09\n", nullptr,
     "G02X%sY%sI%sJ%s\n", "G03X%sY%sI%sJ%s\n", "G01X%sY%s\n", nullptr},
    {Marking::LineLeadingBreak, kAbsCentreFromOrigin, Numbering::Count, "M05", "\nN%dG0X%sY%s", "\nN%dG10S2", "M04",
     "\nN%dG2X%sY%sI%sJ%s", "\nN%dG3X%sY%sI%sJ%s", "\nN%dG1X%sY%s", nullptr},
    {Marking::AbsolutePointForced, kPointAbs, Numbering::None, "M121\nM199\nG01G40\n", "G90G00X%sY%s\n",
     "M#502\nM80M198\nM120\n", nullptr,
     "G02X%sY%sI%sJ%s\n", "G03X%sY%sI%sJ%s\n", "G01X%sY%s\n", nullptr},
    {Marking::OddNumberedLaser, kPlainAbs, Numbering::Odd, "N%d Q=P41 (LASER OFF)\n", "N%d G00 X%s Y%s\n",
     "N%d Q=P40 (LASER ON)\n", nullptr,
     "N%d G02 X%s Y%s I%s J%s\n", "N%d G03 X%s Y%s I%s J%s\n", "N%d G01 X%s Y%s\n", nullptr},
};

// blockFor returns the first row whose list names the dialect, so a dialect listed in two rows
// only ever gets the earlier one; a dialect in no row gets null.
constexpr MarkingBlock kOpenings[] = {
    {"1 9-12 14-19 21 34", Numbering::None, {"M11\n"}},
    {"2 20 28 56", Numbering::None, {"114\n"}},
    {"3", Numbering::None, {"3\nZPMCHF\n4\n"}},
    {"47", Numbering::Next, {"N%dF4000\n", "N%dM33\n"}},
    {"59", Numbering::Next, {"N%04d G38 X100.00 Y100.00\n", "N%04d F12000\n", "N%04d M79\n"}},
    {"63", Numbering::None, {"F24000\nM11\n"}},
    {"70", Numbering::Odd, {"N%d Q990054\n"}},
};

// The dialect 59 row puts two numbered lines into one text, which blockFits accepts because
// numbered blocks are checked with two line numbers.
constexpr MarkingBlock kClosings[] = {
    {"1 17-19 21 25 26 34 36 63", Numbering::None, {"M10\nM12\n"}},
    {"2 20 28 29 33 56", Numbering::None, {"111\n12\n5\n"}},
    {"3", Numbering::None, {"8\n3\nZPMCESSI\n4\n5\n"}},
    {"47", Numbering::Next, {"N%dM32\n", "N%dM34\n", "N%dM00\n", "N%dF1000\n"}},
    {"58", Numbering::None, {"M13\n"}},
    {"59", Numbering::Next, {"N%04d M79\nN%04d F2250\n"}},
    {"65", Numbering::None, {"M05\n"}},
    {"66", Numbering::None, {"M121\nM199\nG01G40\nG90\n"}},
    {"70", Numbering::Odd, {"N%d Q=P41 (LASER OFF)\n", "N%d Q990039\n"}},
};

// Whether a style's formats fit what the marking writer hands them: line
// numbers only where the style numbers its lines, two coordinates for a
// traverse or a straight stroke, four for an arc.
constexpr bool styleFits(const MarkingStyle &s)
{
    // Numbered formats are checked with two line numbers. The asserts below prove that both the
    // one-number formats and the four-digit style's two-line on text pass with that count.
    const int words = s.numbering == Numbering::None ? 0 : 2;
    // Switch texts are checked with no numbers, as both styles that have switches are unnumbered.
    if (s.switches) {
        for (int k = 0; k < 4; ++k) {
            if (!fits(s.switches->beforeTraverse[k], 0, 0, 0) || !fits(s.switches->beforeMark[k], 0, 0, 0))
                return false;
        }
    }
    // Off, on and afterOn may be null (the asserts pass for rows that leave them null), but the
    // four move formats must have text.
    return fits(s.off, words, 0, 0) && fits(s.on, words, 0, 0) && fits(s.afterOn, words, 0, 0)
           && s.traverse.text && s.line.text && s.clockwise.text && s.counterClockwise.text
           && fits(s.traverse, words, 0, 2) && fits(s.line, words, 0, 2) && fits(s.clockwise, words, 0, 4)
           && fits(s.counterClockwise, words, 0, 4);
}

// Every text of a block is checked against the block's own numbering, with two line numbers when
// numbered and none otherwise.
constexpr bool blockFits(const MarkingBlock &block)
{
    for (const LineFormat &text : block.texts) {
        if (!fits(text, block.numbering == Numbering::None ? 0 : 2, 0, 0))
            return false;
    }
    return true;
}

// The first row (counted from 1) with a format that does not fit; 0 when
// all do.
template <typename Row, std::size_t N>
constexpr int firstUnfitRow(const Row (&rows)[N], bool (*rowFits)(const Row &))
{
    // Rows are counted from 1 so that 0 can mean all fit; an unfit third row gives 3.
    for (std::size_t i = 0; i < N; ++i) {
        if (!rowFits(rows[i]))
            return int(i) + 1;
    }
    return 0;
}

// A failing row stops the build here, rather than printing a line with too few or too many
// arguments.
static_assert(firstUnfitRow(kStyles, styleFits) == 0, "a marking style's format does not fit what it is handed");
static_assert(firstUnfitRow(kOpenings, blockFits) == 0, "an opening block's format does not fit its numbering");
static_assert(firstUnfitRow(kClosings, blockFits) == 0, "a closing block's format does not fit its numbering");

template <std::size_t N>
const MarkingBlock *blockFor(const MarkingBlock (&blocks)[N], int dialect)
{
    for (const MarkingBlock &block : blocks) {
        if (listsDialect(block.dialects, dialect))
            return &block;
    }
    return nullptr;
}

} // namespace

// This takes two lookups: the catalogue row for the number, then the first style of that row's
// marking kind. Null comes back when either lookup fails, which the marking writer takes to mean
// the dialect cannot mark.
const MarkingStyle *markingStyle(int number)
{
    const Dialect *row = dialect(number);
    if (!row)
        return nullptr;
    for (const MarkingStyle &style : kStyles) {
        if (style.style == row->marking)
            return &style;
    }
    return nullptr;
}

const MarkingBlock *markingOpening(int dialect)
{
    return blockFor(kOpenings, dialect);
}

const MarkingBlock *markingClosing(int dialect)
{
    return blockFor(kClosings, dialect);
}

} // namespace kerfgen
