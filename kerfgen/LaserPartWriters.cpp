// Part writers of the laser dialects 13 and 76: contour labels around the
// generic sequence of sections.
#include "ProgramWriter.h"

#include "ContourRecord.h"
#include "ContourWriterFormat.h"
#include "PartPieces.h"

namespace {

void writeSections(ProgramWriter &writer, const ContourRecord &record)
{
    for (Shx_Entity *entity : sectionEntities({record.leadIn, record.path, record.pathExtra, record.tail}))
        writeCut(writer, record, entity);
}

} // namespace

void ProgramWriter::writePart13(ContourRecord *record)
{
    writeEntryRapid(*this, *record);
    // Labels run N10, N12, N14 ...; the first one also opens the program.
    if (contourNumber == 0) {
        contourNumber = 10;
        emit("N%d\n", contourNumber);
        emit("Q990051\n");
    } else {
        emit("N%d\n", contourNumber);
    }
    contourNumber += 2;
    writeSections(*this, *record);
}

void ProgramWriter::writePart76(ContourRecord *record)
{
    ++contourNumber;
    emitNumbered(*this, Numbering::Odd, "N%d (====CONTOUR %d====)\n", contourNumber);
    writeEntryRapid(*this, *record);
    if (contourNumber == 1)
        emitNumbered(*this, Numbering::Odd, "N%d Q990051\n");
    writeSections(*this, *record);
    // The laser goes off with the contour; the next rapid must not close a
    // cut again.
    if (lastMoveKind == 2) {
        emitNumbered(*this, Numbering::Odd, "N%d Q=P11 (LASER OFF)\n");
        lastMoveKind = 0;
    }
}
