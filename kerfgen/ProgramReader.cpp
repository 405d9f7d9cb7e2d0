#include "ProgramReader.h"

#include "KerfGen.h"
#include "ProgramScan.h"
#include "ProgramText.h"
#include "UserMessage.h"

#include <cmath>

namespace {

// Dialects whose end points are measured from the program zero.
bool writesAbsoluteEndPoints(int type)
{
    for (int absolute : {45, 64, 65, 66, 68, 69, 70}) {
        if (type == absolute)
            return true;
    }
    return false;
}

} // namespace

ProgramReader::ProgramReader(KerfGen *owner)
    : plugin(owner)
{
}

double ProgramReader::coordinateScale() const
{
    // A ratio of 0 (a setting that did not convert) would turn every
    // coordinate into an infinity; read such files unscaled instead.
    const double ratio = plugin->codeRatio;
    return (ratio != 0.0 && std::isfinite(ratio)) ? ratio : 1.0;
}

Shx_Container *ProgramReader::readProgramFile(const QString &path, const Shx_Point &origin)
{
    const int type = plugin->m_machineType;
    negateIJ = type == 41 || type == 60;
    incrementalXY = !writesAbsoluteEndPoints(type);
    centreFromCurrent = type != 65;
    if (origin.valid)
        readerOrigin = origin;

    ProgramScan scan;
    {
        ProgramText text(path);
        if (!text) {
            UserMessage::warning(QObject::tr("Failed to open file!"));
            return nullptr;
        }
        text.attach(&scan);
        // The first block nearly always decides: G-code names a move on its
        // first lines, a ".gen" file begins with GENERAL_DATA.
        text.fill(1);
        if (scan.kind() == ProgramScan::Kind::Unknown) {
            // ESSI code as far as seen. A "G" further on makes it G-code
            // after all: then it is read again as such, with the code ratio
            // the ESSI reading may have raised put back.
            const double ratio = plugin->codeRatio;
            if (Shx_Container *container = readEssi(text, &scan, -1))
                return container;
            plugin->codeRatio = ratio;
            text.seek(0);
        }
        if (scan.kind() == ProgramScan::Kind::Eia)
            return readEia(text, &scan, -1);
    }
    return convertGenProgram(path);
}
