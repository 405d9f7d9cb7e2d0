#include "ProgramScan.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace kerfgen {

namespace {

// What a line holds, as far as the scan cares, one flag per kind of character.
enum : unsigned char { kG = 1, kOther = 2, kUnderscore = 4 };

struct CharTable {
    unsigned char kind[256] = {};
    constexpr CharTable()
    {
        kind[static_cast<unsigned char>('G')] = kG;
        for (char c : {'+', '-', 'N', 'F', 'K', 'D'})
            kind[static_cast<unsigned char>(c)] = kOther;
        kind[static_cast<unsigned char>('_')] = kUnderscore;
    }
};
constexpr CharTable kChars;

bool containsText(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

} // namespace

void ProgramScan::feed(const char *data, std::size_t size)
{
    while (size > 0 && !m_stopped) {
        // A line that began in the bytes handed over before.
        if (m_carried > 0) {
            std::size_t take = std::min(kLine - m_carried, size);
            const void *lineBreak = std::memchr(data, '\n', take);
            if (lineBreak)
                take = static_cast<const char *>(lineBreak) - data + 1;
            std::memcpy(m_carry + m_carried, data, take);
            m_carried += take;
            data += take;
            size -= take;
            if (lineBreak || m_carried == kLine) {
                line(m_carry, m_carried);
                m_carried = 0;
            }
            continue;
        }
        const std::size_t most = std::min(kLine, size);
        const void *lineBreak = std::memchr(data, '\n', most);
        if (!lineBreak && most < kLine) {
            std::memcpy(m_carry, data, size);
            m_carried = size;
            return;
        }
        const std::size_t end = lineBreak ? static_cast<const char *>(lineBreak) - data + 1 : kLine;
        // Nearly every line of a program is a move: a G-code line begins
        // with its "G" and holds no "_" (so no GENERAL_DATA), an ESSI move
        // begins with its sign and holds no "G". Either is counted without
        // looking further; any other line is looked at whole.
        if (data[0] == 'G' && !std::memchr(data, '_', end))
            count(kG);
        else if ((data[0] == '+' || data[0] == '-') && !std::memchr(data, 'G', end))
            count(kOther);
        else
            line(data, end);
        data += end;
        size -= end;
    }
}

void ProgramScan::finish()
{
    if (m_carried > 0 && !m_stopped)
        line(m_carry, m_carried);
    m_carried = 0;
}

void ProgramScan::line(const char *text, std::size_t size)
{
    if (const void *nul = std::memchr(text, '\0', size))
        size = static_cast<const char *>(nul) - text;
    const std::string_view visible(text, size);
    unsigned seen = 0;
    for (char c : visible)
        seen |= kChars.kind[static_cast<unsigned char>(c)];
    if ((seen & kG) && (seen & kUnderscore) && containsText(visible, "GENERAL_DATA")) {
        ++m_lines;
        if (m_kind == Kind::Unknown)
            m_kind = Kind::Gen;
        m_stopped = true;
        return;
    }
    count(seen);
    const bool endsMarking = !(seen & (kG | kOther))
        && (containsText(visible, "10") || containsText(visible, "ZPMCESSI"));
    if (endsMarking)
        m_markingEnd = m_lines;
}

void ProgramScan::count(unsigned seen)
{
    ++m_lines;
    if ((seen & kG) && m_kind == Kind::Unknown)
        m_kind = Kind::Eia;
}

} // namespace kerfgen
