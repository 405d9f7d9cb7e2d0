/*
 * Routes the host's integer parameter ids to KerfGenX fields through one constant table. Each row
 * pairs an id with an optional setter and an optional getter. storeParameter and readParameter
 * find the row by a linear scan and call whichever direction the row has. Settings such as speeds,
 * marker offsets and flags can only be written, and the program totals and counts can only be
 * read. Plate length, plate width, thickness and machine width go both ways.
 */
#include "ParameterTable.h"

#include "KerfGenX.h"

namespace kerfgenx {

namespace {

using Setter = void (*)(KerfGenX &, const QVariant &);
using Getter = QVariant (*)(const KerfGenX &);

// One row per parameter id: how it is stored, how it is read back (null
// when that direction does not exist).
struct ParameterRow {
    // Compared against the plain int id the host passes, so any int outside the enum simply finds
    // no row.
    QGX_Parameter::Id id;
    Setter set;
    Getter get;
};

namespace P = QGX_Parameter;

// Captureless lambdas convert to plain function pointers, which is what lets them sit in a
// constant array. An id listed twice would only ever reach its first row. QVariant conversions
// that fail store 0, false or an empty string. TorchOffsetY lands in param35, the distance the
// program reader puts the lowest torch below the origin.
const ParameterRow kParameters[] = {
    {P::CodeRatio, [](KerfGenX &p, const QVariant &v) { p.codeRatio = v.toDouble(); }, nullptr},
    {P::Decimals, [](KerfGenX &p, const QVariant &v) { p.decimals = v.toInt(); }, nullptr},
    {P::Param2, [](KerfGenX &p, const QVariant &v) { p.param2 = v.toDouble(); }, nullptr},
    {P::Param3, [](KerfGenX &p, const QVariant &v) { p.param3 = v.toString(); }, nullptr},
    {P::PlateLength, [](KerfGenX &p, const QVariant &v) { p.plateLength = v.toDouble(); }, [](const KerfGenX &p) { return QVariant(p.plateLength); }},
    {P::PlateWidth, [](KerfGenX &p, const QVariant &v) { p.plateWidth = v.toDouble(); }, [](const KerfGenX &p) { return QVariant(p.plateWidth); }},
    {P::Thickness, [](KerfGenX &p, const QVariant &v) { p.thickness = v.toDouble(); }, [](const KerfGenX &p) { return QVariant(p.thickness); }},
    {P::Material, [](KerfGenX &p, const QVariant &v) { p.material = v.toString(); }, nullptr},
    {P::FilePath, [](KerfGenX &p, const QVariant &v) { p.filePath = v.toString(); }, nullptr},
    {P::Param9, [](KerfGenX &p, const QVariant &v) { p.param9 = v.toInt(); }, nullptr},
    {P::Param10, [](KerfGenX &p, const QVariant &v) { p.param10 = v.toDouble(); }, nullptr},
    {P::MachineWidth, [](KerfGenX &p, const QVariant &v) { p.machineWidth = v.toDouble(); }, [](const KerfGenX &p) { return QVariant(p.machineWidth); }},
    {P::TotalCutLength, nullptr, [](const KerfGenX &p) { return QVariant(p.totalCutLength); }},
    {P::TotalRapidLength, nullptr, [](const KerfGenX &p) { return QVariant(p.totalRapidLength); }},
    {P::SpareLength, nullptr, [](const KerfGenX &p) { return QVariant(p.spareLength); }},
    {P::TotalMarkLength, nullptr, [](const KerfGenX &p) { return QVariant(p.totalMarkLength); }},
    {P::CutSpeed, [](KerfGenX &p, const QVariant &v) { p.cutSpeed = v.toDouble(); }, nullptr},
    {P::RapidSpeed, [](KerfGenX &p, const QVariant &v) { p.rapidSpeed = v.toDouble(); }, nullptr},
    {P::PathMarkSpeed, [](KerfGenX &p, const QVariant &v) { p.pathMarkSpeed = v.toDouble(); }, nullptr},
    {P::MarkSpeed, [](KerfGenX &p, const QVariant &v) { p.markSpeed = v.toDouble(); }, nullptr},
    {P::PathMarkerX, [](KerfGenX &p, const QVariant &v) { p.pointA.x = v.toDouble(); }, nullptr},
    {P::PathMarkerY, [](KerfGenX &p, const QVariant &v) { p.pointA.y = v.toDouble(); }, nullptr},
    {P::TextMarkerX, [](KerfGenX &p, const QVariant &v) { p.pointB.x = v.toDouble(); }, nullptr},
    {P::TextMarkerY, [](KerfGenX &p, const QVariant &v) { p.pointB.y = v.toDouble(); }, nullptr},
    {P::CheckPlate, [](KerfGenX &p, const QVariant &v) { p.checkPlate = v.toBool(); }, nullptr},
    {P::ReturnToOrigin, [](KerfGenX &p, const QVariant &v) { p.returnToOrigin = v.toBool(); }, nullptr},
    {P::Param30, [](KerfGenX &p, const QVariant &v) { p.param30 = v.toBool(); }, nullptr},
    {P::Param31, [](KerfGenX &p, const QVariant &v) { p.param31 = v.toDouble(); }, nullptr},
    {P::PierceCount, nullptr, [](const KerfGenX &p) { return QVariant(p.pierceCount); }},
    {P::LineTally, nullptr, [](const KerfGenX &p) { return QVariant(p.lineTally); }},
    {P::SpareCount, nullptr, [](const KerfGenX &p) { return QVariant(p.spareCount); }},
    {P::TorchOffsetY, [](KerfGenX &p, const QVariant &v) { p.param35 = v.toDouble(); }, nullptr},
};

// Returns null for an id with no row, and both callers treat that as nothing to do.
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
    // A null setter marks a read-only total, so storing it is silently ignored, just like an
    // unknown id.
    if (row && row->set)
        row->set(plugin, value);
}

QVariant readParameter(const KerfGenX &plugin, int id)
{
    const ParameterRow *row = findRow(id);
    // Write-only and unknown ids both answer an invalid QVariant, so a caller cannot tell the two
    // apart.
    if (row && row->get)
        return row->get(plugin);
    return QVariant();
}

} // namespace kerfgenx
