// Must not compile: a format the compiler cannot see cannot be checked.
#include "TaskWriter.h"

using namespace kerfgenx;

void writeBlock(TaskWriter &writer, const char *format)
{
    writer.emit(format, writer.nextBlock());
}
