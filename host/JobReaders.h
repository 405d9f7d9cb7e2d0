#pragma once

#include "JobFile.h"

// The two ways a job file is read; loadJob tries the first, then the second.

// Builds the job while the file streams in, in one block of memory. Answers
// false, with `job` in no particular state, for anything it does not take as
// it stands: every fault, and JSON it leaves to the document reader
// (escaped or non-ASCII text, repeated keys, numbers too long).
bool readJobStream(const QString &path, int dialectCount, Job &job);

// Reads the whole file as one JSON document, then the job from it; on
// failure sets `error` to one line naming the file and the field at fault.
bool readJobDocument(const QString &path, int dialectCount, Job &job, QString &error);
