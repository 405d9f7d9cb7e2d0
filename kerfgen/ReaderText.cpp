#include "ReaderText.h"

#include <QFile>

#include <charconv>
#include <cstdint>

ReaderFile::ReaderFile(const QString &path, const char *mode)
    : m_file(std::fopen(QFile::encodeName(path).constData(), mode))
{
}

ReaderFile::~ReaderFile()
{
    if (m_file)
        std::fclose(m_file);
}

bool ReaderFile::readLine(char *buffer, int size)
{
    // Only this reader uses the stream: no need to lock it per line.
    return m_file && fgets_unlocked(buffer, size, m_file) != nullptr;
}

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Programs are full of short decimals such as "123.456": with at most 15
// digits the digits make an exact integer and the power of ten is exact, so
// one division gives the correctly rounded value, the same one a full
// conversion gives, at a fraction of its cost. False for anything else.
bool exactShortDecimal(std::string_view text, double &value)
{
    static const double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                     1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    uint64_t digits = 0;
    int count = 0;
    int decimals = -1;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (++count > 15)
                return false;
            digits = digits * 10 + uint64_t(c - '0');
            if (decimals >= 0)
                ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            break;
        }
    }
    if (count == 0)
        return false;
    value = double(digits) / kPowers[decimals < 0 ? 0 : decimals];
    return true;
}

} // namespace

double leadingNumber(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A number starts with a digit or its point: a second sign ("+-5") is
    // none, and neither are the words from_chars would otherwise take as
    // infinities and not-a-numbers ("inf", "nan").
    if (text.empty() || !(isDigit(text.front()) || text.front() == '.'))
        return 0.0;
    double value = 0.0;
    if (exactShortDecimal(text, value))
        return negative ? -value : value;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value,
                                        std::chars_format::fixed);
    if (result.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}
