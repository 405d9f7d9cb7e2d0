#pragma once

#include "ProgramWriter.h"

// A dialect's own part writer, which wraps every contour in its own framing.
using OwnPartWriter = void (ProgramWriter::*)(ContourRecord *record);

// The part writer of a dialect that has one, else null (the generic one).
OwnPartWriter ownPartWriter(int dialect);
