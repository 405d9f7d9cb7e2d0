#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One run of a program as its own process, measured from outside the way
// an operator's shell would: wall time from start to exit, the processor
// time it used, and its peak resident memory.
struct ChildRun {
    bool exitedCleanly = false; // exit status 0
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;    // user + system
    double peakMiB = 0.0;
    QByteArray output;          // standard output
};

// Runs `program` with `arguments` in `folder`, with HOME (and so the
// settings store) set to `home`. The peak reported is at least this
// process's own peak so far (the kernel counts it up to the exec), so a
// caller builds its large data in other processes.
ChildRun runChild(const QString &program, const QStringList &arguments, const QString &folder, const QString &home);
