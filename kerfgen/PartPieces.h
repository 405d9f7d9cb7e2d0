#pragma once

#include <QList>

#include <initializer_list>

class Shx_Container;
class Shx_Entity;
struct ContourRecord;

namespace kerfgen {

class ProgramWriter;

// Pieces cut from a record's entities while one part is written. The host
// owns the entities; the pieces are ours and go with this list, on every
// path a part writer takes.
class Pieces {
public:
    Pieces() = default;
    Pieces(const Pieces &) = delete;
    Pieces &operator=(const Pieces &) = delete;
    ~Pieces();

    // Cuts `entity` at `distance` from its start (or end) into `first` and
    // `second`. False, with nothing cut, when the entity is too short or
    // cannot be cut.
    bool split(const Shx_Entity *entity, double distance, bool fromStart, Shx_Entity *&first,
               Shx_Entity *&second);

private:
    QList<Shx_Entity *> owned;
};

// The entities of the sections in order; null sections and null entities
// are passed over.
QList<Shx_Entity *> sectionEntities(std::initializer_list<const Shx_Container *> sections);

// Replaces the first entity by its two pieces cut `firstCut` from its start
// and the last one (when it is not also the first) by its pieces cut
// `lastCut` from its end; a distance of 0 leaves that end alone, and an
// entity that cannot be cut stays whole.
QList<Shx_Entity *> withEndPieces(QList<Shx_Entity *> list, Pieces &pieces, double firstCut, double lastCut);

// The area (mm^2) a contour's size class is taken from: the enclosed area,
// with a full circle counting as the disc it cuts out (the plain enclosed
// area leaves circles out, which would class every round part as tiny).
double sizeClassArea(const Shx_Container *path);

// Direction of travel where an entity begins and where it ends.
double directionIn(const Shx_Entity *entity);
double directionOut(const Shx_Entity *entity);

// Signed turn from one direction to another, in [-pi, pi].
double turnAngle(double from, double to);

// Per entity of `list`: whether the tool turns by more than a right angle,
// either way, coming from the entity before it (false for the first). Taken
// before anything is written, since writing moves the entities.
QList<bool> sharpCorners(const QList<Shx_Entity *> &list);

// The rapid from the tool position to where the record's cutting begins.
void writeEntryRapid(ProgramWriter &writer, const ContourRecord &record);
// One cutting move on the record's side of the kerf.
void writeCut(ProgramWriter &writer, const ContourRecord &record, Shx_Entity *entity);

} // namespace kerfgen
