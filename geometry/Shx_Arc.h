#pragma once

#include "Shx_Entity.h"

// Circular arc from startAngle to endAngle (radians, stored as given),
// counter-clockwise unless clockwise is set. Equal angles mean a full turn.
class Shx_Arc : public Shx_Entity {
public:
    Shx_Point center;
    double m_startAngle;
    double m_endAngle;
    double m_radius;
    bool clockwise;

    Shx_Arc(const Shx_Point &c, double r, double start, double end, bool cw)
        : center(c), m_startAngle(start), m_endAngle(end), m_radius(r), clockwise(cw) {}

    bool isArc() const override { return true; }
    Shx_Point startPoint() const override;
    Shx_Point endPoint() const override;
    Shx_Point centerPoint() const override { return center; }
    double radius() const override { return m_radius; }
    double startAngle() const override { return m_startAngle; }
    double endAngle() const override { return m_endAngle; }
    double bulge() const override;
    double length() const override { return sweepAngle() * m_radius; }
    bool isClockwise() const override { return clockwise; }
    void updateBounds() override;
    void translate(Shx_Point v) override;
    void spareHook() override {}
    void reverse() override;

    // Swept angle in (0, 2*pi]; a zero sweep counts as a full turn.
    double sweepAngle() const;
};
