#pragma once

// The cutting tasks the host builds and hands to the plug-in's writeProgram.
// The host compiles this header into itself: the field order and the order
// of the virtual operations of every class are a binary contract, so never
// reorder, insert or remove anything. Everything is inline so that a host
// needs no code of the plug-in to create the tasks.
//
// Layout choices where the host contract leaves them open:
// - A part holds its texts by value (QList<QGX_TextRecord>) and its holes by
//   pointer (QList<QGX_HoleTask *>), like its contours and marking paths.
// - No task owns what it points to: the host creates and deletes every task,
//   container and hole; the plug-in only reads them (its writers move the
//   entities onto the running tool position, as they do for kerfgen).
// - The lengths a part reports are derived from its contours and marking
//   paths, so they cannot disagree with the geometry handed over.

#include "ContourRecord.h"
#include "GeometryOps.h"
#include "Shx_Container.h"
#include "Shx_Point.h"

#include <QList>
#include <QString>

// What each task class answers from kind().
namespace TaskKind {
constexpr int Part = 1;
constexpr int ContourRecord = 2;
constexpr int SingleContour = 3;
constexpr int Strip = 4;
constexpr int Hole = 5;
constexpr int SeparatingCut = 6;
} // namespace TaskKind

class QGX_Task {
public:
    virtual ~QGX_Task() = default;
    virtual int kind() const = 0;
    // Where the task begins, given the current tool position.
    virtual Shx_Point position(const Shx_Point &) const { return {0, 0, 0}; }
    virtual Shx_Point position2(const Shx_Point &) const { return {0, 0, 0}; }
    virtual double cutLength() const { return 0.0; }
    virtual double markLength() const { return 0.0; }
};

// One text to be marked on a part; plain record, no virtual operations.
struct QGX_TextRecord {
    QString text;
    Shx_Point position;
    double height = 0.0; // millimetres; the marking head knows whole heights only
    double angle = 0.0;  // radians, counter-clockwise from +X
};

// A drilled hole (kind 5). The family 2 program also copies one per drill
// tool to collect the centres of that tool's holes in `points`.
class QGX_HoleTask : public QGX_Task {
public:
    Shx_Point center;
    double diameter = 0.0;
    int tool = 0;
    double paramA = 0.0;
    double paramB = 0.0;
    double depthOffset = 0.0;
    QList<Shx_Point> points; // a copy shares the list (implicitly shared)

    int kind() const override { return TaskKind::Hole; }
    Shx_Point position(const Shx_Point &) const override { return center; }
    Shx_Point position2(const Shx_Point &) const override { return center; }
};

// A contour with its four sections (kind 2), in the order and meaning of
// ContourRecord.
class QGX_ContourTask : public QGX_Task {
public:
    Shx_Container *leadIn = nullptr;
    Shx_Container *tail = nullptr;
    Shx_Container *path = nullptr;
    Shx_Container *pathExtra = nullptr;
    bool areaClassed = false;
    bool kerfRight = false; // G42 when set, G41 otherwise

    int kind() const override { return TaskKind::ContourRecord; }
    Shx_Point position(const Shx_Point &current) const override
    {
        ContourRecord record;
        record.leadIn = leadIn;
        record.path = path;
        return contourEntryPoint(&record, current);
    }
    double cutLength() const override
    {
        double total = 0.0;
        for (const Shx_Container *section : {leadIn, path, pathExtra, tail}) {
            if (section)
                total += section->length();
        }
        return total;
    }
};

// A contour held in one container of moves (kind 3); also the form of a
// part's marking paths.
class QGX_SingleContourTask : public QGX_Task {
public:
    Shx_Container *moves = nullptr;

    int kind() const override { return TaskKind::SingleContour; }
    Shx_Point position(const Shx_Point &current) const override
    {
        ContourRecord record;
        record.path = moves;
        return contourEntryPoint(&record, current);
    }
    double cutLength() const override { return moves ? moves->length() : 0.0; }
};

// The cut that closes a section of the family 2 program (kind 6); laid out
// like a single-container contour.
class QGX_SeparatingCutTask : public QGX_SingleContourTask {
public:
    int kind() const override { return TaskKind::SeparatingCut; }
};

// One strip of the strip-cutting machine (kind 4): cut by `torch` from
// `first` to `second`.
class QGX_StripTask : public QGX_Task {
public:
    Shx_Point first;
    Shx_Point second;
    int torch = 0;

    int kind() const override { return TaskKind::Strip; }
    Shx_Point position(const Shx_Point &) const override { return first; }
    Shx_Point position2(const Shx_Point &) const override { return second; }
};

// A part (kind 1): its contours in cutting order, its marking paths, texts
// and holes.
class QGX_PartTask : public QGX_Task {
public:
    QList<QGX_Task *> contours;
    QList<QGX_SingleContourTask *> markPaths;
    QList<QGX_TextRecord> texts;
    QList<QGX_HoleTask *> holes;
    QString name;
    qint64 reserved = 0; // the host's own; the plug-in never reads it
    double weight = 0.0; // kilograms

    int kind() const override { return TaskKind::Part; }
    double cutLength() const override
    {
        double total = 0.0;
        for (const QGX_Task *contour : contours) {
            if (contour)
                total += contour->cutLength();
        }
        return total;
    }
    double markLength() const override
    {
        double total = 0.0;
        for (const QGX_SingleContourTask *mark : markPaths) {
            if (mark)
                total += mark->cutLength();
        }
        return total;
    }
};
