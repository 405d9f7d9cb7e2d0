#pragma once

#include <QByteArray>
#include <QString>

// Coordinate text as the machines read it: value x ratio in fixed notation
// with exactly `decimals` digits (no point when 0), "-" for negatives, and a
// "+" in front when `withSign` is set. Identical to QString::number(v, 'f', d),
// including "-0" for small negative values and ties rounded away from zero.
QString formatNumber(double value, double ratio, unsigned decimals, bool withSign);

// The same text as 8-bit characters, made without any heap allocation for
// every coordinate a machine can reach; writers print it with "%s".
class CoordinateText {
public:
    CoordinateText(double value, double ratio, unsigned decimals, bool withSign);
    const char *c_str() const { return m_large.isEmpty() ? m_small : m_large.constData(); }

private:
    char m_small[64];
    QByteArray m_large; // only for numbers too long for m_small
};

// A length carried as the program text says it: the value scaled, printed,
// read back and unscaled, so running positions never drift from the text.
double roundAsPrinted(double value, double ratio, unsigned decimals);
