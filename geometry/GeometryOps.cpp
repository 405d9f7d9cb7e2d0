/*
 * Stateless helpers over the entity model: angle wrapping and sweep tests, enclosed area, the
 * point where cutting of a contour starts, tangent direction, and cutting a line or arc in two.
 * Angles are radians wrapped with std::remainder. Only splitEntity allocates, and its new pieces
 * belong to the caller.
 */
#include "GeometryOps.h"

#include "ContourRecord.h"
#include "Shx_Arc.h"
#include "Shx_Container.h"
#include "Shx_Line.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 2.0 * M_PI;
}

double normalizeAngle(double a)
{
    // Example: -pi/2 gives remainder(-3pi/2, 2pi) + pi = pi/2 + pi = 3pi/2.
    return std::remainder(a - M_PI, kTwoPi) + M_PI;
}

bool angleInSweep(double a, double from, double to, bool swapped)
{
    if (swapped)
        std::swap(from, to);
    if (std::fabs(std::remainder(to - from, kTwoPi)) < 1e-8)
        return true;
    // Span is the counter-clockwise angle from `from` to `to` plus 5e-9; a is inside when its
    // offset past `from`, or its distance before `to`, fits in it. Example: from 0 to pi/2 with a
    // = pi/4 gives offset pi/4, inside.
    const double span = std::remainder(to - from - M_PI, kTwoPi) + M_PI + 5e-9;
    return span >= std::remainder(a - from - M_PI, kTwoPi) + M_PI
        || span >= std::remainder(to - a - M_PI, kTwoPi) + M_PI;
}

static double chordTerm(const Shx_Point &s, const Shx_Point &e)
{
    return (e.y + s.y) * (e.x - s.x) * 0.5;
}

double containerArea(const Shx_Container *container)
{
    if (!container)
        return 0.0;
    double sum = 0.0;
    // Lines add shoelace trapezoid terms; an arc adds its chord's term minus the segment r^2(h -
    // sin h cos h), h being half the signed sweep. Circles and other kinds add nothing.
    for (const Shx_Entity *child : container->children) {
        if (!child)
            continue;
        if (child->isLine()) {
            sum += chordTerm(child->startPoint(), child->endPoint());
        } else if (child->isArc()) {
            const auto *arc = static_cast<const Shx_Arc *>(child);
            sum += chordTerm(arc->startPoint(), arc->endPoint());
            const double r2 = arc->radius() * arc->radius();
            const double h = arc->sweepAngle() * (arc->isClockwise() ? -1.0 : 1.0) * 0.5;
            sum -= h * r2 - std::cos(h) * r2 * std::sin(h);
        }
    }
    // A counter-clockwise unit square sums to -1, so the sign only tells direction.
    return std::fabs(sum);
}

Shx_Point contourEntryPoint(const ContourRecord *record, const Shx_Point &current)
{
    if (!record || !record->path || record->path->isEmpty())
        return current;
    if (record->leadIn && !record->leadIn->isEmpty() && record->leadIn->children.first())
        return record->leadIn->children.first()->startPoint();
    const Shx_Entity *first = record->path->children.first();
    if (!first)
        return current;
    // A full circle has no start: cutting enters at the circle point facing the current position.
    if (first->isCircle()) {
        const Shx_Point c = first->centerPoint();
        return c + Shx_Point::fromPolar(first->radius(), c.angleTo(current));
    }
    return first->startPoint();
}

double tangentAngle(const Shx_Entity *entity, const Shx_Point &p)
{
    if (!entity)
        return 0.0;
    if (entity->isLine())
        return entity->startPoint().angleTo(entity->endPoint());
    if (entity->isArc()) {
        const double radial = entity->centerPoint().angleTo(p);
        // Example: counter-clockwise about the origin, p = (1, 0) gives pi/2, straight up.
        return entity->isClockwise() ? radial - M_PI / 2.0 : radial + M_PI / 2.0;
    }
    return 0.0;
}

bool splitEntity(const Shx_Entity *entity, QList<Shx_Entity *> &out, double d, bool fromStart)
{
    if (!entity || entity->isCircle() || !(entity->isLine() || entity->isArc()))
        return false;
    const double len = entity->length();
    if (len < d + 0.5)
        return false;
    if (entity->isArc()) {
        const auto *arc = static_cast<const Shx_Arc *>(entity);
        // Arc length d becomes angle d/r, taken backwards on clockwise arcs; e.g. r = 10 and d = 5
        // from the start of a counter-clockwise arc at 0 cuts at 0.5 rad.
        double delta = d / arc->radius();
        if (arc->isClockwise())
            delta = -delta;
        const double t = fromStart ? arc->startAngle() + delta : arc->endAngle() - delta;
        out.append(new Shx_Arc(arc->center, arc->radius(), arc->startAngle(), t, arc->isClockwise()));
        out.append(new Shx_Arc(arc->center, arc->radius(), t, arc->endAngle(), arc->isClockwise()));
        return true;
    }
    const Shx_Point start = entity->startPoint();
    const Shx_Point end = entity->endPoint();
    const double a = start.angleTo(end);
    const double s = fromStart ? d : len - d;
    const Shx_Point p = start + Shx_Point::fromPolar(s, a);
    out.append(new Shx_Line(start, p));
    out.append(new Shx_Line(p, end));
    return true;
}
