#include "ProgramScan.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// What a line holds, as far as the scan cares, one flag per kind of character.
enum : unsigned char { kG = 1, kOther = 2, kUnderscore = 4, kNul = 8, kLineBreak = 16 };

struct CharTable {
    unsigned char kind[256] = {};
    constexpr CharTable()
    {
        kind[static_cast<unsigned char>('G')] = kG;
        for (char c : {'+', '-', 'N', 'F', 'K', 'D'})
            kind[static_cast<unsigned char>(c)] = kOther;
        kind[static_cast<unsigned char>('_')] = kUnderscore;
        kind[0] = kNul;
        kind[static_cast<unsigned char>('\n')] = kLineBreak;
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
        // One look at each byte: where the line ends, and what it holds up
        // to its first NUL.
        const std::size_t most = std::min(kLine, size);
        constexpr std::size_t kNone = ~std::size_t(0);
        unsigned seen = 0;
        std::size_t nul = kNone;
        std::size_t end = 0;
        while (end < most) {
            const unsigned kind = kChars.kind[static_cast<unsigned char>(data[end++])];
            if (kind & kLineBreak)
                break;
            if (kind & kNul) {
                if (nul == kNone)
                    nul = end - 1;
            } else if (nul == kNone) {
                seen |= kind;
            }
        }
        const bool lineBreak = data[end - 1] == '\n';
        if (!lineBreak && end < kLine) {
            std::memcpy(m_carry, data, size);
            m_carried = size;
            return;
        }
        const std::size_t visible = nul != kNone ? nul : (lineBreak ? end - 1 : end);
        count(std::string_view(data, visible), seen);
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
    // A reader of C strings sees a line up to its first NUL.
    if (const void *nul = std::memchr(text, '\0', size))
        size = static_cast<const char *>(nul) - text;
    unsigned seen = 0;
    for (std::size_t k = 0; k < size; ++k)
        seen |= kChars.kind[static_cast<unsigned char>(text[k])];
    count(std::string_view(text, size), seen);
}

void ProgramScan::count(std::string_view visible, unsigned seen)
{
    ++m_lines;
    if (seen & kG) {
        if ((seen & kUnderscore) && containsText(visible, "GENERAL_DATA")) {
            if (m_kind == Kind::Unknown)
                m_kind = Kind::Gen;
            m_stopped = true;
        } else if (m_kind == Kind::Unknown) {
            m_kind = Kind::Eia;
        }
        return;
    }
    if (seen & kOther)
        return;
    if (containsText(visible, "10") || containsText(visible, "ZPMCESSI"))
        m_markingEnd = m_lines;
}
