#pragma once

#include "ContourRecord.h"
#include "Shx_Container.h"
#include "Shx_Point.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

// One sheet's work as the host hands it to the plug-in. The job owns every
// container and record it builds; the plug-in only borrows them.
struct Job {
    int dialect = 0;
    QVariantMap settings;
    std::unique_ptr<Shx_Container> sheet;
    bool hasOrigin = false;
    Shx_Point origin;
    std::vector<std::unique_ptr<ContourRecord>> marks;
    std::vector<std::unique_ptr<ContourRecord>> parts;
    std::vector<std::unique_ptr<Shx_Container>> sections;

    QList<ContourRecord *> markList() const;
    QList<ContourRecord *> partList() const;
};

// A job of its own with the same settings and a copy of every entity: the
// plug-in moves the entities it writes onto the tool path, so each program
// written from one loaded job needs a fresh copy.
Job copyJob(const Job &job);

// Reads a job file (JSON, see the README); dialects run from 1 to
// dialectCount. On failure returns false and sets `error` to one line naming
// the file and the offending field.
bool loadJob(const QString &path, int dialectCount, Job &job, QString &error);
