#include "ProgramWriter.h"

#include "KerfGen.h"
#include "ThicknessLookup.h"

namespace kerfgen {

QVariant ProgramWriter::thicknessParameter(QString name, double thickness, bool interpolate)
{
    // Read from the host's current directory, once per program once found.
    common::loadThicknessConfig(config, QStringLiteral("GCodeType.xml"));
    return common::thicknessParameter(config, plugin->m_machineType, name, thickness, interpolate);
}

} // namespace kerfgen
