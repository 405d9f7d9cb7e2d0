#pragma once

#include "Shx_Point.h"

namespace kerfgenx {

// How a machine family's axes lie against the drawing: family 2 turns the
// drawing a quarter turn and shifts its machine Y axis, family 4 runs
// mirrored in both axes, the others take the drawing as it is. The program
// writer maps every target and arc centre offset one way, the reader back.
enum class Axes { Drawing, Turned, Mirrored };

Axes machineAxes(int family);

// A point relative to the origin to the machine's axes, and back; `width`
// is the width the turned machine X axis counts down from.
Shx_Point toMachineAxes(Axes axes, const Shx_Point &relative, double width);
Shx_Point fromMachineAxes(Axes axes, const Shx_Point &machine, double width);

// A difference (an arc's centre offset) turns with the axes but takes
// neither the width nor the turned axis' shift.
Shx_Point offsetToMachineAxes(Axes axes, const Shx_Point &offset);
Shx_Point offsetFromMachineAxes(Axes axes, const Shx_Point &offset);

} // namespace kerfgenx
