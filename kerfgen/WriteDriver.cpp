// The order of a program: header, sheet tour, marking pass, parts, return
// to the program zero, footer.
#include "ProgramWriter.h"

#include "ContourRecord.h"
#include "DialectCatalogue.h"
#include "GeometryOps.h"
#include "KerfGen.h"
#include "OwnPartWriters.h"
#include "Shx_Container.h"
#include "Shx_Line.h"

namespace kerfgen {

bool ProgramWriter::writeProgram(const QList<ContourRecord *> &marks, const QList<ContourRecord *> &parts)
{
    // An unknown dialect would give a file with no text in it, reported as
    // written; refuse it before anything is touched.
    if (parts.isEmpty() || !dialect(plugin->m_machineType))
        return false;
    file = std::fopen(plugin->fileName.toLocal8Bit().constData(), "w");
    if (!file)
        return false;
    constexpr std::size_t kFileBuffer = std::size_t(1) << 18;
    fileBuffer.reset(new char[kFileBuffer]);
    std::setvbuf(file, fileBuffer.get(), _IOFBF, kFileBuffer);

    writeHeader(plugin->fileName);
    writeSheetTour();

    if (!marks.isEmpty()) {
        current += plugin->markOffset;
        beginMarking();
        for (const ContourRecord *record : marks)
            writeMarking(record);
        endMarking(plugin->origin);
        current -= plugin->markOffset;
    }

    // The first part of a hole-program dialect carries the process
    // parameters; every other part goes through writePart.
    const bool firstHole = dialect(plugin->m_machineType)->part == PartWriter::OwnFirstHole;
    for (int i = 0; i < parts.size(); ++i) {
        if (firstHole && i == 0)
            writeFirstPart75(parts.at(i));
        else
            writePart(parts.at(i));
    }

    if (plugin->returnHome)
        writeRapidTo(plugin->origin);
    writeFooter();

    // A full disk shows as a stream error or a failed close: the program on
    // disk is then incomplete and must not be reported as written.
    const bool written = !std::ferror(file);
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    return written && closed;
}

void ProgramWriter::writeSheetTour()
{
    Shx_Container *sheet = plugin->sheet;
    if (!plugin->checkPlate || !sheet || sheet->isEmpty())
        return;
    if (Shx_Entity *first = sheet->children.first())
        writeRapidTo(first->startPoint());
    for (Shx_Entity *entity : sheet->children)
        writeMove(entity, current, true, false);
}

void ProgramWriter::writePart(ContourRecord *record)
{
    if (!record)
        return;
    const Dialect *row = dialect(plugin->m_machineType);
    if (const OwnPartWriter own = row ? ownPartWriter(*row) : nullptr) {
        (this->*own)(record);
        return;
    }
    writeRapidTo(contourEntryPoint(record, current));
    for (Shx_Container *section : {record->leadIn, record->path, record->pathExtra, record->tail}) {
        if (!section || section->isEmpty())
            continue;
        for (Shx_Entity *entity : section->children)
            writeMove(entity, current, false, record->kerfRight);
    }
}

void ProgramWriter::writeRapidTo(const Shx_Point &point)
{
    Shx_Line rapid(current, point);
    writeMove(&rapid, current, true, false);
}

} // namespace kerfgen
