/*
 * Collects one figure per run and prints the runs as a table row of median (min..max) spreads.
 */
#include "RunFigures.h"

#include "Spread.h"

#include <cstdio>

void RunFigures::add(double wallSeconds, double cpuSeconds)
{
    wall.push_back(wallSeconds);
    cpu.push_back(cpuSeconds);
}

void RunFigures::add(double wallSeconds, double cpuSeconds, double peakMiB)
{
    // Delegating keeps wall, cpu and peak aligned index by index, one entry per run.
    add(wallSeconds, cpuSeconds);
    peak.push_back(peakMiB);
}

void printRunRow(int labelWidth, const char *label, const RunFigures &f)
{
    const std::string wall = shown(spreadOf(f.wall), 3);
    const std::string cpu = shown(spreadOf(f.cpu), 3);
    // When no peak was recorded, the row leaves out the last column.
    if (f.peak.empty()) {
        std::printf("  %-*s %-24s %-24s\n", labelWidth, label, wall.c_str(), cpu.c_str());
        return;
    }
    // The peak is shown with no decimals, whole MiB.
    std::printf("  %-*s %-24s %-24s %s\n", labelWidth, label, wall.c_str(), cpu.c_str(),
                shown(spreadOf(f.peak), 0).c_str());
}
