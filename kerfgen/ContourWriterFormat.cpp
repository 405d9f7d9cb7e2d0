#include "ContourWriterFormat.h"

#include "KerfGen.h"
#include "NumberFormat.h"
#include "Shx_Entity.h"

#include <cstring>

namespace {

const char *completion(Completion completion, bool centre)
{
    switch (completion) {
    case Completion::None: return nullptr;
    case Completion::Point: return ".";
    case Completion::TwoZeros: return ".00";
    case Completion::PointZeroOnIJ: return centre ? ".0" : nullptr;
    }
    return nullptr;
}

} // namespace

MoveTexts moveTexts(const ProgramWriter &writer, const Shx_Entity &entity, const Shx_Point &start,
                    const Shx_Point &end, const NumberStyle &style)
{
    const Shx_Point &origin = writer.plugin->origin;
    const double ratio = writer.plugin->codeRatio;
    const unsigned decimals = writer.plugin->decimals;

    const Shx_Point xy = end - (style.xy == Measure::FromOrigin ? origin : start);
    MoveTexts t;
    t.style = &style;
    t.x = PrintedNumber(xy.x, ratio, decimals);
    t.y = PrintedNumber(xy.y, ratio, decimals);
    t.arc = entity.isArc();
    if (t.arc) {
        const Shx_Point centre = entity.centerPoint();
        Shx_Point ij;
        switch (style.ij) {
        case CentreOffset::CentreFromStart: ij = centre - start; break;
        case CentreOffset::CentreFromOrigin: ij = centre - origin; break;
        case CentreOffset::StartFromCentre: ij = start - centre; break;
        }
        t.i = PrintedNumber(ij.x, ratio, decimals);
        t.j = PrintedNumber(ij.y, ratio, decimals);
    }
    return t;
}

std::string coordinateText(const PrintedNumber &number, const NumberStyle &style, bool centre)
{
    std::string text = number.text(style.withSign).toStdString();
    const char *suffix = completion(style.completion, centre);
    if (suffix && text.find('.') == std::string::npos)
        text += suffix;
    return text;
}

int lineNumber(const ProgramWriter &writer, Numbering numbering)
{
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
    return 0;
}

int numberWords(const char *format)
{
    int words = 0;
    for (const char *p = std::strstr(format, "N%"); p; p = std::strstr(p + 2, "N%"))
        ++words;
    return words;
}
