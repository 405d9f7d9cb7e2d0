/*
 * Prints the header and footer lines of a dialect. printSteps walks a step list up to its first
 * null format and skips steps whose When condition fails, testing the plugin's ignoreCompensation
 * flag or the writer's contourNumber. Each remaining step goes to the printer that kArgKinds lists
 * for its Arg. The printers shown here hand the format a value worked out from the plugin's
 * m_lineCount at that moment, the sheet size from StepValues, or fixed control character codes.
 */
#include "TextStep.h"

#include "KerfGen.h"
#include "ProgramWriter.h"

namespace kerfgen {

namespace {

// The count is read when the step prints, so each step sees every line emitted before it,
// including earlier steps of the same list.
int lineNumber(const ProgramWriter &writer)
{
    return writer.plugin->m_lineCount;
}

bool holds(When when, const ProgramWriter &writer)
{
    switch (when) {
    case When::Always:
        return true;
    case When::Compensating:
        return !writer.plugin->ignoreCompensation;
    case When::IgnoringCompensation:
        return writer.plugin->ignoreCompensation;
    case When::TenContours:
        return writer.contourNumber >= 10;
    case When::AnyContour:
        return writer.contourNumber >= 1;
    }
    // Reached only for a value outside the listed enumerators; such a step is then left out.
    return false;
}

constexpr int kEsc = 27;
constexpr int kEtx = 3;

} // namespace

void printSteps(ProgramWriter &writer, const TextStep *steps, std::size_t count, const StepValues &values)
{
    // The loop stops at count or at the first null format, whichever comes first; unused trailing
    // entries of a DialectText keep the default null format and end the list.
    for (std::size_t i = 0; i < count && steps[i].format; ++i)
        if (holds(steps[i].when, writer))
            argKind(steps[i].arg).print(writer, steps[i].format, values);
}

// The formats below come from the dialect tables, whose conversions are
// checked against each kind at compile time (firstMalformedDialect).

void printPlain(ProgramWriter &writer, const char *format, const StepValues &)
{
    writer.emit(format);
}

void printLiteral(ProgramWriter &writer, const char *text, const StepValues &)
{
    writer.emit("%s", text);
}

void printName(ProgramWriter &writer, const char *format, const StepValues &values)
{
    writer.emit(format, values.programName.constData());
}

void printNameLine(ProgramWriter &writer, const char *format, const StepValues &values)
{
    // The name is user text: printed as an argument, its line end counted here.
    if (writer.emit(format, values.programName.constData()))
        writer.plugin->m_lineCount += values.programName.count('\n');
}

void printLine(ProgramWriter &writer, const char *format, const StepValues &)
{
    writer.emit(format, lineNumber(writer));
}

void printLineTimes5(ProgramWriter &writer, const char *format, const StepValues &)
{
    // With m_lineCount at 12 this prints 60.
    writer.emit(format, lineNumber(writer) * 5);
}

void printLineTimes10(ProgramWriter &writer, const char *format, const StepValues &)
{
    writer.emit(format, lineNumber(writer) * 10);
}

void printOddLine(ProgramWriter &writer, const char *format, const StepValues &)
{
    // With m_lineCount at 4 this prints 7, and printOddLinePlus prints 9.
    writer.emit(format, lineNumber(writer) * 2 - 1);
}

void printOddLinePlus(ProgramWriter &writer, const char *format, const StepValues &)
{
    writer.emit(format, lineNumber(writer) * 2 + 1);
}

void printSheetSize(ProgramWriter &writer, const char *format, const StepValues &values)
{
    writer.emit(format, values.width, values.height);
}

void printLineAndSheetSize(ProgramWriter &writer, const char *format, const StepValues &values)
{
    writer.emit(format, lineNumber(writer), values.width, values.height);
}

void printEsc(ProgramWriter &writer, const char *format, const StepValues &)
{
    // The code goes in as an int for a "%c" conversion, the one the table check requires for Esc.
    writer.emit(format, kEsc);
}

void printEtx(ProgramWriter &writer, const char *format, const StepValues &)
{
    writer.emit(format, kEtx);
}

void printTwoEsc(ProgramWriter &writer, const char *format, const StepValues &)
{
    writer.emit(format, kEsc, kEsc);
}

} // namespace kerfgen
