/*
 * Shared helpers of the part writers. Pieces keeps the entities split off a record's host-owned
 * entities until one part is written. sectionEntities flattens record sections into one list, and
 * withEndPieces splits its end entities. The direction helpers find corners before writing moves
 * the entities. The last two send moves through the ProgramWriter from its current position.
 */
#include "PartPieces.h"

#include "ContourRecord.h"
#include "GeometryOps.h"
#include "ProgramWriter.h"
#include "Shx_Container.h"

#include <cmath>

namespace kerfgen {

Pieces::~Pieces()
{
    // Only pieces made by split are deleted; the record's own entities are left alone.
    qDeleteAll(owned);
}

bool Pieces::split(const Shx_Entity *entity, double distance, bool fromStart, Shx_Entity *&first,
                   Shx_Entity *&second)
{
    QList<Shx_Entity *> cut;
    // A split that fails or yields other than two entities deletes whatever it made, leaving first
    // and second untouched.
    if (!splitEntity(entity, cut, distance, fromStart) || cut.size() != 2) {
        qDeleteAll(cut);
        return false;
    }
    // The pieces live until this Pieces goes, so a list holding them must not be used after it.
    owned += cut;
    first = cut.at(0);
    second = cut.at(1);
    return true;
}

QList<Shx_Entity *> sectionEntities(std::initializer_list<const Shx_Container *> sections)
{
    QList<Shx_Entity *> list;
    for (const Shx_Container *section : sections) {
        if (!section)
            continue;
        for (Shx_Entity *entity : section->children) {
            if (entity)
                list.append(entity);
        }
    }
    return list;
}

QList<Shx_Entity *> withEndPieces(QList<Shx_Entity *> list, Pieces &pieces, double firstCut, double lastCut)
{
    Shx_Entity *first = nullptr;
    Shx_Entity *second = nullptr;
    // The end first: cutting the first entity would make a new last one.
    if (lastCut > 0.0 && list.size() > 1 && pieces.split(list.last(), lastCut, false, first, second)) {
        list.last() = first;
        list.append(second);
    }
    if (firstCut > 0.0 && !list.isEmpty() && pieces.split(list.first(), firstCut, true, first, second)) {
        list.first() = second;
        list.prepend(first);
    }
    return list;
}

double sizeClassArea(const Shx_Container *path)
{
    double area = containerArea(path);
    if (!path)
        return area;
    for (const Shx_Entity *entity : path->children) {
        if (entity && entity->isCircle())
            area += M_PI * entity->radius() * entity->radius();
    }
    return area;
}

double directionIn(const Shx_Entity *entity)
{
    return tangentAngle(entity, entity->startPoint());
}

double directionOut(const Shx_Entity *entity)
{
    return tangentAngle(entity, entity->endPoint());
}

double turnAngle(double from, double to)
{
    // For example, from 6.1 to 0.1 gives -6.0 minus one turn of 2 pi, about +0.28, not -6.0.
    return std::remainder(to - from, 2.0 * M_PI);
}

QList<bool> sharpCorners(const QList<Shx_Entity *> &list)
{
    QList<bool> corners;
    // A reversal (a turn of pi) counts as sharp, as does any turn beyond pi/2 either way.
    for (int i = 0; i < list.size(); ++i)
        corners.append(i > 0 && std::fabs(turnAngle(directionOut(list.at(i - 1)), directionIn(list.at(i)))) > M_PI / 2.0);
    return corners;
}

void writeEntryRapid(ProgramWriter &writer, const ContourRecord &record)
{
    writer.writeRapidTo(contourEntryPoint(&record, writer.current));
}

void writeCut(ProgramWriter &writer, const ContourRecord &record, Shx_Entity *entity)
{
    writer.writeMove(entity, writer.current, false, record.kerfRight);
}

} // namespace kerfgen
