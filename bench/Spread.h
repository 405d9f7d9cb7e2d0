#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The figures of several runs: the median to quote, min and max to show
// how noisy the machine was.
struct Spread {
    double median = 0.0;
    double min = 0.0;
    double max = 0.0;
};

Spread spreadOf(std::vector<double> values);

// "median (min..max)" with the given decimals.
std::string shown(const Spread &s, int decimals);
