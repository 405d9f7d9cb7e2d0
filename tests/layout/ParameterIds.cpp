// The numbers a host sends as kerfgenx parameter ids. Hosts already built
// send these numbers, so a renumbered id would set the wrong setting.
#include "QL_GcodeXInterface.h"

namespace P = QGX_Parameter;

struct IdRow {
    P::Id id;
    int number;
};

constexpr IdRow kIds[] = {
    {P::CodeRatio, 0},        {P::Decimals, 1},          {P::Param2, 2},
    {P::Param3, 3},           {P::PlateLength, 4},       {P::PlateWidth, 5},
    {P::Thickness, 6},        {P::Material, 7},          {P::FilePath, 8},
    {P::Param9, 9},           {P::Param10, 10},          {P::MachineWidth, 15},
    {P::TotalCutLength, 16},  {P::TotalRapidLength, 17}, {P::SpareLength, 18},
    {P::TotalMarkLength, 19}, {P::CutSpeed, 20},         {P::RapidSpeed, 21},
    {P::PathMarkSpeed, 22},   {P::MarkSpeed, 23},        {P::PathMarkerX, 24},
    {P::PathMarkerY, 25},     {P::TextMarkerX, 26},      {P::TextMarkerY, 27},
    {P::CheckPlate, 28},      {P::ReturnToOrigin, 29},   {P::Param30, 30},
    {P::Param31, 31},         {P::PierceCount, 32},      {P::LineTally, 33},
    {P::SpareCount, 34},      {P::TorchOffsetY, 35},
};

constexpr bool idsKeepTheirNumbers()
{
    for (const IdRow &row : kIds)
        if (static_cast<int>(row.id) != row.number)
            return false;
    return true;
}
static_assert(idsKeepTheirNumbers(), "a kerfgenx parameter id was renumbered");
