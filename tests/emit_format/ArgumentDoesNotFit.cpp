// Must not compile: a block number printed from a double.
#include "TaskWriter.h"

void writeBlock(TaskWriter &writer)
{
    writer.emit("N%d M07", 1.5);
}
