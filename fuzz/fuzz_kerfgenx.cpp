// The cutting-machine plug-in's program reader on arbitrary bytes. The first
// byte chooses the machine family (0 to 4; 0 reads as no family), the second
// the code ratio; the rest is the program. Marker offsets, a torch row and an
// origin are set so that every correction the reader makes runs.
#include "FuzzScratch.h"
#include "KerfGenX.h"
#include "ProgramReader.h"

#include <memory>

using namespace kerfgenx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const double kRatios[] = {1.0, 10.0, 100.0, 0.0, 0.5};
    const uint8_t first = size > 0 ? data[0] : 0;
    const uint8_t second = size > 1 ? data[1] : 0;
    const size_t skip = size < 2 ? size : 2;

    KerfGenX plugin;
    plugin.m_machineType = first % 5;
    plugin.codeRatio = kRatios[second % 5];
    plugin.plateWidth = 1500.0;
    plugin.pointA = Shx_Point(20.0, -5.0);
    plugin.pointB = Shx_Point(-10.0, 15.0);
    plugin.param35 = 300.0;
    plugin.m_nozzleMap = {{1, 400.0}, {2, 350.0}, {4, 250.0}};
    plugin.origin = Shx_Point(5.0, 7.0);
    plugin.filePath = writeScratchFile("plan.mpg", data + skip, size - skip);

    ProgramReader reader(plugin);
    std::unique_ptr<Shx_Container> container(reader.read());
    if (container)
        container->updateBounds();
    return 0;
}
