/*
 * Straight segment from start to end, with its box cached in the base fields by updateBounds.
 */
#pragma once

#include "Shx_Entity.h"

class Shx_Line : public Shx_Entity {
public:
    Shx_Point start;
    Shx_Point end;

    Shx_Line(const Shx_Point &s, const Shx_Point &e) : start(s), end(e) {}

    bool isLine() const override { return true; }
    Shx_Point startPoint() const override { return start; }
    Shx_Point endPoint() const override { return end; }
    /* Gives 0 when either end point is flagged invalid. */
    double length() const override { return start.distanceTo(end); }
    void updateBounds() override;
    void translate(Shx_Point v) override;
    void spareHook() override {}
    void reverse() override;
};
