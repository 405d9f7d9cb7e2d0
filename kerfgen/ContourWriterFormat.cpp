#include "ContourWriterFormat.h"

#include "KerfGen.h"
#include "NumberFormat.h"
#include "Shx_Entity.h"

#include <cstring>

namespace {

std::string completed(const CoordinateText &number, const char *suffix)
{
    std::string text = number.c_str();
    if (suffix && text.find('.') == std::string::npos)
        text += suffix;
    return text;
}

} // namespace

MoveTexts moveTexts(const ProgramWriter &writer, const Shx_Entity &entity, const Shx_Point &start,
                    const Shx_Point &end, const NumberStyle &style)
{
    const Shx_Point centre = entity.centerPoint();
    const Shx_Point &origin = writer.plugin->origin;

    const Shx_Point xy = end - (style.xy == Measure::FromOrigin ? origin : start);
    Shx_Point ij;
    switch (style.ij) {
    case CentreOffset::CentreFromStart: ij = centre - start; break;
    case CentreOffset::CentreFromOrigin: ij = centre - origin; break;
    case CentreOffset::StartFromCentre: ij = start - centre; break;
    }

    const char *xySuffix = nullptr;
    const char *ijSuffix = nullptr;
    switch (style.completion) {
    case Completion::None: break;
    case Completion::Point: xySuffix = ijSuffix = "."; break;
    case Completion::TwoZeros: xySuffix = ijSuffix = ".00"; break;
    case Completion::PointZeroOnIJ: ijSuffix = ".0"; break;
    }

    const KerfGen &settings = *writer.plugin;
    auto text = [&](double v, const char *suffix) {
        return completed(CoordinateText(v, settings.codeRatio, settings.decimals, style.withSign), suffix);
    };
    MoveTexts t{text(xy.x, xySuffix), text(xy.y, xySuffix), {}, {}};
    if (entity.isArc()) {
        t.i = text(ij.x, ijSuffix);
        t.j = text(ij.y, ijSuffix);
    }
    return t;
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

double asPrinted(const ProgramWriter &writer, double value)
{
    return roundAsPrinted(value, writer.plugin->codeRatio, writer.plugin->decimals);
}
