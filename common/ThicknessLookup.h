#pragma once

#include "XMLNode.h"

#include <QString>
#include <QVariant>

namespace common {

// Fills `config` from the configuration file at `path` when `config` is still
// empty. A missing or malformed file leaves it empty, so the next call tries
// again.
void loadThicknessConfig(XMLNode &config, const QString &path);

// A thickness-dependent process parameter of `dialect` from the loaded
// configuration: the parameter's text from the entry for `thickness`, or,
// with `interpolate`, a double interpolated between the entries around it.
// Invalid when nothing applies. Only the plasma dialect 75 keeps such a table.
QVariant thicknessParameter(XMLNode &config, int dialect, const QString &name, double thickness,
                            bool interpolate);

} // namespace common
