#pragma once

#include "Shx_Point.h"

#include <QList>

class Shx_Entity;
class Shx_Container;
struct ContourRecord;

// remainder(a - pi, 2*pi) + pi: the angle brought into [0, 2*pi].
double normalizeAngle(double a);

// Whether angle a lies on the counter-clockwise sweep from `from` to `to`
// (exchanged first when swapped), with a small tolerance at both ends.
bool angleInSweep(double a, double from, double to, bool swapped);

// Area enclosed by the container's lines and arcs, in mm^2 (always >= 0).
double containerArea(const Shx_Container *container);

// Where cutting of a record begins, given the current tool position.
Shx_Point contourEntryPoint(const ContourRecord *record, const Shx_Point &current);

// Direction of travel of an entity at point p (radians, not normalised).
double tangentAngle(const Shx_Entity *entity, const Shx_Point &p);

// Cuts a line or an arc in two at distance d from its start (or from its
// end), appending two new pieces to `out`. Circles are refused: a full turn
// has no start of its own, so any cut point would be arbitrary.
bool splitEntity(const Shx_Entity *entity, QList<Shx_Entity *> &out, double d, bool fromStart);
