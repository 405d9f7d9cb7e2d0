/*
 * Formats the header lines whose values take some working out. Each public function takes a format
 * string and the step's values, draws numbers from the writer's plug-in settings, the clock or
 * those step values, and passes them to the writer's emit. Two of them emit nothing and change
 * writer state instead (the line counter, the current y), so their place among a header's lines
 * affects every later line. The helpers clamp doubles to int, print fixed decimals, derive odd
 * line numbers and pick a row of the dialect 73 thickness table.
 */
#include "TextStep.h"

#include "KerfGen.h"
#include "ProgramWriter.h"

#include <QDate>
#include <QDateTime>

#include <climits>
#include <cmath>
#include <limits>

namespace kerfgen {

// The header lines that need more than a line number or the sheet size.

namespace {

// Settings are free numbers from the host: a value beyond int must not make
// the conversion undefined.
int truncated(double value)
{
    // NaN compares false with every bound, so it has to be caught here or it would reach the cast.
    if (std::isnan(value))
        return 0;
    // Example: 1e12 gives INT_MAX and -1e12 gives INT_MIN; values in range are cast, which
    // truncates toward zero, so -3.7 gives -3.
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// Always exactly the given number of digits after the point and never exponent notation: 1500 with
// 2 decimals gives "1500.00".
QByteArray fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals).toUtf8();
}

int oddLine(const ProgramWriter &writer)
{
    // Maps the line counter n to 2n - 1, so 3 gives 5; it reads the counter and leaves it
    // unchanged.
    return writer.plugin->m_lineCount * 2 - 1;
}

// Dialect 73 sets feed (F), P111 and PLCR1 (R) by plate thickness: the first
// row whose bound lies above the thickness applies.
struct Thickness73 {
    double below;
    int f;
    int p;
    int r;
};

const Thickness73 kThickness73[] = {
    {1.0, 4000, 700, 100},
    {2.0, 3500, 800, 200},
    {3.0, 3000, 800, 500},
    {4.0, 2800, 900, 700},
    {5.0, 2200, 1000, 1500},
    {6.0, 1800, 1000, 2000},
    {8.0, 1200, 1200, 4000},
    {std::numeric_limits<double>::infinity(), 800, 1300, 5000},
};

// The bounds are strict: 2.0 mm picks the 3.0 row (F 3000, P 800, R 500), and 8.0 mm or more takes
// the infinity row (F 800, P 1300, R 5000).
const Thickness73 &thickness73(double t)
{
    for (const Thickness73 &row : kThickness73)
        if (t < row.below)
            return row;
    // Reached only when no comparison holds, such as for NaN, because the last bound is infinity;
    // such a value gets the last row.
    return std::end(kThickness73)[-1];
}

constexpr double kInchesPerMillimetre = 0.0393701;

} // namespace

void printSheetSizeText(ProgramWriter &writer, const char *format, const StepValues &)
{
    writer.emit(format, fixed(writer.plugin->sheetWidth, 2).constData(),
                fixed(writer.plugin->sheetHeight, 2).constData());
}

void printFeedFromSpeedCut(ProgramWriter &writer, const char *format, const StepValues &)
{
    // Example: a cut speed of 2.5 gives feed 2500; a zero, negative or NaN speed gives 0 or less,
    // so no line is written at all.
    const int feed = truncated(writer.plugin->speedCut * 1000.0);
    if (feed > 0)
        writer.emit(format, feed);
}

void restartAt1001(ProgramWriter &writer, const char *, const StepValues &)
{
    // Emits nothing and ignores its format; every later numbered line counts on from 1001.
    writer.plugin->m_lineCount = 1001;
}

void printWholeThickness(ProgramWriter &writer, const char *format, const StepValues &)
{
    writer.emit(format, truncated(writer.plugin->thickness));
}

void printDayMonthYear(ProgramWriter &writer, const char *format, const StepValues &)
{
    const QDate today = QDate::currentDate();
    // The day and month are not zero-padded, so single-digit values stay one digit.
    const QString text = QStringLiteral("%1 %2 %3").arg(today.day()).arg(today.month()).arg(today.year());
    writer.emit(format, text.toUtf8().constData());
}

void printThickness73F(ProgramWriter &writer, const char *format, const StepValues &)
{
    writer.emit(format, thickness73(writer.plugin->thickness).f);
}

void printThickness73P(ProgramWriter &writer, const char *format, const StepValues &)
{
    writer.emit(format, thickness73(writer.plugin->thickness).p);
}

void printThickness73R(ProgramWriter &writer, const char *format, const StepValues &)
{
    writer.emit(format, thickness73(writer.plugin->thickness).r);
}

void printSheetTenths(ProgramWriter &writer, const char *format, const StepValues &values)
{
    // Tenths as whole numbers: a width of 1500.0 becomes 15000.
    writer.emit(format, truncated(values.width * 10.0), truncated(values.height * 10.0));
}

void printThicknessAndXcss(ProgramWriter &writer, const char *format, const StepValues &)
{
    const KerfGen &plugin = *writer.plugin;
    writer.emit(format, plugin.thickness, plugin.xcssParams[0], plugin.xcssParams[1], plugin.xcssParams[2],
                plugin.xcssParams[3]);
}

void printThicknessInches(ProgramWriter &writer, const char *format, const StepValues &)
{
    // Example: 10 mm gives 0.393701, which is printed as 0.394.
    writer.emit(format, fixed(writer.plugin->thickness * kInchesPerMillimetre, 3).constData());
}

void printElectricity(ProgramWriter &writer, const char *format, const StepValues &)
{
    const QVariant current =
        writer.thicknessParameter(QStringLiteral("electricity"), writer.plugin->thickness, false);
    // If the result is invalid or not numeric, toInt turns it into 0, and that 0 is printed.
    writer.emit(format, current.toInt());
}

void startAtTopEdge(ProgramWriter &writer, const char *, const StepValues &values)
{
    // Emits nothing; it moves the writer's current point up by the sheet height, so later
    // coordinates are measured from the top edge.
    writer.current.y += values.height;
}

void printOddLineAndPartCount(ProgramWriter &writer, const char *format, const StepValues &)
{
    writer.emit(format, oddLine(writer), writer.plugin->partNumber);
}

void printOddLineAndDateTime(ProgramWriter &writer, const char *format, const StepValues &)
{
    // The current time is printed, so two runs on the same sheet differ in this line.
    const QByteArray now = QDateTime::currentDateTime().toString(Qt::TextDate).toUtf8();
    writer.emit(format, oddLine(writer), now.constData());
}

void printOddLineSheetAndThickness(ProgramWriter &writer, const char *format, const StepValues &)
{
    const KerfGen &plugin = *writer.plugin;
    writer.emit(format, oddLine(writer), fixed(plugin.sheetWidth, 1).constData(),
                fixed(plugin.sheetHeight, 1).constData(), fixed(plugin.thickness, 1).constData());
}

void printOddLineAndSheetSize(ProgramWriter &writer, const char *format, const StepValues &)
{
    writer.emit(format, oddLine(writer), fixed(writer.plugin->sheetWidth, 1).constData(),
                fixed(writer.plugin->sheetHeight, 1).constData());
}

} // namespace kerfgen
