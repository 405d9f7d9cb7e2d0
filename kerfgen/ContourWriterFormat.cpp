#include "ContourWriterFormat.h"

#include "KerfGen.h"
#include "NumberFormat.h"
#include "Shx_Entity.h"

#include <algorithm>

namespace kerfgen {

namespace {

const char *completion(Completion completion, bool centre)
{
    switch (completion) {
    case Completion::None: return nullptr;
    case Completion::Point: return ".";
    case Completion::TwoZeros: return ".00";
    case Completion::PointZeroOnIJ: return centre ? ".0" : nullptr;
    }
    // Reached only for a value outside the enumerators; it is treated as no suffix.
    return nullptr;
}

// Room for one printed format: checked formats are shorter than 200
// characters, and what they take adds at most 12 characters per whole number
// and kMaxFastText + 3 per coordinate.
constexpr int kLineRoom = 512;

// printf's "%d" and "%0<width>d".
char *printWhole(char *p, int value, int width)
{
    char digits[12];
    int count = 0;
    // Forms the magnitude in unsigned arithmetic, because negating the most negative int would
    // overflow.
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *p++ = '-';
    // The width counts the minus sign, as printf does. For example, -7 at width 4 gives count 1
    // and pad 4 - 1 - 1 = 2, so the output is "-007".
    for (int pad = width - count - (value < 0 ? 1 : 0); pad > 0; --pad)
        *p++ = '0';
    // The digits were stored least significant first, so they are copied out in reverse.
    while (count > 0)
        *p++ = digits[--count];
    return p;
}

// Hands the text gathered so far to the program.
void flush(ProgramWriter &writer, char *line, char *&p, int lines)
{
    // Intermediate flushes pass 0 lines, so the line counter grows only once per format, on the
    // final flush.
    writer.write(line, std::size_t(p - line), lines);
    p = line;
}

} // namespace

void printLine(ProgramWriter &writer, const LineFormat &format, const int *numbers, const MoveNumbers *t)
{
    // A null format, or a writer without a file, prints nothing and leaves the counters alone.
    if (!format.text || !writer.file)
        return;
    const common::PrintedNumber *coordinates[4] = {nullptr, nullptr, nullptr, nullptr};
    if (t) {
        coordinates[0] = &t->x;
        coordinates[1] = &t->y;
        if (t->arc) {
            coordinates[2] = &t->i;
            coordinates[3] = &t->j;
        }
    }
    char line[kLineRoom];
    char *p = line;
    int nextNumber = 0;
    int nextCoordinate = 0;
    for (const char *f = format.text; *f; ++f) {
        // Long texts that no table holds go out in pieces.
        if (p - line > kLineRoom - 64)
            flush(writer, line, p, 0);
        if (*f != '%') {
            *p++ = *f;
            continue;
        }
        if (f[1] == '%') {
            *p++ = '%';
            ++f;
            continue;
        }
        int width = 0;
        while (f[1] >= '0' && f[1] <= '9')
            width = std::min(width * 10 + (*++f - '0'), 20);
        if (f[1] == 'd') {
            ++f;
            // The numbers are used in order. The caller must pass as many as the format has "%d",
            // and a null array prints 0 for each.
            p = printWhole(p, numbers ? numbers[nextNumber++] : 0, width);
        } else if (f[1] == 's') {
            ++f;
            const common::PrintedNumber *number = nextCoordinate < 4 ? coordinates[nextCoordinate] : nullptr;
            const bool centre = nextCoordinate >= 2;
            ++nextCoordinate;
            if (!number)
                continue;
            // t is non-null here, because a coordinate slot is filled only when t was given.
            const char *suffix = completion(t->style->completion, centre);
            if (number->isFast()) {
                p = number->printFast(p, t->style->withSign);
                // The suffix applies only when no decimals were printed. For example, 12 with
                // TwoZeros prints "12.00".
                if (suffix && number->decimals() == 0)
                    while (*suffix)
                        *p++ = *suffix++;
            } else {
                // Numbers no machine reaches: Qt's own text, as long as it is.
                flush(writer, line, p, 0);
                // The buffered text was flushed first so that this text follows it in order.
                QByteArray text = number->text(t->style->withSign);
                if (suffix && !text.contains('.'))
                    text += suffix;
                writer.write(text.constData(), std::size_t(text.size()), 0);
            }
        }
    }
    // The last piece carries the format's newline count to the line counter.
    flush(writer, line, p, format.lines);
}

void emitNumbered(ProgramWriter &writer, Numbering numbering, const LineFormat &format, int extra)
{
    // The format's line numbers first, then the extra value.
    const int n = lineNumber(writer, numbering);
    int numbers[3] = {n, n + 1, 0};
    // The extra value goes right after the line numbers the format uses. With words 1, n 5 and
    // extra 3, the array becomes {5, 3, 0}.
    numbers[std::min(format.words, 2)] = extra;
    printLine(writer, format, numbers, nullptr);
}

void emitMove(ProgramWriter &writer, Numbering numbering, const LineFormat &format, const MoveNumbers &t)
{
    const int n = lineNumber(writer, numbering);
    // A move format takes no extra whole numbers, so only the two line numbers are passed.
    const int numbers[2] = {n, n + 1};
    printLine(writer, format, numbers, &t);
}

MoveNumbers moveNumbers(const ProgramWriter &writer, const Shx_Entity &entity, const Shx_Point &start,
                    const Shx_Point &end, const NumberStyle &style)
{
    const Shx_Point &origin = writer.plugin->origin;
    const double ratio = writer.plugin->codeRatio;
    const unsigned decimals = writer.plugin->decimals;

    // With FromStart the move is incremental from start; otherwise it is measured from the
    // plugin's origin.
    const Shx_Point xy = end - (style.xy == Measure::FromOrigin ? origin : start);
    MoveNumbers t;
    t.style = &style;
    t.x = common::PrintedNumber(xy.x, ratio, decimals);
    t.y = common::PrintedNumber(xy.y, ratio, decimals);
    t.arc = entity.isArc();
    if (t.arc) {
        const Shx_Point centre = entity.centerPoint();
        Shx_Point ij;
        switch (style.ij) {
        case CentreOffset::CentreFromStart: ij = centre - start; break;
        case CentreOffset::CentreFromOrigin: ij = centre - origin; break;
        case CentreOffset::StartFromCentre: ij = start - centre; break;
        }
        t.i = common::PrintedNumber(ij.x, ratio, decimals);
        t.j = common::PrintedNumber(ij.y, ratio, decimals);
    }
    return t;
}

int lineNumber(const ProgramWriter &writer, Numbering numbering)
{
    // With n 4, the numberings give Count 4, Next 5, Odd 7, OddAhead 9 and TensAhead 50.
    const int n = writer.plugin->m_lineCount;
    switch (numbering) {
    case Numbering::None: return 0;
    case Numbering::Count: return n;
    case Numbering::Next: return n + 1;
    case Numbering::Odd: return n * 2 - 1;
    case Numbering::OddAhead: return n * 2 + 1;
    case Numbering::TensAhead: return (n + 1) * 10;
    case Numbering::Pierces: return writer.plugin->m_pierceCount;
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

} // namespace kerfgen
