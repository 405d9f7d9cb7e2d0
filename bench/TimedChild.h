#pragma once

#include <string>
#include <vector>

// One run of another program, its input and output on /dev/null.
struct TimedRun {
    bool ok = false;     // started and exited with status 0
    double seconds = 0;  // wall time from start to exit
    double cpuSeconds = 0; // its user and system time
    long peakKib = 0;    // its peak resident memory
};

TimedRun timeChild(const std::vector<std::string> &argv);

// The program's path when it is on PATH, else empty.
std::string findOnPath(const std::string &name);
