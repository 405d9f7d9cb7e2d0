#pragma once

#include "QGX_Task.h"
#include "Shx_Container.h"
#include "Shx_Point.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// One plan for the cutting-machine plug-in as the host hands it over: the
// machine family, integer-keyed parameters, sheet, origin, torch maps, the
// family 2 speed table and the tasks. The job owns every task and container
// it builds; the plug-in only borrows them.
struct KerfgenxJob {
    int family = 0;
    QMap<int, QVariant> parameters;
    std::unique_ptr<Shx_Container> sheet;
    bool hasOrigin = false;
    Shx_Point origin;
    bool hasNozzleMap = false;
    QMap<int, double> nozzleMap;
    QMap<int, double> extraMap;
    bool hasSpeedTable = false;
    QList<QMap<QVariant, QVariant>> speedTable;
    QList<QGX_Task *> tasks;

    std::vector<std::unique_ptr<Shx_Container>> containers;
    std::vector<std::unique_ptr<QGX_Task>> ownedTasks;
};

class QL_GcodeXInterface;

// Hands a job to the plug-in in the order it relies on, with the program
// file to write or read.
void configureKerfgenx(QL_GcodeXInterface *plugin, KerfgenxJob &job, const QString &programPath);

// Reads the job file, loads the plug-in and hands it the job for the
// program at programPath; null after telling why.
QL_GcodeXInterface *kerfgenxForJob(const QString &jobPath, const QString &programPath, KerfgenxJob &job);

// The parameter id a settings name stands for ("CodeRatio" -> 0), or -1.
int kerfgenxParameterId(const QString &name);

// Reads a kerfgenx job file (JSON, see the README). On failure returns false
// and sets `error` to one line naming the file and the offending field.
bool loadKerfgenxJob(const QString &path, KerfgenxJob &job, QString &error);
