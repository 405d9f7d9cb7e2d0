#pragma once

#include <vector>

// Wall, CPU and peak memory figures of several runs of one piece of work.
struct RunFigures {
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> peak; // left empty where the peak is not measured

    void add(double wallSeconds, double cpuSeconds);
    void add(double wallSeconds, double cpuSeconds, double peakMiB);
};

// One table row: the label padded to labelWidth, then wall and CPU seconds
// and, when measured, the peak, each as "median (min..max)".
void printRunRow(int labelWidth, const char *label, const RunFigures &f);
