#pragma once

#include <cstddef>

namespace kerfgen {

// What a look over the whole program tells before it is read, gathered from
// the bytes as they are read instead: the kind of file and the last line that
// ends a marking section. Lines are counted as a reader with a buffer of 100
// characters counts them (a longer line counts as several).
//
// The first line holding a "G" decides the kind: G-code, or a ".gen" file
// when that line holds "GENERAL_DATA". A file with no such line is ESSI code.
// A marking end is a line with no "G", "+", "-", "N", "F", "K" or "D" that
// holds "10" or "ZPMCESSI" (the plain "M10" of the G-code dialects among
// them). Nothing after a "GENERAL_DATA" line counts.
class ProgramScan {
public:
    enum class Kind { Unknown, Eia, Gen };

    // Hands over the next bytes of the file, in order.
    void feed(const char *data, std::size_t size);
    // The file ends: its last line counts even without a line break.
    void finish();

    Kind kind() const { return m_kind; }
    // Number of the last marking-end line so far; -1 for none.
    int markingEnd() const { return m_markingEnd; }

private:
    static constexpr std::size_t kLine = 99;

    // Looks at a whole line, up to its first NUL (which a reader of C
    // strings takes for its end).
    void line(const char *text, std::size_t size);
    // Counts one line that holds the kinds of character seen; a "G" decides
    // the kind of file if nothing has.
    void count(unsigned seen);

    Kind m_kind = Kind::Unknown;
    int m_markingEnd = -1;
    int m_lines = 0;
    bool m_stopped = false;
    char m_carry[kLine];
    std::size_t m_carried = 0;
};

} // namespace kerfgen
