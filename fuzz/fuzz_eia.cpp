// Word-address G-code reader on arbitrary bytes.
#include "FuzzSupport.h"
#include "ProgramReader.h"

#include <memory>

using namespace kerfgen;

// Reads the input as a word-address program and, when a container comes back, recomputes its
// bounds so every entity's bounds code runs too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size, "program.nc");
    ProgramReader reader(&input.plugin);
    std::unique_ptr<Shx_Container> container(reader.readEiaProgram(input.path, input.markingEnd));
    if (container)
        container->updateBounds();
    return 0;
}
