#include "ProgramReader.h"

#include "KerfGen.h"
#include "ReaderText.h"
#include "UserMessage.h"

#include <cmath>
#include <cstring>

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

// True for a line that ends a marking section: the plain "M10" of the EIA
// dialects, or an ESSI code line holding "10" or "ZPMCESSI".
bool endsMarking(std::string_view line)
{
    if (withoutLineBreak(line) == "M10")
        return true;
    if (line.find_first_of("NFKD") != std::string_view::npos)
        return false;
    return line.find("10") != std::string_view::npos || line.find("ZPMCESSI") != std::string_view::npos;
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

    bool eia = false;
    bool gen = false;
    int m = -1;
    {
        ReaderFile file(path, "r");
        if (!file) {
            UserMessage::warning(QObject::tr("Failed to open file!"));
            return nullptr;
        }
        char buffer[100];
        for (int number = 1; file.readLine(buffer, sizeof buffer); ++number) {
            const std::string_view line(buffer);
            if (line.find("GENERAL_DATA") != std::string_view::npos) {
                gen = true;
                break;
            }
            if (line.find('G') != std::string_view::npos) {
                eia = true;
                continue;
            }
            if (line.find_first_of("+-") != std::string_view::npos)
                continue;
            if (endsMarking(line))
                m = number;
        }
    }

    // A "G" line seen before "GENERAL_DATA" makes the file G-code.
    if (eia)
        return readEiaProgram(path, m);
    if (gen)
        return convertGenProgram(path);
    return readEssiProgram(path, m);
}
