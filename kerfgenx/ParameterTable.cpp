#include "ParameterTable.h"

#include "KerfGenX.h"

namespace {

using Setter = void (*)(KerfGenX &, const QVariant &);
using Getter = QVariant (*)(const KerfGenX &);

// One row per parameter id: how it is stored, how it is read back (null
// when that direction does not exist).
struct ParameterRow {
    int id;
    Setter set;
    Getter get;
};

const ParameterRow kParameters[] = {
    {0, [](KerfGenX &p, const QVariant &v) { p.codeRatio = v.toDouble(); }, nullptr},
    {1, [](KerfGenX &p, const QVariant &v) { p.decimals = v.toInt(); }, nullptr},
    {2, [](KerfGenX &p, const QVariant &v) { p.param2 = v.toDouble(); }, nullptr},
    {3, [](KerfGenX &p, const QVariant &v) { p.param3 = v.toString(); }, nullptr},
    {4, [](KerfGenX &p, const QVariant &v) { p.plateLength = v.toDouble(); }, [](const KerfGenX &p) { return QVariant(p.plateLength); }},
    {5, [](KerfGenX &p, const QVariant &v) { p.plateWidth = v.toDouble(); }, [](const KerfGenX &p) { return QVariant(p.plateWidth); }},
    {6, [](KerfGenX &p, const QVariant &v) { p.thickness = v.toDouble(); }, [](const KerfGenX &p) { return QVariant(p.thickness); }},
    {7, [](KerfGenX &p, const QVariant &v) { p.material = v.toString(); }, nullptr},
    {8, [](KerfGenX &p, const QVariant &v) { p.filePath = v.toString(); }, nullptr},
    {9, [](KerfGenX &p, const QVariant &v) { p.param9 = v.toInt(); }, nullptr},
    {10, [](KerfGenX &p, const QVariant &v) { p.param10 = v.toDouble(); }, nullptr},
    {15, [](KerfGenX &p, const QVariant &v) { p.machineWidth = v.toDouble(); }, [](const KerfGenX &p) { return QVariant(p.machineWidth); }},
    {16, nullptr, [](const KerfGenX &p) { return QVariant(p.totalCutLength); }},
    {17, nullptr, [](const KerfGenX &p) { return QVariant(p.totalRapidLength); }},
    {18, nullptr, [](const KerfGenX &p) { return QVariant(p.spareLength); }},
    {19, nullptr, [](const KerfGenX &p) { return QVariant(p.totalMarkLength); }},
    {20, [](KerfGenX &p, const QVariant &v) { p.cutSpeed = v.toDouble(); }, nullptr},
    {21, [](KerfGenX &p, const QVariant &v) { p.rapidSpeed = v.toDouble(); }, nullptr},
    {22, [](KerfGenX &p, const QVariant &v) { p.pathMarkSpeed = v.toDouble(); }, nullptr},
    {23, [](KerfGenX &p, const QVariant &v) { p.markSpeed = v.toDouble(); }, nullptr},
    {24, [](KerfGenX &p, const QVariant &v) { p.pointA.x = v.toDouble(); }, nullptr},
    {25, [](KerfGenX &p, const QVariant &v) { p.pointA.y = v.toDouble(); }, nullptr},
    {26, [](KerfGenX &p, const QVariant &v) { p.pointB.x = v.toDouble(); }, nullptr},
    {27, [](KerfGenX &p, const QVariant &v) { p.pointB.y = v.toDouble(); }, nullptr},
    {28, [](KerfGenX &p, const QVariant &v) { p.checkPlate = v.toBool(); }, nullptr},
    {29, [](KerfGenX &p, const QVariant &v) { p.returnToOrigin = v.toBool(); }, nullptr},
    {30, [](KerfGenX &p, const QVariant &v) { p.param30 = v.toBool(); }, nullptr},
    {31, [](KerfGenX &p, const QVariant &v) { p.param31 = v.toDouble(); }, nullptr},
    {32, nullptr, [](const KerfGenX &p) { return QVariant(p.pierceCount); }},
    {33, nullptr, [](const KerfGenX &p) { return QVariant(p.lineTally); }},
    {34, nullptr, [](const KerfGenX &p) { return QVariant(p.spareCount); }},
    {35, [](KerfGenX &p, const QVariant &v) { p.param35 = v.toDouble(); }, nullptr},
};

const ParameterRow *findRow(int id)
{
    for (const ParameterRow &row : kParameters) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

} // namespace

void storeParameter(KerfGenX &plugin, int id, const QVariant &value)
{
    const ParameterRow *row = findRow(id);
    if (row && row->set)
        row->set(plugin, value);
}

QVariant readParameter(const KerfGenX &plugin, int id)
{
    const ParameterRow *row = findRow(id);
    if (row && row->get)
        return row->get(plugin);
    return QVariant();
}
