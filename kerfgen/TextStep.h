#pragma once

#include <QByteArray>

#include <cstddef>
#include <iterator>

namespace kerfgen {

class ProgramWriter;

// What a header or footer line hands its format besides the format itself.
// n is lineCount when the line is printed, W and H the sheet size.
enum class Arg {
    None,                     // the format alone
    Literal,                  // fixed text printed through "%s": its line ends are not counted
    Name,                     // programName as the "%s" argument: its line end is not counted
    NameLine,                 // programName as a line of its own: its line end is counted
    Line,                     // n
    LineTimes5,               // n x 5
    LineTimes10,              // n x 10
    OddLine,                  // n x 2 - 1
    OddLinePlus,              // n x 2 + 1
    SheetSize,                // W, H
    LineAndSheetSize,         // n, W, H
    Esc,                      // the character 27
    Etx,                      // the character 3
    TwoEsc,                   // the character 27, twice
    SheetSizeText,            // sheetWidth, sheetHeight as text with 2 decimals
    FeedFromSpeedCut,         // speedCut x 1000; the line is left out unless positive
    RestartAt1001,            // prints nothing: lineCount becomes 1001
    WholeThickness,           // thickness, truncated
    DayMonthYear,             // today as "day month year"
    Thickness73F,             // F of the dialect 73 thickness table
    Thickness73P,             // P of the dialect 73 thickness table
    Thickness73R,             // R of the dialect 73 thickness table
    SheetTenths,              // W x 10, H x 10, truncated
    ThicknessAndXcss,         // thickness, then the four xcss codes
    ThicknessInches,          // thickness in inches as text with 3 decimals
    Electricity,              // configured current for the thickness
    StartAtTopEdge,           // prints nothing: the tool starts at the sheet's top edge
    OddLineAndPartCount,      // n x 2 - 1, partNumber
    OddLineAndDateTime,       // n x 2 - 1, now in Qt's text date form
    OddLineSheetAndThickness, // n x 2 - 1, sheetWidth, sheetHeight, thickness, 1 decimal
    OddLineAndSheetSize,      // n x 2 - 1, sheetWidth, sheetHeight, 1 decimal
};

// Lines that only some programs get.
enum class When {
    Always,
    Compensating,         // ignoreCompensation clear
    IgnoringCompensation, // ignoreCompensation set
    TenContours,          // contourNumber 10 or more
    AnyContour,           // contourNumber 1 or more
};

struct TextStep {
    const char *format = nullptr; // null ends a dialect's list
    Arg arg = Arg::None;
    When when = When::Always;
};

// The lines of one dialect, in printing order.
template <std::size_t N>
struct DialectText {
    int dialect;
    TextStep steps[N];
};

// Values worked out once per program before its lines are printed.
struct StepValues {
    QByteArray programName;
    double width = 0.0;
    double height = 0.0;
};

using StepPrinter = void (*)(ProgramWriter &writer, const char *format, const StepValues &values);

void printPlain(ProgramWriter &, const char *, const StepValues &);
void printLiteral(ProgramWriter &, const char *, const StepValues &);
void printName(ProgramWriter &, const char *, const StepValues &);
void printNameLine(ProgramWriter &, const char *, const StepValues &);
void printLine(ProgramWriter &, const char *, const StepValues &);
void printLineTimes5(ProgramWriter &, const char *, const StepValues &);
void printLineTimes10(ProgramWriter &, const char *, const StepValues &);
void printOddLine(ProgramWriter &, const char *, const StepValues &);
void printOddLinePlus(ProgramWriter &, const char *, const StepValues &);
void printSheetSize(ProgramWriter &, const char *, const StepValues &);
void printLineAndSheetSize(ProgramWriter &, const char *, const StepValues &);
void printEsc(ProgramWriter &, const char *, const StepValues &);
void printEtx(ProgramWriter &, const char *, const StepValues &);
void printTwoEsc(ProgramWriter &, const char *, const StepValues &);
void printSheetSizeText(ProgramWriter &, const char *, const StepValues &);
void printFeedFromSpeedCut(ProgramWriter &, const char *, const StepValues &);
void restartAt1001(ProgramWriter &, const char *, const StepValues &);
void printWholeThickness(ProgramWriter &, const char *, const StepValues &);
void printDayMonthYear(ProgramWriter &, const char *, const StepValues &);
void printThickness73F(ProgramWriter &, const char *, const StepValues &);
void printThickness73P(ProgramWriter &, const char *, const StepValues &);
void printThickness73R(ProgramWriter &, const char *, const StepValues &);
void printSheetTenths(ProgramWriter &, const char *, const StepValues &);
void printThicknessAndXcss(ProgramWriter &, const char *, const StepValues &);
void printThicknessInches(ProgramWriter &, const char *, const StepValues &);
void printElectricity(ProgramWriter &, const char *, const StepValues &);
void startAtTopEdge(ProgramWriter &, const char *, const StepValues &);
void printOddLineAndPartCount(ProgramWriter &, const char *, const StepValues &);
void printOddLineAndDateTime(ProgramWriter &, const char *, const StepValues &);
void printOddLineSheetAndThickness(ProgramWriter &, const char *, const StepValues &);
void printOddLineAndSheetSize(ProgramWriter &, const char *, const StepValues &);

// Per kind: the conversions its format must hold, in order (d int, f double,
// s text, c character; null: no "%" at all), and the function that prints it.
struct ArgKind {
    Arg arg;
    const char *conversions;
    StepPrinter print;
};

inline constexpr ArgKind kArgKinds[] = {
    {Arg::None, "", printPlain},
    {Arg::Literal, nullptr, printLiteral},
    {Arg::Name, "s", printName},
    {Arg::NameLine, "s", printNameLine},
    {Arg::Line, "d", printLine},
    {Arg::LineTimes5, "d", printLineTimes5},
    {Arg::LineTimes10, "d", printLineTimes10},
    {Arg::OddLine, "d", printOddLine},
    {Arg::OddLinePlus, "d", printOddLinePlus},
    {Arg::SheetSize, "ff", printSheetSize},
    {Arg::LineAndSheetSize, "dff", printLineAndSheetSize},
    {Arg::Esc, "c", printEsc},
    {Arg::Etx, "c", printEtx},
    {Arg::TwoEsc, "cc", printTwoEsc},
    {Arg::SheetSizeText, "ss", printSheetSizeText},
    {Arg::FeedFromSpeedCut, "d", printFeedFromSpeedCut},
    {Arg::RestartAt1001, "", restartAt1001},
    {Arg::WholeThickness, "d", printWholeThickness},
    {Arg::DayMonthYear, "s", printDayMonthYear},
    {Arg::Thickness73F, "d", printThickness73F},
    {Arg::Thickness73P, "d", printThickness73P},
    {Arg::Thickness73R, "d", printThickness73R},
    {Arg::SheetTenths, "dd", printSheetTenths},
    {Arg::ThicknessAndXcss, "fdddd", printThicknessAndXcss},
    {Arg::ThicknessInches, "s", printThicknessInches},
    {Arg::Electricity, "d", printElectricity},
    {Arg::StartAtTopEdge, "", startAtTopEdge},
    {Arg::OddLineAndPartCount, "dd", printOddLineAndPartCount},
    {Arg::OddLineAndDateTime, "ds", printOddLineAndDateTime},
    {Arg::OddLineSheetAndThickness, "dsss", printOddLineSheetAndThickness},
    {Arg::OddLineAndSheetSize, "dss", printOddLineAndSheetSize},
};

constexpr const ArgKind &argKind(Arg arg)
{
    return kArgKinds[static_cast<std::size_t>(arg)];
}

constexpr bool argKindsInOrder()
{
    for (std::size_t i = 0; i < std::size(kArgKinds); ++i)
        if (static_cast<std::size_t>(kArgKinds[i].arg) != i)
            return false;
    return true;
}
static_assert(argKindsInOrder(), "kArgKinds must list every Arg in declaration order");

// Whether a printf format holds exactly the given conversions, in order.
constexpr bool formatTakes(const char *format, const char *conversions)
{
    if (!conversions) {
        for (const char *p = format; *p; ++p)
            if (*p == '%')
                return false;
        return true;
    }
    for (const char *p = format; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0')
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.')
            for (++p; *p >= '0' && *p <= '9'; ++p) {
            }
        if (*p == '\0' || *conversions != *p)
            return false;
        ++conversions;
    }
    return *conversions == '\0';
}

// The first dialect whose row is out of number order or has a format that
// does not fit its kind; 0 when every row is sound.
template <std::size_t N, std::size_t R>
constexpr int firstMalformedDialect(const DialectText<N> (&rows)[R])
{
    for (std::size_t i = 0; i < R; ++i) {
        if (rows[i].dialect != static_cast<int>(i) + 1)
            return static_cast<int>(i) + 1;
        for (const TextStep &step : rows[i].steps)
            if (step.format && !formatTakes(step.format, argKind(step.arg).conversions))
                return rows[i].dialect;
    }
    return 0;
}

// Prints the steps in order up to the first without a format, leaving out
// those whose condition does not hold.
void printSteps(ProgramWriter &writer, const TextStep *steps, std::size_t count, const StepValues &values);

template <std::size_t N>
void printDialectText(ProgramWriter &writer, const DialectText<N> *text, const StepValues &values)
{
    if (text)
        printSteps(writer, text->steps, N, values);
}

} // namespace kerfgen
