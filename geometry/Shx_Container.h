/*
 * Entity that holds other entities in order and owns them; its length and bounds come from its
 * children.
 */
#pragma once

#include "Shx_Entity.h"

#include <QList>

// Ordered list of entities in cutting order. Owns its children.
class Shx_Container : public Shx_Entity {
public:
    QList<Shx_Entity *> children;

    Shx_Container() = default;
    // Copies are deleted since the destructor deletes the children; two owners would delete them
    // twice.
    Shx_Container(const Shx_Container &) = delete;
    Shx_Container &operator=(const Shx_Container &) = delete;
    ~Shx_Container() override;

    double length() const override;
    void updateBounds() override;
    void translate(Shx_Point v) override;
    void spareHook() override {}

    virtual bool isContainer() const { return true; }
    virtual int count() const { return children.size(); }
    virtual bool isEmpty() const { return count() == 0; }
};
