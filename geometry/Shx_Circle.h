#pragma once

#include "Shx_Entity.h"

class Shx_Circle : public Shx_Entity {
public:
    Shx_Point center;
    double m_radius;

    Shx_Circle(const Shx_Point &c, double r) : center(c), m_radius(r) {}

    bool isCircle() const override { return true; }
    Shx_Point centerPoint() const override { return center; }
    double radius() const override { return m_radius; }
    // Sentinel for "full circle"; the host reads it, the plug-ins do not.
    double bulge() const override { return 1e30; }
    double length() const override;
    void updateBounds() override;
    void translate(Shx_Point v) override;
    void spareHook() override {}
};
