#pragma once

#include "Geometry.h"
#include "QGX_Task.h"

#include <QList>

#include <memory>
#include <vector>

// Builds plans the way a host does and owns everything in them, since the
// tasks themselves own nothing.
class PlanFixture {
public:
    Shx_Container *container(std::initializer_list<Shx_Entity *> children);
    // A closed rectangle from (x0, y0) counter-clockwise.
    Shx_Container *rectangle(double x0, double y0, double x1, double y1);

    QGX_PartTask *part(const QString &name, double weight = 0.0);
    QGX_ContourTask *contour(Shx_Container *path, Shx_Container *leadIn = nullptr, bool kerfRight = false);
    QGX_SingleContourTask *single(Shx_Container *moves);
    QGX_SeparatingCutTask *separatingCut(Shx_Container *moves);
    QGX_StripTask *strip(const Shx_Point &first, const Shx_Point &second, int torch);
    QGX_HoleTask *hole(const Shx_Point &center, double diameter, int tool);

    // The top-level task list handed to writeProgram.
    QList<QGX_Task *> tasks;

private:
    template <class T> T *keep(T *task)
    {
        owned.emplace_back(task);
        return task;
    }

    std::vector<std::unique_ptr<Shx_Container>> containers;
    std::vector<std::unique_ptr<QGX_Task>> owned;
};

// The first line where a written program differs from the approved one in
// tests/kerfgenx/expected/, or an empty text when they agree.
QString differenceFromExpected(const QStringList &lines, const QString &name);
