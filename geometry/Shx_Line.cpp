/*
 * Bounds, moving and reversing of a straight segment; reversing keeps the same box, so it is left
 * alone.
 */
#include "Shx_Line.h"

#include <utility>

void Shx_Line::updateBounds()
{
    boundsMin = Shx_Point::componentMin(start, end);
    boundsMax = Shx_Point::componentMax(start, end);
}

void Shx_Line::translate(Shx_Point v)
{
    start += v;
    end += v;
    boundsMin += v;
    boundsMax += v;
}

void Shx_Line::reverse()
{
    std::swap(start, end);
}
