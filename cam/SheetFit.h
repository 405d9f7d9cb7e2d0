#pragma once

#include "CamGeometry.h"

#include <QString>

// A drawing as it lies on the sheet: where it lies off the sheet but fits,
// it is moved so that its lower-left corner sits on the sheet's corner.
namespace cam {

// False with a reason when a part, or the drawing as a whole, is larger
// than the sheet. `moved` tells whether the drawing was moved.
bool fitOnSheet(Drawing &drawing, const Sheet &sheet, bool withOpenChains, bool &moved, QString &error);

} // namespace cam
