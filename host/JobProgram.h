#pragma once

#include "JobFile.h"

#include <QString>

class QL_GcodeInterface;

// Writes the job's program through the kerfgen plug-in, already set to its
// dialect, handing over what any job hands over: file, settings, sheet.
bool writeJobProgram(QL_GcodeInterface *plugin, const Job &job, const QString &path);
