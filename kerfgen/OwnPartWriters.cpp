#include "OwnPartWriters.h"

#include "DialectCatalogue.h"

namespace kerfgen {

namespace {

// Which writer serves a dialect whose part column says "own"; whether a
// dialect has one at all is the catalogue's to say.
struct OwnPartRow {
    int dialect;
    OwnPartWriter writer;
};

const OwnPartRow kOwnPartWriters[] = {
    {13, &ProgramWriter::writePart13},
    {71, &ProgramWriter::writePart71},
    {72, &ProgramWriter::writePart72},
    {74, &ProgramWriter::writePart74},
    {75, &ProgramWriter::writePart75},
    {76, &ProgramWriter::writePart76},
};

} // namespace

OwnPartWriter ownPartWriter(const Dialect &row)
{
    if (row.part == PartWriter::Generic)
        return nullptr;
    for (const OwnPartRow &own : kOwnPartWriters) {
        if (own.dialect == row.number)
            return own.writer;
    }
    return nullptr;
}

} // namespace kerfgen
