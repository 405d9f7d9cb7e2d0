#include "NumberFormat.h"

#include <double-conversion/double-conversion.h>

#include <cstring>

namespace common {

namespace {

constexpr unsigned kFastDecimals = 17;
// Whole printed units up to here convert to double and back exactly.
constexpr std::uint64_t kFastUnits = std::uint64_t(1) << 53;

constexpr std::uint64_t kPowersOf5[kFastDecimals + 1] = {
    1ull, 5ull, 25ull, 125ull, 625ull, 3125ull, 15625ull, 78125ull, 390625ull, 1953125ull, 9765625ull,
    48828125ull, 244140625ull, 1220703125ull, 6103515625ull, 30517578125ull, 152587890625ull, 762939453125ull};
constexpr double kPowersOf10[kFastDecimals + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                                    1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};

// |x| x 10^decimals rounded to a whole number, ties away from zero, worked
// out on the exact binary value of x (as Qt's fixed notation does): |x| is
// m x 2^e, so |x| x 10^d is m x 5^d x 2^(e + d), a 128-bit product and a
// shift. False when the result is kFastUnits or more.
bool wholeUnits(double x, unsigned decimals, std::uint64_t &units)
{
    // Usually the double product decides: below 2^32 it is within 2^-22 of
    // the exact one, so unless it lies within 2^-20 of a half the two round
    // alike. Near a half (and on ties) the exact product decides.
    const double scaled = (x < 0.0 ? -x : x) * kPowersOf10[decimals];
    if (scaled < 4294967296.0) {
        const std::uint64_t whole = std::uint64_t(scaled);
        const double fraction = scaled - double(whole);
        if (fraction < 0.5 - 0x1p-20 || fraction > 0.5 + 0x1p-20) {
            units = whole + (fraction > 0.5 ? 1 : 0);
            return true;
        }
    }

    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = int((bits >> 52) & 0x7ff);
    std::uint64_t m = bits & ((std::uint64_t(1) << 52) - 1);
    if (biased == 0x7ff)
        return false;
    int e = -1074;
    if (biased != 0) {
        m |= std::uint64_t(1) << 52;
        e = biased - 1075;
    }
    const unsigned __int128 product = static_cast<unsigned __int128>(m) * kPowersOf5[decimals];
    const int shift = e + int(decimals);
    if (shift >= 0) {
        // A whole number already (m is not zero here): out of range once
        // the shift carries it to 2^53.
        if (shift >= 53 || (product >> (53 - shift)) != 0)
            return false;
        units = std::uint64_t(product << shift);
        return true;
    }
    const int right = -shift;
    // The product stays below 2^93 (m < 2^53, 5^17 < 2^40): beyond that
    // shift the value is below one half.
    if (right > 94) {
        units = 0;
        return true;
    }
    const unsigned __int128 whole = product >> right;
    const unsigned __int128 rest = product - (whole << right);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (right - 1);
    const unsigned __int128 rounded = rest >= half ? whole + 1 : whole;
    if (rounded >= kFastUnits)
        return false;
    units = std::uint64_t(rounded);
    return true;
}

} // namespace

PrintedNumber::PrintedNumber(double value, double ratio, unsigned decimals)
    : m_scaled(value * ratio), m_ratio(ratio), m_decimals(decimals),
      // Qt writes "-" for every value below zero, even when it rounds to
      // zero, but not for a negative zero itself.
      m_negative(m_scaled < 0.0)
{
    m_fast = decimals <= kFastDecimals && wholeUnits(m_scaled, decimals, m_units);
}

char *PrintedNumber::printFast(char *out, bool withSign) const
{
    // Digits backwards, two at a time, padded so that at least one stands
    // before the point.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    char digits[24];
    int count = 0;
    std::uint64_t rest = m_units;
    while (rest >= 10) {
        const unsigned pair = unsigned(rest % 100) * 2;
        rest /= 100;
        digits[count++] = kPairs[pair + 1];
        digits[count++] = kPairs[pair];
    }
    // One digit is left, or none when the last pair used up the number.
    if (rest != 0 || count == 0)
        digits[count++] = char('0' + rest);
    while (count <= int(m_decimals))
        digits[count++] = '0';

    char *p = out;
    if (m_negative)
        *p++ = '-';
    else if (withSign)
        *p++ = '+';
    for (int i = count - 1; i >= int(m_decimals); --i)
        *p++ = digits[i];
    if (m_decimals > 0) {
        *p++ = '.';
        for (int i = int(m_decimals) - 1; i >= 0; --i)
            *p++ = digits[i];
    }
    return p;
}

QByteArray PrintedNumber::text(bool withSign) const
{
    if (m_fast) {
        char buffer[kMaxFastText];
        return QByteArray(buffer, int(printFast(buffer, withSign) - buffer));
    }
    QByteArray text = QString::number(m_scaled, 'f', int(m_decimals)).toLatin1();
    if (withSign && !text.startsWith('-') && !text.startsWith('+'))
        text.prepend('+');
    return text;
}

double PrintedNumber::millimetres() const
{
    if (m_fast) {
        // Both are exact doubles, so the quotient is the double nearest the
        // printed decimal: what reading the text gives.
        const double printed = double(m_units) / kPowersOf10[m_decimals];
        return (m_negative ? -printed : printed) / m_ratio;
    }
    static const double_conversion::StringToDoubleConverter reader(
        double_conversion::StringToDoubleConverter::NO_FLAGS, 0.0, 0.0, "inf", "nan");
    const QByteArray printed = text(false);
    int used = 0;
    return reader.StringToDouble(printed.constData(), printed.size(), &used) / m_ratio;
}

QString formatNumber(double value, double ratio, unsigned decimals, bool withSign)
{
    return QString::fromLatin1(PrintedNumber(value, ratio, decimals).text(withSign));
}

double roundAsPrinted(double value, double ratio, unsigned decimals)
{
    return PrintedNumber(value, ratio, decimals).millimetres();
}

} // namespace common
