/*
 * Reduces run figures to median, minimum and maximum and formats them as text.
 */
#include "Spread.h"

#include <algorithm>

// Takes the vector by value, so it sorts its own copy. An empty input gives all zeros.
Spread spreadOf(std::vector<double> values)
{
    Spread s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // For an even count the median averages the two middle values: {3, 1, 2, 4} sorts to 1, 2, 3,
    // 4, giving (2 + 3) / 2 = 2.5.
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.min = values.front();
    s.max = values.back();
    return s;
}

std::string shown(const Spread &s, int decimals)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.*f (%.*f..%.*f)", decimals, s.median, decimals, s.min, decimals, s.max);
    return text;
}
