/*
 * Holds the footer of every output dialect at compile time, as a row of text steps: a printf-style
 * format, the argument it is given and, for some steps, the condition under which it is printed.
 * Rows are in dialect number order, so footerText turns a number into a row by subtracting one
 * after a range check. The static_asserts stop the build if the table gains or loses a row, or if
 * firstMalformedDialect reports one. A step written as a bare format takes TextStep's default
 * argument and condition. Rows 57 and 58 have an empty step list, but they are still valid rows,
 * whereas a number out of range yields null.
 */
#include "FooterTable.h"

namespace kerfgen {

namespace {

using A = Arg;
using W = When;

// A shared closing step for the dialects whose footer ends with one escape character; its "%c"
// format is paired with the Esc argument, so each row appends it as a whole step instead of
// repeating the pair.
constexpr TextStep kEsc{"%c", A::Esc};

// One row per dialect, in number order: the footer's formats with what each
// one is given (see Arg) and, where a line is not always printed, when.
constexpr DialectText<kFooterSteps> kFooters[] = {
    { 1, {{"M08\n", A::None, W::IgnoringCompensation}, {"M08\nG40\n", A::None, W::Compensating}, {"M02\n"}}},
    { 2, {{"8\n", A::None, W::IgnoringCompensation}, {"8\n38\n", A::None, W::Compensating}, {"99\n"}}},
    { 3, {{"8\n38\n"}, {"99\n"}}},
    { 4, {{"N%d M11\n", A::Line}, {"N%d G40\n", A::Line}, {"N%d M30\n", A::Line}, kEsc}},
    { 5, {{"N%dM33M35\n", A::Line}, {"N%dG40G07\n", A::Line}, {"N%dM34M45\n", A::Line}, {"N%dM30\n", A::Line}, kEsc}},
    { 6, {{"N%dG40G07\n", A::Line}, {"N%dG04K1\n", A::Line}, {"N%dM45M30\n", A::Line}, kEsc}},
    { 7, {{"M13;\nM26;\nM15;\nG40;\n"}, {"M30;\n%%\n"}}},
    { 8, {{"M23;\nG40;\n"}, {"M30;\n%%\n"}}},
    { 9, {{"M05\n"}, {"M30\n"}}},
    {10, {{"M06\nG40\n"}, {"M30\n"}}},
    {11, {{"M04\nG40\n"}, {"M30\n"}}},
    {12, {{"M16\nG40\n"}, {"M02\n"}}},
    {13, {{"Q990039\n", A::None, W::TenContours}, {"M11\n"}, {"G08\n"}, {"G990037\n"}, {"M30\n"}}},
    {14, {{"M05\nG04K50\nM21M22\nG40\n"}, {"M30\n"}, kEsc}},
    {15, {{"M08\nG40\nM60\n"}, {"M02\n"}}},
    {16, {{"M08\nG40\n"}, {"M02\n"}}},
    {17, {{"M08\nG40\n"}, {"M02\n"}}},
    {18, {{"M08\nG40\n"}, {"M02\n"}}},
    {19, {{"M08\nG40\n"}, {"M02\n"}}},
    {20, {{"8\n38\n"}, {"99\n"}}},
    {21, {{"M08\nG40\n"}, {"M02\n"}}},
    {22, {{"N%d M13\n", A::Line}, {"N%d M02\n", A::Line}}},
    {23, {{"N%d M11\n", A::Line}, {"N%d M02\n", A::Line}}},
    {24, {{"N%d M13\n", A::Line}, {"N%d M02\n", A::Line}}},
    {25, {{"M08\nG40\n"}, {"M02\n"}}},
    {26, {{"M08\nG40\n"}, {"M02\n"}}},
    {27, {{"M08\nG40\n"}, {"M02\n"}}},
    {28, {{"8\n38\n"}, {"64\n"}}},
    {29, {{"74\n54\n38\n"}, {"63\n"}}},
    {30, {{"N%dM13M14\n", A::Line}, {"N%dG40\n", A::Line}, {"N%dM11M45\n", A::Line}, {"N%dM30\n", A::Line}, kEsc}},
    {31, {{"N%dM08\n", A::Line}, {"N%dG40\n", A::Line}, {"N%dM30\n", A::Line}}},
    {32, {{"M03\nG40\n"}, {"M2\n"}}},
    {33, {{"8\n38\n"}, {"0\n"}}},
    {34, {{"M08\nG40\n"}, {"M30\n"}}},
    {35, {{"M73\nM69\n"}, {"%%\n"}}},
    {36, {{"M08\nG40\n"}, {"M02\n"}}},
    {37, {{"M02\n"}}},
    {38, {{"D08\nD04\nD02\n"}, {"M02\n$$$\n"}}},
    {39, {{"M65\nM60\nG40\n"}, {"M02\n"}}},
    {40, {{"M08\nM60\n"}, {"M02\n"}}},
    {41, {{"M02\n"}}},
    {42, {{"M02\n"}}},
    {43, {{"M03\nG40\n"}, {"M30\n"}}},
    {44, {{"N%dG40\n", A::Line}, {"N%dM65\n", A::Line}, {"N%dM60\n", A::Line}, {"N%dM21\n", A::Line},
          {"N%dM30\n", A::Line}}},
    {45, {{"N%d M13\n", A::Line}, {"N%d M02\n", A::Line}}},
    {46, {{"G40\n"}, {"M08\n"}, {"M60\nM02\n"}, kEsc}},
    {47, {{"N%dM13M14\n", A::Line}, {"N%dG40\n", A::Line}, {"N%dM11M45\n", A::Line}, {"N%dM30\n", A::Line}, kEsc}},
    {48, {{"N%d M53\n", A::Line}, {"N%d G40\n", A::Line}, {"N%d M30\n", A::Line}, kEsc}},
    {49, {{"N%d M33 M45\n", A::LineTimes10}, {"N%d G40\n", A::LineTimes10}, {"N%d M30\n", A::LineTimes10}, kEsc}},
    {50, {{"N%d M33\n", A::Line}, {"N%d G40\n", A::Line}, {"N%d M30\n", A::Line}}},
    {51, {{"M08\nG40\nM60\n"}, {"M02\n"}}},
    {52, {{"M08\nM03\nG40\nM06\n"}, {"M02\n"}}},
    {53, {{"N%04dG40\n", A::LineTimes5}, {"N%04dM33M35M34M45\n", A::LineTimes5}, {"N%04dM30\n", A::LineTimes5}, kEsc}},
    // The last numbered line has no line end: the two ESC follow it directly.
    {54, {{"N%04dG40\n", A::LineTimes5}, {"N%04dM33M35M34M45\n", A::LineTimes5}, {"N%04dM30", A::LineTimes5},
          {"%c%c", A::TwoEsc}}},
    {55, {{"M08\nG40\n"}, {"M02\n"}}},
    {56, {{"8\n38\n"}, {"63\n0\n"}}},
    {57, {}},
    {58, {}},
    {59, {{"N%04d M79\n", A::Line}, {"N%04d T0\n", A::Line}, {"N%04d M02\n", A::Line}}},
    {60, {{"N%04dM02\n", A::Line}, {"%c", A::Etx}}},
    {61, {{"N%d M33\n", A::Line}, {"N%d M30\n", A::Line}}},
    {62, {{"N%d M33\n", A::Line}, {"N%d M02\n", A::Line}, kEsc}},
    {63, {{"G40G01M16\n"}, {"G01A5.6F6000\n"}, {"M03\n"}, {"M02\n"}, {"%%\n"}}},
    {64, {{"\n"}}},
    // Dialect 65 lines begin with their line end, so the contour's last line is closed here.
    {65, {{"M05\nN%dG40\n(</Contour>)", A::Line}, {"\nN%dG98\n", A::Line}, {"(</Part>)\n(</NcpProgram>)\n&\n"}}},
    {66, {{"M121\nM199\nG01G40\n"}, {"M99\n%%\n"}}},
    {67, {{"N%04dM65\n", A::Line}, {"N%04dM99\n", A::Line}}},
    {68, {{"BEAMOFF\nG40\nSHUTTERCLOSE\nRETRACT\nFAST=0\nOIL=0\n;PREPIRECE=0\nM2\n"}}},
    {69, {{"M08\nG40 D21\n(PlanFooterCommand)\n#CS OFF\nT00\nM02\n"}}},
    {70, {{"N%d Q=P11 (LASER OFF)\n", A::OddLine}, {"N%d G40\n", A::OddLine}, {"N%d Q990039\n", A::OddLine},
          {"N%d M11\n", A::OddLine}, {"N%d G08\n", A::OddLine}, {"N%d Q990037\n", A::OddLine},
          {"N%d G04 F2000\n", A::OddLine}, {"N%d M63\n", A::OddLine}, {"N%d M30\n", A::OddLine}}},
    {71, {{"M02\n"}, {"%%\n"}}},
    {72, {{"N%d G08 (LOOK AHEAD DEACTIVATE)\n", A::OddLinePlus}, {"N%d Q990011\n", A::OddLinePlus},
          {"N%d M30 (END OF PROGRAM)\n", A::OddLinePlus}}},
    {73, {{"(CALL 9010)\n"}, {"M30\n"}}},
    {74, {{"M163\n"}, {"/9M99\n"}, {"M90\n"}, {"M02\n"}}},
    {75, {{"M30\n"}}},
    {76, {{"N%d Q990039\n", A::OddLine, W::AnyContour}, {"N%d M11\n", A::OddLine}, {"N%d G08\n", A::OddLine},
          {"N%d G990037\n", A::OddLine}, {"N%d M30\n", A::OddLine}}},
};

// Guards footerText's index arithmetic: with more or fewer than 76 rows, dialect numbers would map
// to the wrong footer, or the highest numbers would fall outside the array.
static_assert(std::size(kFooters) == 76, "one footer row per dialect");
// Checked over the whole table at compile time; any nonzero result stops the build, so a misplaced
// row or a format that does not match its argument kind never reaches the writer.
static_assert(firstMalformedDialect(kFooters) == 0, "a footer row is out of order or a format does not fit its kind");

} // namespace

// Returns a pointer into the static table, so the row stays valid for the life of the program and
// the caller must not free it.
const DialectText<kFooterSteps> *footerText(int dialect)
{
    // The upper bound comes from the table's size, so it stays tied to the rows actually present;
    // 0, negative numbers and 77 all give null.
    if (dialect < 1 || dialect > static_cast<int>(std::size(kFooters)))
        return nullptr;
    // Row k sits at index k - 1 because the rows run from 1 to 76 in order; for example, dialect 1
    // gives kFooters[0] and dialect 76 gives kFooters[75].
    return &kFooters[dialect - 1];
}

} // namespace kerfgen
