#pragma once

#include "JobFile.h"

#include <QString>

// A generated sheet: `parts` contours, each a lead-in, `pathMoves` short
// moves (lines and arcs by turns) and a lead-out, on a 3000 x 1500 sheet,
// dialect 1 with three decimals. Coordinates have three decimals and angles are
// whole degrees, as a CAM system writes them. With a path, the job file is
// written too; the job returned is exactly what reading that file builds.
Job generateSheetJob(int parts, int pathMoves, const QString &jobPath = QString());

// How many moves a job holds, sheet outline included.
long moveCount(const Job &job);

// True when two jobs hold the same entities, bit for bit, in the same
// records.
bool sameJob(const Job &a, const Job &b);
