#pragma once

#include "KerfGen.h"
#include "ProgramWriter.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Shx_Container;
struct ContourRecord;

// Geometry written in a few words, so a test row reads like a drawing:
//   "L x1 y1 x2 y2"              line
//   "A x1 y1 x2 y2 cx cy cw|ccw"  arc from (x1, y1) to (x2, y2) around (cx, cy)
//   "C cx cy r"                  full circle
// "R x1 y1 x2 y2" is a rapid line. Entries are separated
// by ";", records (marks or parts) by "|".
class Sketch {
public:
    struct Move {
        Shx_Entity *entity;
        bool rapid;
    };

    explicit Sketch(const QString &text);

    const std::vector<Move> &moves() const { return m_moves; }
    // One record per "|" group, its entities in `path`.
    QList<ContourRecord *> records() const;

private:
    std::vector<std::unique_ptr<Shx_Container>> m_paths;
    std::vector<std::unique_ptr<ContourRecord>> m_records;
    std::vector<Move> m_moves;
};

// Runs writer steps into a scratch file, with lineCount at 1 as after a
// header that prints nothing, and returns the text written.
QByteArray writtenBy(KerfGen &plugin, const std::function<void(kerfgen::ProgramWriter &)> &steps);

// Applies options such as "ignore", "right", "t=8", "warmup=5", "origin=3,4".
void applyOptions(KerfGen &plugin, const QString &options);
bool hasOption(const QString &options, const char *name);
