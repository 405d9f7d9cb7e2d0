// Part writers of the laser dialects 13 and 76: contour labels around the
// generic sequence of sections.
#include "ProgramWriter.h"

#include "ContourRecord.h"
#include "ContourWriterFormat.h"
#include "PartPieces.h"

namespace kerfgen {

namespace {

// Dialect 76: the contour codes, each numbered (n x 2 - 1); the label also
// takes the contour number.
constexpr LineFormat kContourLabel76 = "N%d (====CONTOUR %d====)\n";
constexpr LineFormat kFirstContour76 = "N%d Q990051\n";
constexpr LineFormat kLaserOff76 = "N%d Q=P11 (LASER OFF)\n";
static_assert(fits(kContourLabel76, 1, 1, 0) && fits(kFirstContour76, 1, 0, 0) && fits(kLaserOff76, 1, 0, 0),
              "a dialect 76 contour code does not fit");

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
    emitNumbered(*this, Numbering::Odd, kContourLabel76, contourNumber);
    writeEntryRapid(*this, *record);
    if (contourNumber == 1)
        emitNumbered(*this, Numbering::Odd, kFirstContour76);
    writeSections(*this, *record);
    // The laser goes off with the contour; the next rapid must not close a
    // cut again.
    if (lastMoveKind == 2) {
        emitNumbered(*this, Numbering::Odd, kLaserOff76);
        lastMoveKind = 0;
    }
}

} // namespace kerfgen
