#pragma once

#include "JobFile.h"

#include <QString>

class KerfGen;

// Writes the job's program through a plug-in already set to its dialect,
// handing over what the host hands over: file, settings, sheet.
bool writeJobProgram(KerfGen &plugin, const Job &job, const QString &path);
