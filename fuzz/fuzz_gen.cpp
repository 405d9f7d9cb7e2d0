// ".gen" conversion and the read-back of the converted program, through the
// detection pass as the plug-in runs it.
#include "FuzzSupport.h"
#include "ProgramReader.h"

#include <memory>

using namespace kerfgen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size, "nesting.gen");
    ProgramReader reader(&input.plugin);
    std::unique_ptr<Shx_Container> container(reader.readProgramFile(input.path, Shx_Point(false)));
    if (container)
        container->updateBounds();
    return 0;
}
