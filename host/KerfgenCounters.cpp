/*
 * Writes five counters from the plug-in to the stream out() returns, one per line. Lengths are in
 * millimetres with three decimals and counts are plain integers.
 */
#include "KerfgenCounters.h"

#include "HostCommands.h"
#include "QL_GcodeInterface.h"

void printKerfgenCounters(QL_GcodeInterface *plugin)
{
    out() << QStringLiteral("cut length:   %1 mm\n").arg(plugin->cutLength(), 0, 'f', 3)
          << QStringLiteral("rapid length: %1 mm\n").arg(plugin->rapidLength(), 0, 'f', 3)
          << QStringLiteral("mark length:  %1 mm\n").arg(plugin->markLength(), 0, 'f', 3)
          << QStringLiteral("pierces:      %1\n").arg(plugin->pierceCount())
          << QStringLiteral("lines:        %1\n").arg(plugin->lineCount());
}
