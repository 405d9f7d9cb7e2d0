#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace common {

// Coordinate text as the machines read it: value x ratio in fixed notation
// with exactly `decimals` digits (no point when 0), "-" for negatives, and a
// "+" in front when `withSign` is set. Identical to QString::number(v, 'f', d),
// including "-0" for small negative values and ties rounded away from zero.
QString formatNumber(double value, double ratio, unsigned decimals, bool withSign);

// One coordinate as a program prints it: value x ratio rounded once to a
// whole number of printed units (10^-decimals), the way QString::number(v,
// 'f', decimals) rounds it (exact decimal ties away from zero, "-" on every
// value below zero). The text and the position carried to the next move both
// come from that one number, so they cannot disagree.
class PrintedNumber {
public:
    // Longest text the fast form prints: sign, 16 digits, point, 17 decimals.
    static constexpr int kMaxFastText = 40;

    PrintedNumber() = default;
    PrintedNumber(double value, double ratio, unsigned decimals);

    // False for numbers no machine reaches (2^53 printed units and more, more
    // than 17 decimals, not finite): their text then comes from Qt itself.
    bool isFast() const { return m_fast; }
    unsigned decimals() const { return m_decimals; }
    // The text of a fast number at `out` (kMaxFastText bytes of room, no
    // terminator); returns the end of the text.
    char *printFast(char *out, bool withSign) const;
    // The text of any number.
    QByteArray text(bool withSign) const;
    // What reading the text back and dividing by the ratio gives, to the bit.
    double millimetres() const;

private:
    double m_scaled = 0.0;  // value x ratio
    double m_ratio = 1.0;
    std::uint64_t m_units = 0; // magnitude in printed units, when fast
    unsigned m_decimals = 0;
    bool m_negative = false; // the text starts with "-"
    bool m_fast = true;
};

// A length carried as the program text says it: the same as
// PrintedNumber(value, ratio, decimals).millimetres().
double roundAsPrinted(double value, double ratio, unsigned decimals);

} // namespace common
