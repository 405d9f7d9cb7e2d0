#pragma once

// Memory figures of this process from /proc/self/status, in KiB (-1 when
// the line is missing): "VmRSS:" now, "VmHWM:" the peak since resetPeak().
long statusKb(const char *key);

// Starts a new peak measurement.
void resetPeak();
