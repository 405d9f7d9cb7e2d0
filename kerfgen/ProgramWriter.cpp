#include "ProgramWriter.h"

#include "KerfGen.h"
#include "NumberFormat.h"

#include <cstdarg>
#include <cstring>

namespace kerfgen {

ProgramWriter::ProgramWriter(KerfGen *owner)
    : current(0.0, 0.0, 0.0), plugin(owner)
{
    // An empty sheet's box is inverted (1e10 and beyond): start at zero then.
    if (plugin->sheet && plugin->sheet->boundsMin.x <= plugin->sheet->boundsMax.x)
        current = plugin->sheet->boundsMin;
}

bool ProgramWriter::emit(const char *format, ...)
{
    if (!file)
        return false;
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    for (const char *p = std::strchr(format, '\n'); p; p = std::strchr(p + 1, '\n'))
        ++plugin->m_lineCount;
    return true;
}

bool ProgramWriter::write(const char *text, std::size_t size, int lines)
{
    if (!file)
        return false;
    // One writer thread per program: the stream need not be locked.
#ifdef _WIN32
    _fwrite_nolock(text, 1, size, file);
#else
    fwrite_unlocked(text, 1, size, file);
#endif
    plugin->m_lineCount += lines;
    return true;
}

QString ProgramWriter::formatNumber(double value, bool withSign) const
{
    return common::formatNumber(value, plugin->codeRatio, plugin->decimals, withSign);
}

} // namespace kerfgen
