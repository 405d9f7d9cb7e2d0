#include "OwnPartWriters.h"

namespace {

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

OwnPartWriter ownPartWriter(int dialect)
{
    for (const OwnPartRow &row : kOwnPartWriters) {
        if (row.dialect == dialect)
            return row.writer;
    }
    return nullptr;
}
