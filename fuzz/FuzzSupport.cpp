/*
 * Splits a fuzz input into plug-in settings and program text, then stores the text where the
 * reader can open it.
 */
#include "FuzzSupport.h"

#include "FuzzScratch.h"

FuzzInput::FuzzInput(const uint8_t *data, size_t size, const char *fileName)
{
    static const double kRatios[] = {1.0, 10.0, 20.0, 100.0, 0.0, 0.5};
    const uint8_t first = size > 0 ? data[0] : 0;
    const uint8_t second = size > 1 ? data[1] : 0;
    const size_t skip = size < 2 ? size : 2;
    plugin.setMachineType(first % 76 + 1);
    plugin.codeRatio = kRatios[second % 6];
    plugin.markOffset = Shx_Point(20.0, -5.0);
    plugin.backend = QStringLiteral("nc");
    // Ranges from 0 to 42, since second is at most 255 and 255 / 6 = 42.
    markingEnd = second / 6;
    path = writeScratchFile(fileName, data + skip, size - skip);
}
