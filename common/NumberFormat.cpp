#include "NumberFormat.h"

#include <double-conversion/double-conversion.h>

#include <cmath>
#include <cstring>

namespace {

// Beyond these, the text is left to Qt itself: no machine coordinate gets there.
constexpr double kFastLimit = 1e17;
constexpr unsigned kFastDecimals = 20;

// Writes the fixed-notation text of x into out (at least 64 bytes) the way
// QString::number(x, 'f', decimals) spells it; returns false when x is
// outside the fast range.
bool fixedText(double x, unsigned decimals, bool withSign, char *out)
{
    if (!std::isfinite(x) || std::fabs(x) >= kFastLimit || decimals > kFastDecimals)
        return false;
    char digits[48];
    bool signBit = false;
    int length = 0;
    int point = 0;
    double_conversion::DoubleToStringConverter::DoubleToAscii(
        x, double_conversion::DoubleToStringConverter::FIXED, int(decimals), digits, int(sizeof digits), &signBit,
        &length, &point);
    // The digits stand for 0.d1d2... x 10^point; missing digits are zeros.
    auto digitAt = [&](int i) { return i >= 0 && i < length ? digits[i] : '0'; };
    char *p = out;
    // Qt writes "-" for every value below zero, even when it rounds to zero,
    // but not for a negative zero itself.
    if (x < 0.0)
        *p++ = '-';
    else if (withSign)
        *p++ = '+';
    if (point <= 0) {
        *p++ = '0';
    } else {
        for (int i = 0; i < point; ++i)
            *p++ = digitAt(i);
    }
    if (decimals > 0) {
        *p++ = '.';
        for (int i = 0; i < int(decimals); ++i)
            *p++ = digitAt(point + i);
    }
    *p = '\0';
    return true;
}

QString slowText(double x, unsigned decimals, bool withSign)
{
    QString text = QString::number(x, 'f', int(decimals));
    if (withSign && !text.startsWith(QLatin1Char('-')) && !text.startsWith(QLatin1Char('+')))
        text.prepend(QLatin1Char('+'));
    return text;
}

} // namespace

QString formatNumber(double value, double ratio, unsigned decimals, bool withSign)
{
    char text[64];
    if (fixedText(value * ratio, decimals, withSign, text))
        return QString::fromLatin1(text);
    return slowText(value * ratio, decimals, withSign);
}

CoordinateText::CoordinateText(double value, double ratio, unsigned decimals, bool withSign)
{
    if (!fixedText(value * ratio, decimals, withSign, m_small)) {
        m_small[0] = '\0';
        m_large = slowText(value * ratio, decimals, withSign).toLatin1();
    }
}

double roundAsPrinted(double value, double ratio, unsigned decimals)
{
    static const double_conversion::StringToDoubleConverter reader(
        double_conversion::StringToDoubleConverter::NO_FLAGS, 0.0, 0.0, "inf", "nan");
    const CoordinateText text(value, ratio, decimals, false);
    int used = 0;
    const char *chars = text.c_str();
    return reader.StringToDouble(chars, int(std::strlen(chars)), &used) / ratio;
}
