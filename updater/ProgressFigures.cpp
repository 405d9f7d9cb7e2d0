/*
 * Turns byte counts, speeds and second counts into the progress window's text. formatSize and
 * formatSpeed share figure, which divides by the largest unit the value reaches and prints two
 * decimals; formatDuration splits seconds into days, hours, minutes and seconds.
 */
#include "ProgressFigures.h"

#include <QStringList>

namespace updater {

namespace {

struct Unit {
    double from;
    const char *size;
    const char *speed;
};

// Largest first; anything below 1024 is counted in bytes.
const Unit kUnits[] = {
    {1073741824.0, "GB", "GB/S"},
    {1048576.0, "MB", "MB/S"},
    {1024.0, "KB", "KB/S"},
};

QString joined(double value, const QString &unit)
{
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 2).arg(unit);
}

QString figure(double value, bool speed)
{
    // Zero, negative and NaN all print as 0.00, since none of them is greater than zero.
    if (!(value > 0))
        return joined(0.0, speed ? QStringLiteral("Bytes/S") : QString());
    for (const Unit &unit : kUnits) {
        // For example, 1536 bytes is below 1048576 but reaches 1024, giving "1.50 KB".
        if (value >= unit.from)
            return joined(value / unit.from, QLatin1String(speed ? unit.speed : unit.size));
    }
    return joined(value, speed ? QStringLiteral("Bytes/S") : QStringLiteral("Bytes"));
}

} // namespace

QString formatSize(qint64 bytes)
{
    return figure(double(bytes), false);
}

QString formatSpeed(double bytesPerSecond)
{
    return figure(bytesPerSecond, true);
}

QString formatDuration(int seconds)
{
    if (seconds <= 0)
        return QStringLiteral("0s");
    const int days = seconds / 86400;
    // 3725 s gives 0 days, 1 hour, 2 minutes, 5 seconds, so "1h 2m 5s"; zero parts are left out,
    // so 3600 gives just "1h".
    const int hours = seconds % 86400 / 3600;
    const int minutes = seconds % 3600 / 60;
    const int rest = seconds % 60;
    QStringList parts;
    if (days)
        parts << QStringLiteral("%1d").arg(days);
    if (hours)
        parts << QStringLiteral("%1h").arg(hours);
    if (minutes)
        parts << QStringLiteral("%1m").arg(minutes);
    if (rest)
        parts << QStringLiteral("%1s").arg(rest);
    return parts.join(QLatin1Char(' '));
}

} // namespace updater
