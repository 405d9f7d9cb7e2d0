/*
 * Derives an arc's end points, sweep, bulge and bounding box from its center, radius, angles and
 * direction.
 */
#include "Shx_Arc.h"

#include "GeometryOps.h"

#include <cmath>
#include <utility>

Shx_Point Shx_Arc::startPoint() const
{
    return center + Shx_Point::fromPolar(m_radius, m_startAngle);
}

Shx_Point Shx_Arc::endPoint() const
{
    return center + Shx_Point::fromPolar(m_radius, m_endAngle);
}

double Shx_Arc::sweepAngle() const
{
    // Difference in travel direction; e.g. counter-clockwise from 3pi/2 to pi/2 gives -pi, wrapped
    // to pi.
    const double raw = clockwise ? m_startAngle - m_endAngle : m_endAngle - m_startAngle;
    const double s = normalizeAngle(raw);
    if (std::fabs(std::remainder(s, 2.0 * M_PI)) < 1e-8)
        return 2.0 * M_PI;
    return s;
}

double Shx_Arc::bulge() const
{
    // tan of a quarter sweep: a half circle gives 1, negated when clockwise.
    const double b = std::tan(sweepAngle() / 4.0);
    return clockwise ? -b : b;
}

void Shx_Arc::updateBounds()
{
    const Shx_Point s = startPoint();
    const Shx_Point e = endPoint();
    const Shx_Point lo = Shx_Point::componentMin(s, e);
    const Shx_Point hi = Shx_Point::componentMax(s, e);
    double minX = lo.x, minY = lo.y, maxX = hi.x, maxY = hi.y;

    // Look at the arc counter-clockwise to test which axis directions it crosses.
    const double from = clockwise ? m_endAngle : m_startAngle;
    const double to = clockwise ? m_startAngle : m_endAngle;
    if (angleInSweep(M_PI / 2.0, from, to, false))
        maxY = center.y + m_radius;
    if (angleInSweep(3.0 * M_PI / 2.0, from, to, false))
        minY = center.y - m_radius;
    if (angleInSweep(M_PI, from, to, false))
        minX = center.x - m_radius;
    if (angleInSweep(0.0, from, to, false))
        maxX = center.x + m_radius;
    boundsMin = Shx_Point(minX, minY, 0.0);
    boundsMax = Shx_Point(maxX, maxY, 0.0);
}

void Shx_Arc::translate(Shx_Point v)
{
    center += v;
    boundsMin += v;
    boundsMax += v;
}

void Shx_Arc::reverse()
{
    // Swapped angles with flipped direction trace the same points backwards, with the same sweep.
    std::swap(m_startAngle, m_endAngle);
    clockwise = !clockwise;
}
