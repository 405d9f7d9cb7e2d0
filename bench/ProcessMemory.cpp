/*
 * Reads this process's memory lines from /proc/self/status and restarts the kernel's peak count.
 */
#include "ProcessMemory.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <cstring>

long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void resetPeak()
{
    if (std::FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        // On Linux, writing 5 to clear_refs resets VmHWM to the current resident size.
        std::fputs("5", f);
        std::fclose(f);
    }
}
