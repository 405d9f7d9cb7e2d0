#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

class QL_GcodeInterface;
class QL_GcodeXInterface;

// One command of the host: its name, its argument synopsis, and what runs it.
// The arguments exclude the command's own name; the result is the exit status.
struct HostCommand {
    const char *name;
    const char *synopsis;
    int (*run)(const QStringList &args);
};

// Standard output as UTF-8 text.
QTextStream &out();
// Prints "quorlex-host: <message>" on standard error.
void fail(const QString &message);
// The kerfgen plug-in cast to its interface, or null after telling why.
QL_GcodeInterface *loadKerfGen();
// The kerfgenx plug-in cast to its interface, or null after telling why.
QL_GcodeXInterface *loadKerfGenX();

// The commands, one per file.
int listCommand(const QStringList &args);
int checkCommand(const QStringList &args);
int readCommand(const QStringList &args);
int kerfgenxWriteCommand(const QStringList &args);
int kerfgenxReadCommand(const QStringList &args);
int writeCommand(const QStringList &args);
int updateCommand(const QStringList &args);
int camCommand(const QStringList &args);
int nestCommand(const QStringList &args);
