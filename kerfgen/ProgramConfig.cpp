#include "ProgramWriter.h"

#include "KerfGen.h"
#include "ThicknessLookup.h"

QVariant ProgramWriter::thicknessParameter(QString name, double thickness, bool interpolate)
{
    // Read from the host's current directory, once per program once found.
    loadThicknessConfig(config, QStringLiteral("GCodeType.xml"));
    return ::thicknessParameter(config, plugin->m_machineType, name, thickness, interpolate);
}
