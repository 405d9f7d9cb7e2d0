#pragma once

#include "Shx_Point.h"
#include "XMLNode.h"

#include <QList>
#include <QString>

#include <cstdio>
#include <memory>

class KerfGen;
class Shx_Entity;
struct ContourRecord;

namespace kerfgen {

// The writer of one program: lives for one writeProgram call and carries the
// tool position and the one-time flags the dialect writers share.
class ProgramWriter {
public:
    int lastMoveKind = 0;            // 0 none yet, 1 rapid, 2 cut, 3 marking
    bool firstCutPending = true;
    bool firstCallPending = true;
    bool contourStartPending = true;
    int contourNumber = 0;
    Shx_Point current;               // where the next move starts
    XMLNode config;                  // "GCodeType.xml", loaded on first use
    std::FILE *file = nullptr;
    KerfGen *plugin = nullptr;

    explicit ProgramWriter(KerfGen *owner);
    ProgramWriter(const ProgramWriter &) = delete;
    ProgramWriter &operator=(const ProgramWriter &) = delete;

    // Prints a printf-style format to the program file and raises lineCount
    // by the newlines of the format itself (not of its arguments). False when
    // no file is open. The dialect tables' formats go through printLine
    // instead (ContourWriterFormat.h), which prints them by hand.
    bool emit(const char *format, ...) __attribute__((format(printf, 2, 3)));

    // Appends text that is already formatted and raises lineCount by
    // `lines`. False when no file is open.
    bool write(const char *text, std::size_t size, int lines);

    // Coordinate text of a length in millimetres, scaled by codeRatio with
    // `decimals` digits; a "+" in front when withSign is set.
    QString formatNumber(double value, bool withSign) const;

    // The dialect's program header: restarts lineCount at 1, records the
    // sheet size and prints the dialect's opening lines. False when no file
    // is open.
    bool writeHeader(const QString &programPath);

    // The dialect's closing lines, written after the last part.
    bool writeFooter();

    // A thickness-dependent process parameter from "GCodeType.xml" in the
    // current directory (loaded into `config` on first use); invalid when
    // the file or the entry is missing.
    QVariant thicknessParameter(QString name, double thickness, bool interpolate);

    // The whole program into plugin->fileName. False when there is nothing
    // to cut, the dialect is unknown, the file cannot be opened, or not all
    // of the text reached the disk.
    bool writeProgram(const QList<ContourRecord *> &marks, const QList<ContourRecord *> &parts);
    // One part by the generic part writer: rapid to its entry, then its
    // sections in cutting order.
    void writePart(ContourRecord *record);
    // The laser dialects' own part writers (13, 71, 72, 74, 76) and the
    // plasma hole-quality writers of dialect 75 (the first part of a
    // program, then every other one). Each takes a record that is not null.
    void writePart13(ContourRecord *record);
    void writePart71(ContourRecord *record);
    void writePart72(ContourRecord *record);
    void writePart74(ContourRecord *record);
    void writePart76(ContourRecord *record);
    void writeFirstPart75(ContourRecord *record);
    void writePart75(ContourRecord *record);
    void writeSheetTour();
    void writeRapidTo(const Shx_Point &point);
    // The move dispatcher: joins the entity to `position` (the host's entity
    // moves), prints it in the dialect's words, carries `position` forward as
    // printed and keeps the counters.
    void writeMove(Shx_Entity *entity, Shx_Point &position, bool rapid, bool kerfRight);
    void writeFullTurn(Shx_Entity *circle, Shx_Point &position, bool rapid, bool kerfRight);

    // The marking pass.
    bool beginMarking();
    void writeMarking(const ContourRecord *record);
    bool endMarking(const Shx_Point &point);
    void writeMarkingMove(Shx_Entity *entity, bool traverse);
    bool markingRefusalShown = false; // a dialect that cannot mark says so once
    Shx_Point markingEnd;             // where the last marking move ended in the drawing
    bool markingEndKnown = false;
    // The program file's buffer: large, so the text reaches the disk in
    // large blocks.
    std::unique_ptr<char[]> fileBuffer;
};

} // namespace kerfgen
