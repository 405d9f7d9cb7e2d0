/*
 * Length and axis-aligned box of a full circle, and moving it along with its cached box.
 */
#include "Shx_Circle.h"

#include <cmath>

double Shx_Circle::length() const
{
    return 2.0 * M_PI * m_radius;
}

void Shx_Circle::updateBounds()
{
    boundsMin = center + Shx_Point(-m_radius, -m_radius, 0.0);
    boundsMax = center + Shx_Point(m_radius, m_radius, 0.0);
}

void Shx_Circle::translate(Shx_Point v)
{
    center += v;
    boundsMin += v;
    boundsMax += v;
}
