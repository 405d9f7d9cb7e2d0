/*
 * Builds geometry containers and plan tasks for the kerfgenx tests and compares written programs
 * with approved files. Every container and task made here goes into one of the fixture's two
 * unique_ptr vectors, so all of them are deleted together with the fixture. Tasks only hold raw
 * pointers to containers from the same fixture, so a task must not outlive it.
 * differenceFromExpected reads its file from the KERFGENX_TEST_DATA directory.
 */
#include "PlanFixture.h"

#include <QFile>

Shx_Container *PlanFixture::container(std::initializer_list<Shx_Entity *> children)
{
    // The children are appended in the order given, and only the container itself is registered in
    // containers.
    auto *result = new Shx_Container;
    for (Shx_Entity *child : children)
        result->children.append(child);
    containers.emplace_back(result);
    return result;
}

Shx_Container *PlanFixture::rectangle(double x0, double y0, double x1, double y1)
{
    // Each edge ends where the next one starts, so the path closes. For rectangle(0, 0, 10, 10) it
    // runs (0,0) to (10,0) to (10,10) to (0,10) and back to (0,0).
    return container({new Shx_Line({x0, y0}, {x1, y0}), new Shx_Line({x1, y0}, {x1, y1}),
                      new Shx_Line({x1, y1}, {x0, y1}), new Shx_Line({x0, y1}, {x0, y0})});
}

QGX_PartTask *PlanFixture::part(const QString &name, double weight)
{
    // keep registers the task in owned before any field is set.
    auto *result = keep(new QGX_PartTask);
    result->name = name;
    result->weight = weight;
    return result;
}

QGX_ContourTask *PlanFixture::contour(Shx_Container *path, Shx_Container *leadIn, bool kerfRight)
{
    auto *result = keep(new QGX_ContourTask);
    result->path = path;
    result->leadIn = leadIn;
    result->kerfRight = kerfRight;
    return result;
}

QGX_SingleContourTask *PlanFixture::single(Shx_Container *moves)
{
    auto *result = keep(new QGX_SingleContourTask);
    result->moves = moves;
    return result;
}

QGX_SeparatingCutTask *PlanFixture::separatingCut(Shx_Container *moves)
{
    auto *result = keep(new QGX_SeparatingCutTask);
    result->moves = moves;
    return result;
}

QGX_StripTask *PlanFixture::strip(const Shx_Point &first, const Shx_Point &second, int torch)
{
    auto *result = keep(new QGX_StripTask);
    result->first = first;
    result->second = second;
    result->torch = torch;
    return result;
}

QGX_HoleTask *PlanFixture::hole(const Shx_Point &center, double diameter, int tool)
{
    auto *result = keep(new QGX_HoleTask);
    result->center = center;
    result->diameter = diameter;
    result->tool = tool;
    return result;
}

QString differenceFromExpected(const QStringList &lines, const QString &name)
{
    QFile file(QStringLiteral(KERFGENX_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("missing ") + file.fileName();
    // SkipEmptyParts drops blank lines, including the one after a trailing newline. This means
    // blank lines in the written program must not be compared either.
    const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The lines both lists share are compared first, so the first differing line is reported,
    // numbered from 1.
    for (int i = 0; i < qMin(lines.size(), expected.size()); ++i) {
        if (lines.at(i) != expected.at(i))
            return QStringLiteral("line %1: \"%2\", expected \"%3\"").arg(i + 1).arg(lines.at(i), expected.at(i));
    }
    // A count mismatch is reported only when every shared line agrees. For example, 5 written
    // lines against 6 approved ones give "5 lines, expected 6".
    if (lines.size() != expected.size())
        return QStringLiteral("%1 lines, expected %2").arg(lines.size()).arg(expected.size());
    return QString();
}
