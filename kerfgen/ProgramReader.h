#pragma once

#include "Shx_Container.h"
#include "Shx_Point.h"

#include <QString>

#include <string_view>

class KerfGen;

namespace kerfgen {

class ProgramScan;
class ProgramText;

// Reads one program file (word-address G-code, ESSI code, or a ".gen"
// nesting file converted to G-code first) back into entities, in file order,
// each tagged with its moveKind: 1 rapid, 2 marking, 3 first cut after a
// pierce mark, 4 cut. The returned container and its entities belong to the
// caller. Lives for one readProgram call.
class ProgramReader {
public:
    KerfGen *plugin;
    Shx_Point readerOrigin{0.0, 0.0, 0.0};  // zero of absolute coordinates
    Shx_Point position{0.0, 0.0, 0.0};      // tool position while reading
    bool negateIJ = false;          // centre offsets are written with both signs reversed
    bool incrementalXY = true;      // end points relative to position, else to readerOrigin
    bool centreFromCurrent = true;  // centre offsets relative to position, else to readerOrigin

    explicit ProgramReader(KerfGen *owner);

    // Reads a file of any kind in one pass: the kind and the marking end are
    // found while it is read. An invalid origin keeps readerOrigin. Null
    // (after telling the user) when the file cannot be opened.
    Shx_Container *readProgramFile(const QString &path, const Shx_Point &origin);

    // m is the number of the last marking-end line (0 or less: none); the
    // marking-tool offset is undone after it.
    Shx_Container *readEiaProgram(const QString &path, int m);
    Shx_Container *readEssiProgram(const QString &path, int m);

    // Converts a ".gen" file into incremental G-code beside it and reads that.
    Shx_Container *convertGenProgram(const QString &path);

    // Reads the next signed number pair of an ESSI token and drops what it
    // read from the token; (0, 0) with nothing dropped when the token does
    // not begin with a sign.
    Shx_Point parseEssiPair(std::string_view &token);

    // Divisor of every coordinate read from a file.
    double coordinateScale() const;

private:
    // The readers on an open file. With a scan attached to the file, the
    // marking end is the scan's (m is not used); the ESSI reader then gives
    // up (null) as soon as the scan finds the file is no ESSI code.
    Shx_Container *readEia(ProgramText &text, const ProgramScan *scan, int m);
    Shx_Container *readEssi(ProgramText &text, const ProgramScan *scan, int m);
};

} // namespace kerfgen
