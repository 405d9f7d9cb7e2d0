#include "ProgramWriter.h"

#include "KerfGen.h"

bool ProgramWriter::writeHeader(const QString &)
{
    plugin->m_lineCount = 1;
    return file != nullptr;
}
