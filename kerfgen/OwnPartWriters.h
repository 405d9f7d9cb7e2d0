#pragma once

#include "ProgramWriter.h"

namespace kerfgen {

struct Dialect;

// A dialect's own part writer, which wraps every contour in its own framing.
using OwnPartWriter = void (ProgramWriter::*)(ContourRecord *record);

// The own part writer of a dialect whose catalogue row names one, else null
// (the generic part writer serves it).
OwnPartWriter ownPartWriter(const Dialect &row);

} // namespace kerfgen
