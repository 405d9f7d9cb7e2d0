// Part writer of the laser dialect 72: the beam power follows the area of
// the contour, and the first and last 5 mm around every change of direction
// run at corner speed.
#include "ProgramWriter.h"

#include "ContourRecord.h"
#include "ContourWriterFormat.h"
#include "GeometryOps.h"
#include "KerfGen.h"
#include "PartPieces.h"
#include "Shx_Container.h"

#include <cmath>

namespace kerfgen {

namespace {

// Beam codes of one area class; a contour belongs to the first class whose
// bound (the dialog's small, medium and big areas) it stays below.
struct AreaClass {
    LineFormat beamOn;
    LineFormat beamOff;
};

constexpr AreaClass kAreaClasses[] = {
    {"N%d Q=P24(beam on--small)\n", "N%d Q=P25(beam off--small)\n"},
    {"N%d Q=P26(beam on--media)\n", "N%d Q=P27(beam off--media)\n"},
    {"N%d Q=P28(beam on--big)\n", "N%d Q=P29(beam off--big)\n"},
    {"N%d Q=P30(beam on--ultra)\n", "N%d Q=P31(beam off--ultra)\n"},
};

// The codes of a contour, each numbered (n x 2 + 1); the contour label also
// takes the contour number.
constexpr LineFormat kContourLabel = "N%d (==== CONTOUR  %d ====)\n";
constexpr LineFormat kContourStart[] = {"N%d Q=P12\n", "N%d Q=P10\n"};
constexpr LineFormat kLeadInOn = "N%d Q=P32(beam on--lead-in)\n";
constexpr LineFormat kLeadInOff = "N%d Q=P33(beam off--lead-in)\n";
constexpr LineFormat kSlowStart = "N%d Q=P22(Corner_Slow_Start)\n";
constexpr LineFormat kSlowEnd = "N%d Q=P23(Corner_Slow_end)\n";
constexpr LineFormat kContourEnd[] = {"N%d Q=P11\n", "N%d G40\n", "N%d Q990039\n"};

constexpr bool codesFit()
{
    for (const AreaClass &row : kAreaClasses) {
        if (!fits(row.beamOn, 1, 0, 0) || !fits(row.beamOff, 1, 0, 0))
            return false;
    }
    for (const LineFormat &text : kContourStart) {
        if (!fits(text, 1, 0, 0))
            return false;
    }
    for (const LineFormat &text : kContourEnd) {
        if (!fits(text, 1, 0, 0))
            return false;
    }
    return fits(kContourLabel, 1, 1, 0) && fits(kLeadInOn, 1, 0, 0) && fits(kLeadInOff, 1, 0, 0)
           && fits(kSlowStart, 1, 0, 0) && fits(kSlowEnd, 1, 0, 0);
}
static_assert(codesFit(), "a dialect 72 code does not fit: one line number, and the contour number in the label");

// An open contour has no area of its own: it is cut as the biggest class.
constexpr double kAreaOfNoPath = 1e10;
constexpr double kSlowLength = 5.0;
// Above this, both slow ends and a run between them fit into one entity.
constexpr double kTwoCornerLength = 12.0;
constexpr double kStraight = 1e-4;

const AreaClass &areaClass(const ContourRecord &record, const double bounds[3])
{
    const bool hasPath = record.path && !record.path->isEmpty();
    const double squareMetres = (hasPath ? sizeClassArea(record.path) : kAreaOfNoPath) / 1e6;
    for (int k = 0; k < 3; ++k) {
        if (squareMetres < bounds[k])
            return kAreaClasses[k];
    }
    return kAreaClasses[3];
}

// Compared as a turn, not as two numbers in [0, 2pi]: a run along +X whose
// directions fall either side of 0 must not count as a corner.
bool turns(double from, double to)
{
    return std::fabs(turnAngle(normalizeAngle(from), normalizeAngle(to))) > kStraight;
}

// The slow zones of one contour: P22 opens one, P23 closes it.
class SlowZones {
public:
    SlowZones(ProgramWriter &w, const ContourRecord &r) : writer(w), record(r) {}

    void write(Shx_Entity *entity, bool cornerIn, bool cornerOut);
    void finish()
    {
        if (slow)
            end();
    }

private:
    void start()
    {
        emitNumbered(writer, Numbering::OddAhead, kSlowStart);
        slow = true;
    }
    void end()
    {
        emitNumbered(writer, Numbering::OddAhead, kSlowEnd);
        slow = false;
    }
    void cut(Shx_Entity *entity) { writeCut(writer, record, entity); }

    ProgramWriter &writer;
    const ContourRecord &record;
    bool slow = false;
};

void SlowZones::write(Shx_Entity *entity, bool cornerIn, bool cornerOut)
{
    Pieces pieces;
    Shx_Entity *p1 = nullptr;
    Shx_Entity *p2 = nullptr;
    Shx_Entity *q1 = nullptr;
    Shx_Entity *q2 = nullptr;
    if (cornerIn && cornerOut) {
        if (!slow)
            start();
        if (entity->length() > kTwoCornerLength && pieces.split(entity, kSlowLength, true, p1, p2)
            && pieces.split(p2, kSlowLength, false, q1, q2)) {
            cut(p1);
            end();
            cut(q1);
            start();
            cut(q2);
        } else {
            cut(entity);
        }
    } else if (cornerIn) {
        if (!slow)
            start();
        if (pieces.split(entity, kSlowLength, true, p1, p2)) {
            cut(p1);
            end();
            cut(p2);
        } else {
            cut(entity);
        }
    } else if (cornerOut) {
        if (pieces.split(entity, kSlowLength, false, p1, p2)) {
            if (slow)
                end();
            cut(p1);
            start();
            cut(p2);
        } else {
            if (!slow)
                start();
            cut(entity);
        }
    } else {
        if (slow)
            end();
        cut(entity);
    }
}

} // namespace

void ProgramWriter::writePart72(ContourRecord *record)
{
    writeEntryRapid(*this, *record);
    ++contourNumber;
    emitNumbered(*this, Numbering::OddAhead, kContourLabel, contourNumber);
    emitAll(*this, Numbering::OddAhead, kContourStart);

    const QList<Shx_Entity *> leadIn = sectionEntities({record->leadIn});
    if (!leadIn.isEmpty()) {
        emitNumbered(*this, Numbering::OddAhead, kLeadInOn);
        for (Shx_Entity *entity : leadIn)
            writeCut(*this, *record, entity);
        emitNumbered(*this, Numbering::OddAhead, kLeadInOff);
    }

    const AreaClass *area = record->areaClassed ? &areaClass(*record, plugin->areaParams) : nullptr;
    if (area)
        emitNumbered(*this, Numbering::OddAhead, area->beamOn);

    // Directions are taken before anything is written: writing joins each
    // entity to the printed tool position and may turn it slightly.
    const QList<Shx_Entity *> w = sectionEntities({record->path, record->pathExtra, record->tail});
    QList<double> in;
    QList<double> out;
    for (const Shx_Entity *entity : w) {
        in.append(directionIn(entity));
        out.append(directionOut(entity));
    }
    SlowZones zones(*this, *record);
    for (int i = 0; i < w.size(); ++i) {
        const bool cornerIn = i > 0 && turns(out.at(i - 1), in.at(i));
        const bool cornerOut = i + 1 < w.size() && turns(out.at(i), in.at(i + 1));
        zones.write(w.at(i), cornerIn, cornerOut);
    }
    zones.finish();

    if (area)
        emitNumbered(*this, Numbering::OddAhead, area->beamOff);
    emitAll(*this, Numbering::OddAhead, kContourEnd);
}

} // namespace kerfgen
