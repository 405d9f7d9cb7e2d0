/*
 * Describes how the marking head writes a text of a given height, and derives from that the head's
 * direction and the length of the marking move. A height that matches one of the fixed rows
 * returns that row. Any other height gets a made-up row with pitch equal to the height, no
 * run-out, and a base direction taken from the arc cosine of its ratio to the largest height.
 */
#include "TextMarkGeometry.h"

#include "QGX_Task.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace kerfgenx {

namespace {

const TextMarkRow kFixedHeights[] = {
    {67, 33, 65, 0},
    {60, 26, 79, 333},
    {45, 21, 93, 312},
    {30, 16, 95, 297},
    {22, 13, 97, 279},
};

constexpr double kLargestHeight = 67.0;

double intoFullTurn(double degrees)
{
    while (degrees < 0.0)
        degrees += 360.0;
    while (degrees >= 360.0)
        degrees -= 360.0;
    return degrees;
}

} // namespace

double toDegrees(double radians)
{
    return radians * 180.0 / M_PI;
}

double toRadians(double degrees)
{
    return degrees * M_PI / 180.0;
}

TextMarkRow textMarkRow(double height)
{
    for (const TextMarkRow &row : kFixedHeights) {
        if (std::fabs(row.height - height) < 1e-4)
            return row;
    }
    // The ratio is capped at 1 so acos stays defined: heights of 67 or more give 360, which wraps
    // to 0. A height of 33.5 gives acos(0.5) = 60°, so the base direction is 300.
    const double base = 360.0 - toDegrees(std::acos(std::min(1.0, height / kLargestHeight)));
    return {height, height, 0.0, intoFullTurn(base)};
}

double textMarkDirection(const QGX_TextRecord &text)
{
    if (!std::isfinite(text.angle))
        return 0.0;
    // The text angle is turned a quarter turn before it is added to the base direction.
    return intoFullTurn(textMarkRow(text.height).baseDirection + toDegrees(text.angle + M_PI / 2.0));
}

double textMarkLength(const QGX_TextRecord &text)
{
    const TextMarkRow row = textMarkRow(text.height);
    // Pitch and run-out are cut to whole numbers. For example, a made-up height of 20.5 gives 20
    // per character, so "ABC" is 60.
    return double(int(row.pitch)) * text.text.size() + double(int(row.runOut));
}

} // namespace kerfgenx
