#pragma once

#include "Shx_Point.h"

#include <QList>
#include <QMap>
#include <QString>

class KerfGenX;
class Shx_Container;
class Shx_Entity;

namespace kerfgenx {

// Reads a program of the plug-in's machine family back into geometry: every
// traverse, cut, marking move and drilled hole becomes an entity, in program
// order, tagged with its move kind.
class ProgramReader {
public:
    explicit ProgramReader(KerfGenX &owner);

    // A new container the caller owns, or null when the file cannot be opened.
    Shx_Container *read();

private:
    // The reader's state between lines.
    enum LineClass { Traversing = 1, Cutting = 2, PathMarking = 3, Drilling = 4, TextMarking = 5 };

    struct Move {
        Shx_Point target; // absolute
        Shx_Point offset; // centre relative to the start (arcs)
        Shx_Point step;   // the target as read, for incremental moves
    };

    void handleLine(const QString &line);
    int classOf(const QString &line) const;
    void applyToolOffsets(int from, int to);
    Shx_Point markerOffset(int lineClassOf) const;
    void readTorchLine(const QString &line);
    void placeTorches();
    bool readMove(const QString &line, Move &move);
    void traverse(const QString &line, const Move &move);
    void cut(const QString &line, const Move &move);
    void drill(const QString &line);
    void add(Shx_Entity *entity, int moveKind);
    void addLine(const Shx_Point &from, const Shx_Point &to, int moveKind);
    int moveKindOfClass() const;

    KerfGenX *plugin;
    Shx_Point origin;
    Shx_Point current;
    QMap<int, Shx_Point> torchPositions;
    QList<int> activeTorches;
    int lineClass = Traversing;
    double drillDiameter = 10.0;
    Shx_Container *result = nullptr;
};

} // namespace kerfgenx
