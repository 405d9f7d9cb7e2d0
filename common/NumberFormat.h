#pragma once

#include <QString>

// Coordinate text as the machines read it: value x ratio in fixed notation
// with exactly `decimals` digits (no point when 0), "-" for negatives, and a
// "+" in front when `withSign` is set. Identical to QString::number(v, 'f', d),
// including "-0" for small negative values.
QString formatNumber(double value, double ratio, unsigned decimals, bool withSign);

// A length carried as the program text says it: the value scaled, printed,
// read back and unscaled, so running positions never drift from the text.
double roundAsPrinted(double value, double ratio, unsigned decimals);
