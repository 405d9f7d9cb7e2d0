/*
 * Prints the dialect's closing lines, looked up by machine type, with empty step values.
 */
#include "ProgramWriter.h"

#include "FooterTable.h"
#include "KerfGen.h"

namespace kerfgen {

bool ProgramWriter::writeFooter()
{
    printDialectText(*this, footerText(plugin->m_machineType), StepValues());
    return true;
}

} // namespace kerfgen
