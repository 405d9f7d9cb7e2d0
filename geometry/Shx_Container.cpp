/*
 * Container operations fan out over the children, skipping null entries; the destructor deletes
 * every child, so entities put in a container belong to it.
 */
#include "Shx_Container.h"

Shx_Container::~Shx_Container()
{
    for (Shx_Entity *child : children)
        delete child;
}

double Shx_Container::length() const
{
    double sum = 0.0;
    for (const Shx_Entity *child : children)
        if (child)
            sum += child->length();
    return sum;
}

void Shx_Container::updateBounds()
{
    // An empty container keeps this inverted box on purpose: callers test for it.
    boundsMin = Shx_Point(1e10, 1e10, 0.0);
    boundsMax = Shx_Point(-1e10, -1e10, 0.0);
    for (Shx_Entity *child : children) {
        if (!child)
            continue;
        // Children refresh first, so nested containers are current before their box is merged.
        child->updateBounds();
        boundsMin = Shx_Point::componentMin(boundsMin, child->boundsMin);
        boundsMax = Shx_Point::componentMax(boundsMax, child->boundsMax);
    }
}

void Shx_Container::translate(Shx_Point v)
{
    for (Shx_Entity *child : children)
        if (child)
            child->translate(v);
    // The box is shifted, not recomputed.
    boundsMin += v;
    boundsMax += v;
}
