// ".gen" conversion on arbitrary bytes, without the detection pass in front
// (which passes a file on to the conversion only when "GENERAL_DATA" comes
// before any "G"), then the read-back of what was converted.
#include "FuzzSupport.h"
#include "ProgramReader.h"

#include <memory>

using namespace kerfgen;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size, "conversion.gen");
    ProgramReader reader(&input.plugin);
    std::unique_ptr<Shx_Container> container(reader.convertGenProgram(input.path));
    if (container)
        container->updateBounds();
    return 0;
}
