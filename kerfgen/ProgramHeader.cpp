/*
 * Starts a program by restarting the line count, recording the sheet size when the sheet box is
 * not inverted, and printing the dialect's header with the dialect-formatted program name.
 */
#include "ProgramWriter.h"

#include "HeaderTable.h"
#include "KerfGen.h"
#include "ProgramName.h"

namespace kerfgen {

bool ProgramWriter::writeHeader(const QString &programPath)
{
    KerfGen &settings = *plugin;
    settings.m_lineCount = 1;
    StepValues values;
    // An empty sheet has the inverted "nothing" box: it sizes like no sheet.
    if (settings.sheet && settings.sheet->boundsMin.x <= settings.sheet->boundsMax.x) {
        values.width = settings.sheet->boundsMax.x - settings.sheet->boundsMin.x;
        values.height = settings.sheet->boundsMax.y - settings.sheet->boundsMin.y;
        settings.sheetWidth = values.width;
        settings.sheetHeight = values.height;
    }
    // The line count and sheet size are set even without an open file; only the printing needs
    // one.
    if (!file)
        return false;
    values.programName = programName(settings.m_machineType, programPath);
    printDialectText(*this, headerText(settings.m_machineType), values);
    return true;
}

} // namespace kerfgen
