#pragma once

#include "Shx_Point.h"

// Abstract base of the entity model shared with the host. The field order
// and the order of the virtual operations below are a binary contract with
// a host compiled from its own copy of these declarations: never reorder,
// insert or remove anything here.
class Shx_Entity {
public:
    Shx_Point boundsMin;
    Shx_Point boundsMax;
    int m_moveKind = 0; // 1 rapid, 2 marking, 3 first cut after a pierce, 4 cut, 5 text, 6 drill

    Shx_Entity() : boundsMin(0, 0, 0), boundsMax(0, 0, 0) {}
    Shx_Entity(const Shx_Entity &) = default;
    Shx_Entity &operator=(const Shx_Entity &) = default;

    virtual ~Shx_Entity() = default;
    virtual bool isArc() const { return false; }
    virtual bool isLine() const { return false; }
    virtual bool isCircle() const { return false; }
    virtual bool isOtherKind() const { return false; }
    virtual Shx_Point startPoint() const { return {0, 0, 0}; }
    virtual Shx_Point endPoint() const { return {0, 0, 0}; }
    virtual Shx_Point centerPoint() const { return {0, 0, 0}; }
    virtual double radius() const { return 0.0; }
    virtual double startAngle() const { return 0.0; }
    virtual double endAngle() const { return 0.0; }
    virtual double bulge() const { return 0.0; }
    virtual double length() const { return 0.0; }
    virtual int moveKind() const { return m_moveKind; }
    virtual void setMoveKind(int kind) { m_moveKind = kind; }
    virtual bool isClockwise() const { return false; }
    virtual void updateBounds() = 0;
    virtual void translate(Shx_Point v) = 0;
    // Reserved slot: keeps the operation order equal to the host's.
    virtual void spareHook() = 0;
    virtual void reverse() {}
};
