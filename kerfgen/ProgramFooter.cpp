#include "ProgramWriter.h"

bool ProgramWriter::writeFooter()
{
    return true;
}
