#pragma once

#include <QString>

namespace updater {

// The figures of the progress window: "<number with two decimals> <unit>".
QString formatSize(qint64 bytes);
QString formatSpeed(double bytesPerSecond);
// "1d 1h", "1h 2m 5s", "59s"; "0s" for zero or less.
QString formatDuration(int seconds);

} // namespace updater
