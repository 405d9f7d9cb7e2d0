/*
 * Holds every dialect's header text as a compile-time table. Each row pairs a dialect number with
 * up to kHeaderSteps steps, and each step is a format plus an Arg kind that says what values the
 * format receives: none, a line number, the name, the sheet size, or one of the computed values.
 * headerText maps a dialect number to its row, and a row written as {} has no steps. Two
 * static_asserts stop the build when the table's length, its order or the fit of a format to its
 * kind is wrong, so any edit that compiles keeps index lookups correct.
 */
#include "HeaderTable.h"

namespace kerfgen {

namespace {

using A = Arg;

// Prints the NameLine value on its own; the format adds no line end.
constexpr TextStep kNameLine{"%s", A::NameLine};
// Under printf rules "%%" yields a single percent sign, so this step writes '%' followed by the
// name, again with no line end from the format.
constexpr TextStep kPercentName{"%%%s", A::Name};

// One row per dialect, in number order: the header's formats with what each
// one is given (see Arg).
constexpr DialectText<kHeaderSteps> kHeaders[] = {
    { 1, {{"G92 X0 Y0\n"}, {"G21\nG91\n"}}},
    { 2, {}},
    { 3, {}},
    { 4, {kPercentName, {"N%d G91\n", A::Line}, {"N%d F500\n", A::Line}}},
    { 5, {kPercentName, {"N%dG92X0Y0\n", A::Line}, {"N%dG91\n", A::Line}, {"N%dF3000\n", A::Line}}},
    { 6, {kPercentName, {"N%dG92X0Y0\n", A::Line}, {"N%dG91\n", A::Line}, {"N%dF3000\n", A::Line}}},
    { 7, {kNameLine, {"G92 X0 Y0;\n"}, {"G91;\nF500;\n"}}},
    { 8, {kNameLine, {"G92 X0 Y0;\n"}, {"G91;\nF500;\n"}}},
    { 9, {{"G92 X0 Y0\n"}, {"G21\nG90\nF500\n"}}},
    {10, {{"%%\n"}, {"G71\nG91\n"}}},
    {11, {{"%%\n"}, {"G71\nG91\n"}}},
    {12, {{"%%\n"}, {"G21\nG91\n"}}},
    {13, {{"%%\n"}, kNameLine, {"G71\n"}, {"G90\n"}, {"Q=P001\n"}, {"G10\n"}, {"M10\n"},
          {"*P042=%s;P043=%s\n", A::SheetSizeText}, {"G160X1Y1Z1\n"}, {"G165F8\n"}, {"G92X0Y0\n"}, {"G09\n"}}},
    {14, {{"%%\n"}, kNameLine, {"G91\n"}}},
    {15, {{"G92X0Y0\n"}, {"G21\nG91\n"}}},
    {16, {{"G92X0Y0\n"}, {"G21\nG91\n"}}},
    {17, {{"G21\nG91\n"}}},
    {18, {}},
    {19, {{"G21\n"}, {"G91\n"}}},
    {20, {}},
    {21, {{"G21\nG91\n"}}},
    {22, {{"N%d G92 X0 Y0\n", A::Line}, {"N%d F800\n", A::Line}}},
    {23, {{"N%d G92 X0 Y0\n", A::Line}, {"N%d F800\n", A::Line}}},
    {24, {{"N%d G92 X0 Y0\n", A::Line}}},
    {25, {{"G21\n"}, {"G91\n"}}},
    {26, {{"G21\n"}, {"G91\n"}}},
    {27, {{"G92 X0 Y0\n"}, {"G21\n"}, {"G91\n"}}},
    {28, {}},
    {29, {}},
    {30, {kPercentName, {"N%dG91\n", A::Line}, {"N%dF500\n", A::Line}}},
    {31, {{"%%\n"}, {"N%dG91\n", A::Line}, {"N%dF500\n", A::Line}}},
    {32, {{"%%\nG71\n"}, {"G91\n"}}},
    {33, {}},
    {34, {{"%%\n"}, {"G71\n"}, {"G91\n"}}},
    {35, {{"%%\n"}, {"G71\n"}}},
    {36, {{"G92 X0 Y0\n"}, {"F%d\n", A::FeedFromSpeedCut}, {"G21\n"}, {"G91\n"}}},
    {37, {{"G92X0Y0\n"}, {"G91\n"}}},
    {38, {{"M36\nD02\n"}}},
    {39, {{"G92X0Y0\n"}}},
    {40, {{"G92X0Y0\n"}, {"G21\n"}, {"G91\n"}}},
    {41, {}},
    {42, {}},
    {43, {kPercentName, {"G92X0Y0\nG71\nG91\n"}}},
    {44, {{"%%\n"}, {"N%dF500\n", A::Line}}},
    {45, {{"N%d G92 X0 Y0\n", A::Line}}},
    {46, {{"G92X0Y0\n"}, {"G91\nM70\n"}}},
    {47, {kPercentName, {"N%dG91\n", A::Line}, {"N%dF500\n", A::Line}}},
    {48, {kPercentName, {"N%d G71\n", A::Line}, {"N%d G91\n", A::Line}}},
    {49, {kPercentName, {"N0 G92X0Y0\n"}, {"N%d G91 F427\n", A::LineTimes10}, {"N%d G40\n", A::LineTimes10}}},
    {50, {kPercentName, {"N%d G92 X0 Y0\n", A::Line}, {"N%d G91\n", A::Line}}},
    {51, {{"G92X0Y0\n"}, {"G21\nG91\n"}}},
    {52, {{"G92X0Y0\n"}, {"G21\nG91\nF500\n"}}},
    {53, {kPercentName, {"N%04dG92X0Y0\n", A::Line}, {"N%04dG91\n", A::Line}}},
    {54, {kPercentName, {"N%04dG92X0Y0\n", A::Line}, {"N%04dG91\n", A::Line}}},
    {55, {{"%%\n"}, {"G71\nG91\n"}}},
    {56, {}},
    {57, {}},
    {58, {}},
    {59, {{"N%04d G91\n", A::Line}, {"N%04d G71\n", A::Line}, {"N%04d G50 X0 Y0\n", A::Line}}},
    {60, {}},
    {61, {kPercentName, {"N%d G71\n", A::Line}, {"N%d G91\n", A::Line}}},
    {62, {kPercentName, {"N%d G71\n", A::Line}, {"N%d G91\n", A::Line}}},
    {63, {{"%%\n"}, kNameLine, {"G91\n"}, {"G65P9303A12.0B0C3D3E4\n"}, {"G65P9013A120000B27000\n"},
          {"M54\nM31\nM27\n"}, {"G92X0Y0C0.A0\nM7000\nF3266\n"}}},
    {64, {}},
    // The last line has no line end: every later dialect 65 line begins with one.
    {65, {{"%%\n"}, {"(<NcpProgram Version=\"1.0\" Units=\"Metric\">)\n(<Plan>)\n"},
          {"N1G29X%.0fY%.0fP1H1A0\n", A::SheetSize}, {"N2G52X0Y0L1O0\n"}, {"N3G99\n"},
          {"(</Plan>)\n(<Part>)\n"}, {"", A::RestartAt1001}, {"N%dG28X%.0fY%.0fL1P1", A::LineAndSheetSize}}},
    {66, {{"%%\n"}, kNameLine, {"M100[SPCC,4.5]\n#501=106\n#502=102\nM66\nG90\nG92X0.Y0.\n"}, {"G52X6.Y6.\n"},
          {"M98H10\n"}, {"G52X0Y0\nG01G40\n"}, {"M30\nN10\n"}}},
    {67, {kPercentName, {"N%04dG91\n", A::Line}, {"N%04dG92X0Y0\n", A::Line}, {"N%04dF230\n", A::Line}}},
    {68, {{"MATERIAL=\"MILD STEEL\"\n"}, {"THICKNESS=10.0\n"},
          {"CLASS=\"Standard\"\nQUALITY=\"Standard\"\nSTARTCNC\nMETRIC\nG90\n"},
          {"FAST=0\nOIL=0\n;PREPIRECE=0\n;STARTSPEED=100\nSHUTTEROPEN\nGOTOF \"N\"<<R71\n"}}},
    {69, {{"(PLAN FILE=%s)\n", A::Name}, {"(MACHINE=FF800-120A)\n(THICKNESS=8)\n"},
          {"(PP_NAME=PP_DIN_DRILL)\n(PP_VERSION=02.09.08;14:00)\n"},
          {"(PP_INI_NAME=PP_GCPlasmaDrillDin.ini)\n(PP_INI_VERSION=18NOV2008)\nG71\nG90\nM190\n"},
          {"#CS ON [V.A.ABS.X, V.A.ABS.Y, 0, 0, 0, V.E.ROTATION]\n(PlanHeaderCommand)\nM00\nM64\nT21\nM65\nV.G.WZ_AKT.R=2\n"}}},
    // Literal lines do not advance the line counter.
    {70, {{"%%\n"},
          {"N5 (*MODEL HANS_G8020-C1)\n", A::Literal}, {"N7 (*DFT)\n", A::Literal}, {"N9 (PARTS: 1)\n", A::Literal},
          {"N11 (PART SIZE: 6000 X 1500)\n", A::Literal},
          {"N15 (*SHEET %.1f %.1f 6.0 0 1 0.0 0.0)\n", A::SheetSize},
          {"N17 (START= BOTTOM-LEFT)\n", A::Literal}, {"N19 (*T100 B 0.2)\n", A::Literal}, {"N21 (Steel)\n", A::Literal},
          {"N23 G71\n", A::Literal}, {"N25 G90\n", A::Literal}, {"N27 G10\n", A::Literal},
          {"*N26 P084=%.1f,P085=%.1f\n", A::SheetSize},
          {"N29 Q999997\n", A::Literal}, {"N31 Q999998\n", A::Literal}, {"N33 M10\n", A::Literal},
          {"N35 G4F1000\n", A::Literal}, {"N37 G160X1Y1Z1\n", A::Literal}, {"N39 G165F22\n", A::Literal},
          {"N41 G92X0Y0\n", A::Literal}, {"N43 G09\n", A::Literal}, {"N45 G51R=P082 (PARAMETERS)\n", A::Literal},
          {"*N44 IF P187=1 GO P001\n", A::Literal}, {"N47 (*****Part info*****)\n", A::Literal}}},
    {71, {{"%%\n"}, kNameLine, {"G91\n"}, {"G92X0Y0\n"}, {"M140P14T200Q'MS %dmm PS F1 E1'\n", A::WholeThickness}}},
    {72, {{"%%\n"}, {"%s", A::Name},
          {"N5 (*MODEL VICCAM_VL1530)\n"}, {"N7 (*DFT)\n"}, {"N9 (PARTS:1)\n"},
          {"N11 (PART SIZE: %.0f X %.0f)\n", A::SheetSize}, {"N13 (DATE %s)\n", A::DayMonthYear},
          {"N15 (*SHEET 220.0 220.0 1.0 0 1 0.0 0.0)\n"}, {"N17 (START= BOTTOM-LEFT)\n"}, {"N19 (*T100  B 0  )\n"},
          {"N21 (Steel)\n"}, {"N23 G71\n"}, {"N25 G90\n"}, {"N27 Q990010\n"}, {"N29 G10 (RELEASE)\n"},
          {"N31 G92X0Y0\n"}, {"N33 G09 (LOOK AHEAD ACTIVATE)\n"}, {"N35 Q=P40\n"}}},
    {73, {{"G92X0.Y0.\n"}, {"G91\n"}, {"F%d\n", A::Thickness73F}, {"(P111=%d)\n", A::Thickness73P},
          {"(PLCR1=%d)\n", A::Thickness73R}}},
    {74, {{"O3000\n"}, {"G91\n"}, {"G92X0Y0U0\n"}, {"G65P9013A%dB%d\n", A::SheetTenths}, {"/8M99\n"}, {"M94\n"},
          {"G65P9303A%.1fB%dC%dD%dE%d\n", A::ThicknessAndXcss}}},
    {75, {{"%%\n"}, {"G91\n"}, {"G71\n"}, {"(>50<PS,1,1,0,0)\n"}, {"(>50<PS,3,1,1,%s)\n", A::ThicknessInches},
          {"(>50<PS,3,1,0,%d)\n", A::Electricity}, {"(>50<PS,13,1,0,0)\n"}, {"(>50<TH,5,1,0,0)\n"},
          {"", A::StartAtTopEdge}}},
    {76, {{"%%\n"}, kNameLine,
          {"N%d (*MODEL HANS_G3015-C1)\n", A::OddLine}, {"N%d (%d PARTS)\n", A::OddLineAndPartCount},
          {"N%d (%s)\n", A::OddLineAndDateTime},
          {"N%d (*SHEET %s %s %s 0 1 0.0 0.0 )\n", A::OddLineSheetAndThickness},
          {"N%d (START= BOTTOM-LEFT)\n", A::OddLine}, {"N%d (*T100  B 0.2  )\n", A::OddLine}, {"N%d (Steel)\n", A::OddLine},
          {"N%d G71\n", A::OddLine}, {"N%d G90\n", A::OddLine}, {"N%d G10\n", A::OddLine},
          {"*N%d P084=%s,P085=%s\n", A::OddLineAndSheetSize},
          {"N%d Q999997\n", A::OddLine}, {"N%d Q999998\n", A::OddLine}, {"N%d M10\n", A::OddLine},
          {"N%d G4F1000\n", A::OddLine}, {"N%d G160X1Y1Z1\n", A::OddLine}, {"N%d G165F18\n", A::OddLine},
          {"N%d G92X0Y0\n", A::OddLine}, {"N%d G09\n", A::OddLine}, {"N%d G51R=P082  (PARAMETERS)\n", A::OddLine},
          {"*N%d IF P187=1 GO P001\n", A::OddLine}}},
};

// Counts every row. A new dialect needs its own row, a higher count in this check and a matching
// range in headerText's documentation; if its header has more than 24 steps, kHeaderSteps must
// grow too (dialect 70 has the most steps, 24).
static_assert(std::size(kHeaders) == 76, "one header row per dialect");
// The check must yield 0; its message names what it rejects: a row out of number order, or a
// format whose conversions do not fit the values its kind supplies, such as a %s given a number.
static_assert(firstMalformedDialect(kHeaders) == 0, "a header row is out of order or a format does not fit its kind");

} // namespace

// Returns a pointer into the static table, which stays valid for the whole run; callers must
// handle the null result for an unknown dialect.
const DialectText<kHeaderSteps> *headerText(int dialect)
{
    // The size is cast to int so that both tests compare signed values; for example, 0, -1 and 77
    // all give null.
    if (dialect < 1 || dialect > static_cast<int>(std::size(kHeaders)))
        return nullptr;
    // Rows are stored in number order starting at 1, and the order check enforces this, so dialect
    // 13 is kHeaders[12].
    return &kHeaders[dialect - 1];
}

} // namespace kerfgen
