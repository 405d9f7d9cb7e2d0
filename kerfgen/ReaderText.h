#pragma once

#include <QString>

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace kerfgen {

// A program file opened for reading or writing by its path in the local
// 8-bit encoding; closed when it goes out of scope.
class ReaderFile {
public:
    ReaderFile(const QString &path, const char *mode);
    ~ReaderFile();
    ReaderFile(const ReaderFile &) = delete;
    ReaderFile &operator=(const ReaderFile &) = delete;

    std::FILE *get() const { return m_file; }
    explicit operator bool() const { return m_file != nullptr; }
    // Reads the next line, or the next piece of a line longer than the
    // buffer; false at end of file or on a read error.
    bool readLine(char *buffer, int size);

private:
    std::FILE *m_file;
};

// The general case of leadingNumber: any number of digits.
double longNumber(std::string_view text);

// The decimal number at the start of text (optional sign, digits, at most
// one point), independent of the C locale. 0 when there is none ("inf" and
// "nan" are none), and for a value that does not fit a double, so that no
// infinite coordinate is ever produced.
//
// Programs are full of short decimals such as "123.456": with at most 15
// digits the digits make an exact integer and the power of ten is exact, so
// one division gives the correctly rounded value, the same one a full
// conversion gives, at a fraction of its cost. Called for every coordinate.
inline double leadingNumber(std::string_view text)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        at = 1;
    uint64_t digits = 0;
    int count = 0;
    int decimals = -1;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            if (++count > 15)
                return longNumber(text);
            digits = digits * 10 + uint64_t(c - '0');
            if (decimals >= 0)
                ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            break;
        }
    }
    // No digit: nothing, a second sign ("+-5"), a lone point, or a word
    // such as "inf" or "nan".
    if (count == 0)
        return 0.0;
    const double value = double(digits) / kPowers[decimals < 0 ? 0 : decimals];
    return negative ? -value : value;
}

} // namespace kerfgen
