// Must not compile: a block number printed from a double.
#include "TaskWriter.h"

using namespace kerfgenx;

void writeBlock(TaskWriter &writer)
{
    writer.emit("N%d M07", 1.5);
}
