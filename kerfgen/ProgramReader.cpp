#include "ProgramReader.h"

#include "KerfGen.h"
#include "ProgramScan.h"
#include "ProgramText.h"
#include "UserMessage.h"

#include <cmath>

namespace kerfgen {

namespace {

// How the reader takes a dialect's coordinates, one row per dialect that
// does not write incremental end points with centres from the position and
// the usual signs. (The reader's own list: it is not the catalogue's
// coordinates column, which counts more dialects as absolute.)
struct ReadCoordinates {
    int dialect;
    bool absoluteXY;        // end points measured from the program zero
    bool centreFromOrigin;  // arc centre offsets measured from the program zero
    bool negatedIJ;         // arc centre offsets written with both signs reversed
};
const ReadCoordinates kReadCoordinates[] = {
    {41, false, false, true},
    {45, true, false, false},
    {60, false, false, true},
    {64, true, false, false},
    {65, true, true, false},
    {66, true, false, false},
    {68, true, false, false},
    {69, true, false, false},
    {70, true, false, false},
};
// Every other dialect, and a reader whose dialect was never set.
const ReadCoordinates kUsualCoordinates = {-1, false, false, false};

const ReadCoordinates &readCoordinates(int type)
{
    for (const ReadCoordinates &row : kReadCoordinates) {
        if (row.dialect == type)
            return row;
    }
    return kUsualCoordinates;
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
    const ReadCoordinates &coordinates = readCoordinates(plugin->m_machineType);
    negateIJ = coordinates.negatedIJ;
    incrementalXY = !coordinates.absoluteXY;
    centreFromCurrent = !coordinates.centreFromOrigin;
    if (origin.valid)
        readerOrigin = origin;

    ProgramScan scan;
    {
        ProgramText text(path);
        if (!text) {
            common::UserMessage::warning(QObject::tr("Failed to open file!"));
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

} // namespace kerfgen
