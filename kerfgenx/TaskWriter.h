#pragma once

#include "Shx_Point.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class KerfGenX;
class Shx_Entity;
class Shx_Container;

namespace kerfgenx {

// Move kinds of the move routine.
namespace MoveKind {
constexpr int Traverse = 1;
constexpr int Cut = 2;
constexpr int PathMark = 3; // counted as cutting length
constexpr int TextMark = 4;
} // namespace MoveKind

// The writer of one program: collects the program lines in memory, turns
// moves into G-code lines and keeps the plug-in's totals.
class TaskWriter {
public:
    explicit TaskWriter(KerfGenX &owner);

    int lastMoveKind = 0;
    int lineNumber = 0; // behind the N block numbers; the first block is N1
    Shx_Point current;
    QStringList lines;
    KerfGenX *plugin;

    // printf-style; every piece between "\n" becomes a line (empty pieces
    // are dropped). Adds the number of lines held to the plug-in's tally.
    bool emit(const char *format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(2, 3);
    // Same, but the text goes onto the end of the last line.
    bool emitAppend(const char *format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(2, 3);

    QString formatNumber(double value, bool withSign = false) const;
    // The next N block number.
    int nextBlock() { return ++lineNumber; }

    // Writes one line, arc or circle, joined to the tool position first
    // (this changes the caller's entity), and moves the tool to its end.
    void move(Shx_Entity *entity, int kind);
    void moveTo(const Shx_Point &point);
    // Every child of the container, when set, through move().
    void moveAll(const Shx_Container *container, int kind);

    // Cuts a line or an arc d from its start (or its end) into two new
    // pieces owned by the caller; false when it is shorter than d + 0.5.
    static bool splitNearEnd(const Shx_Entity *entity, double d, bool fromStart, Shx_Entity *&first,
                             Shx_Entity *&second);

    // User text for a %s argument. The formatter reads %s as UTF-8 (the file
    // gets the local 8-bit encoding when it is written); a line break would
    // start a program line of its own, so it becomes a space.
    static QByteArray text(const QString &value);

private:
    void append(const QString &formatted, bool toLastLine);
    QString coordinate(double value) const;
    void writeMoveLine(const Shx_Entity *entity, int kind);
    void writeFullTurn(Shx_Entity *circle, int kind);
    // Drawing coordinates relative to the origin to the machine axes of the
    // family, and back.
    Shx_Point toMachine(const Shx_Point &relative) const;
    Shx_Point fromMachine(const Shx_Point &machine) const;
    Shx_Point turnOffset(const Shx_Point &offset) const;
    Shx_Point printedPosition(const Shx_Point &end) const;
};

} // namespace kerfgenx
