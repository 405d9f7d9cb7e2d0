#pragma once

#include "ReaderText.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace kerfgen {

class ProgramScan;

// A program file read in large blocks through a window of unread bytes, so
// that a reader looks at each byte once and never holds the whole file.
// Every byte read for the first time is also handed to the scan, if one is
// attached; bytes read again after a seek are not.
class ProgramText {
public:
    explicit ProgramText(const QString &path);
    ProgramText(const ProgramText &) = delete;
    ProgramText &operator=(const ProgramText &) = delete;

    explicit operator bool() const { return bool(m_file); }
    void attach(ProgramScan *scan) { m_scan = scan; }

    // The unread bytes in the window.
    const char *begin() const { return m_begin; }
    const char *end() const { return m_end; }
    void consume(const char *to) { m_begin = to; }
    // Makes at least `count` unread bytes available, fewer only at the end of
    // the file (or on a read error, which ends the file too). False when no
    // byte is left.
    bool fill(std::size_t count);

    // Where in the file the next unread byte stands, and a way back there.
    int64_t offset() const { return m_windowOffset + (m_begin - m_buffer.get()); }
    void seek(int64_t offset);

    // The next line as fgets would read it into a buffer of limit + 1
    // characters: at most `limit` bytes, up to and including a line break.
    // Empty at the end of the file.
    std::string_view nextPiece(std::size_t limit);

private:
    void readMore();

    ReaderFile m_file;
    ProgramScan *m_scan = nullptr;
    std::unique_ptr<char[]> m_buffer;
    const char *m_begin;
    const char *m_end;
    int64_t m_windowOffset = 0; // file offset of the buffer's first byte
    int64_t m_scanned = 0;      // bytes the scan has seen
    bool m_atEnd = false;
};

} // namespace kerfgen
