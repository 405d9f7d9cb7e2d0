/*
 * Maps points and arc centre offsets between the drawing's axes and a machine family's axes, and
 * back. A small table names the families whose axes differ, and machineAxes looks a family up in
 * it. Each "from" function exactly undoes its "to" partner. Point mapping takes the width and the
 * turned shift; offset mapping takes only the rotation.
 */
#include "MachineAxes.h"

namespace kerfgenx {

namespace {

// One row per family whose axes are not the drawing's.
struct FamilyAxes {
    int family;
    Axes axes;
};
// Only families listed here leave the drawing's axes; a family missing from the table falls
// through to Axes::Drawing.
const FamilyAxes kFamilyAxes[] = {
    {2, Axes::Turned},
    {4, Axes::Mirrored},
};

// Where the turned machine's Y axis has the drawing's X zero.
constexpr double kTurnedYOffset = 1025.0;

} // namespace

Axes machineAxes(int family)
{
    for (const FamilyAxes &row : kFamilyAxes) {
        if (row.family == family)
            return row.axes;
    }
    // Families 1 and 3, and any unknown number, use the drawing as it is.
    return Axes::Drawing;
}

Shx_Point toMachineAxes(Axes axes, const Shx_Point &relative, double width)
{
    switch (axes) {
    case Axes::Turned:
        // Example with width 2000: relative (100, 300) becomes (1700, 1125), and fromMachineAxes
        // turns it back into (1125 - 1025, 2000 - 1700) = (100, 300).
        return Shx_Point(width - relative.y, relative.x + kTurnedYOffset, relative.z);
    case Axes::Mirrored:
        return Shx_Point(-relative.x, -relative.y, relative.z);
    case Axes::Drawing:
        break;
    }
    return relative;
}

Shx_Point fromMachineAxes(Axes axes, const Shx_Point &machine, double width)
{
    switch (axes) {
    case Axes::Turned:
        return Shx_Point(machine.y - kTurnedYOffset, width - machine.x, machine.z);
    case Axes::Mirrored:
        return Shx_Point(-machine.x, -machine.y, machine.z);
    case Axes::Drawing:
        break;
    }
    return machine;
}

Shx_Point offsetToMachineAxes(Axes axes, const Shx_Point &offset)
{
    switch (axes) {
    case Axes::Turned:
        // The same quarter turn as the point mapping, without the width or the 1025 shift. For
        // example, (10, 0) becomes (0, 10).
        return Shx_Point(-offset.y, offset.x, offset.z);
    case Axes::Mirrored:
        return Shx_Point(-offset.x, -offset.y, offset.z);
    case Axes::Drawing:
        break;
    }
    return offset;
}

Shx_Point offsetFromMachineAxes(Axes axes, const Shx_Point &offset)
{
    switch (axes) {
    case Axes::Turned:
        return Shx_Point(offset.y, -offset.x, offset.z);
    case Axes::Mirrored:
        return Shx_Point(-offset.x, -offset.y, offset.z);
    case Axes::Drawing:
        break;
    }
    return offset;
}

} // namespace kerfgenx
