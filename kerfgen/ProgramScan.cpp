#include "ProgramScan.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

bool containsText(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// "GENERAL_DATA" anywhere from the first "G" on; the "_" is looked for first
// because a G-code line almost never holds one.
bool holdsGeneralData(std::string_view fromFirstG)
{
    return fromFirstG.find('_') != std::string_view::npos && containsText(fromFirstG, "GENERAL_DATA");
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
        const std::size_t take = lineBreak ? static_cast<const char *>(lineBreak) - data + 1 : kLine;
        line(data, take);
        data += take;
        size -= take;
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
    ++m_lines;
    // A reader of C strings sees a line up to its first NUL.
    if (const void *nul = std::memchr(text, '\0', size))
        size = static_cast<const char *>(nul) - text;
    const std::string_view visible(text, size);

    const std::size_t firstG = visible.find('G');
    if (firstG != std::string_view::npos) {
        if (holdsGeneralData(visible.substr(firstG))) {
            if (m_kind == Kind::Unknown)
                m_kind = Kind::Gen;
            m_stopped = true;
        } else if (m_kind == Kind::Unknown) {
            m_kind = Kind::Eia;
        }
        return;
    }
    if (visible.find_first_of("+-NFKD") != std::string_view::npos)
        return;
    if (containsText(visible, "10") || containsText(visible, "ZPMCESSI"))
        m_markingEnd = m_lines;
}
