#include "ProgramText.h"

#include "ProgramScan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kerfgen {

namespace {

// Large enough that reading costs a system call per few thousand lines,
// small enough to stay in the cache.
constexpr std::size_t kBlock = 256 * 1024;

} // namespace

ProgramText::ProgramText(const QString &path)
    : m_file(path, "r")
    , m_buffer(new char[kBlock])
    , m_begin(m_buffer.get())
    , m_end(m_buffer.get())
{
    // The window is the only buffer: the stream's own would copy every byte twice.
    if (m_file)
        std::setvbuf(m_file.get(), nullptr, _IONBF, 0);
}

bool ProgramText::fill(std::size_t count)
{
    while (std::size_t(m_end - m_begin) < count && !m_atEnd)
        readMore();
    return m_begin != m_end;
}

void ProgramText::readMore()
{
    // Keep the unread bytes: move them to the front and read behind them.
    const std::size_t unread = m_end - m_begin;
    m_windowOffset += m_begin - m_buffer.get();
    std::memmove(m_buffer.get(), m_begin, unread);
    m_begin = m_buffer.get();
    m_end = m_begin + unread;

    const std::size_t got = std::fread(m_buffer.get() + unread, 1, kBlock - unread, m_file.get());
    if (got == 0) {
        m_atEnd = true; // end of file or a read error: reading stops either way
        if (m_scan)
            m_scan->finish();
        return;
    }
    const int64_t readFrom = m_windowOffset + int64_t(unread);
    m_end += got;
    if (m_scan && readFrom + int64_t(got) > m_scanned) {
        const int64_t seen = std::max<int64_t>(m_scanned - readFrom, 0);
        m_scan->feed(m_end - (int64_t(got) - seen), std::size_t(int64_t(got) - seen));
        m_scanned = readFrom + int64_t(got);
    }
}

void ProgramText::seek(int64_t offset)
{
    const int64_t windowEnd = m_windowOffset + (m_end - m_buffer.get());
    if (offset >= m_windowOffset && offset <= windowEnd) {
        m_begin = m_buffer.get() + (offset - m_windowOffset);
        return;
    }
    std::clearerr(m_file.get());
    // Only offsets already read are ever sought, so the seek cannot fail
    // on a file that is still there; if it does, the file ends here.
    m_atEnd = fseeko(m_file.get(), offset, SEEK_SET) != 0;
    m_windowOffset = offset;
    m_begin = m_end = m_buffer.get();
}

std::string_view ProgramText::nextPiece(std::size_t limit)
{
    if (!fill(limit))
        return {};
    const std::size_t available = std::min<std::size_t>(limit, m_end - m_begin);
    const void *lineBreak = std::memchr(m_begin, '\n', available);
    const std::size_t size = lineBreak ? static_cast<const char *>(lineBreak) - m_begin + 1 : available;
    const std::string_view piece(m_begin, size);
    m_begin += size;
    return piece;
}

} // namespace kerfgen
