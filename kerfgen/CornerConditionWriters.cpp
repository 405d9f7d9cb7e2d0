// Part writers of the laser dialects 71 and 74: the cutting condition
// changes after every sharp corner to the one for the size of the hole the
// corner opens, and the ends of the contour get their own codes.
#include "ProgramWriter.h"

#include "ContourRecord.h"
#include "KerfGen.h"
#include "PartPieces.h"
#include "Shx_Entity.h"

namespace kerfgen {

namespace {

// A condition chosen by the size of the piece after a corner: the first row
// whose bound the size stays below; a line, or a size past every row, keeps
// the contour condition 1.
struct HoleClass {
    double below;
    int condition;
};

// Dialect 71: bounds on the arc radius, in mm.
const HoleClass kHoleClasses71[] = {{2.5, 5}, {5.0, 6}, {7.5, 7}, {20.0, 8}, {9999.0, 9}};
// Dialect 74: bounds on the arc diameter, as multiples of the plate thickness.
const HoleClass kHoleClasses74[] = {{0.5, 5}, {1.5, 6}, {2.5, 7}};

template <size_t N>
int holeClass(const HoleClass (&rows)[N], double size, double scale)
{
    for (const HoleClass &row : rows) {
        if (size < row.below * scale)
            return row.condition;
    }
    return 1;
}

const char kCondition71[] = "M140P14T200Q'MS %dmm PS F1 E%d'\n";
const char kCondition74[] = "G32L1E%d\n";

constexpr int kStartCondition71 = 4;
constexpr int kStartCondition74 = 2;
constexpr int kContourCondition = 1;

int holeClass71(const Shx_Entity *piece)
{
    return piece->isArc() ? holeClass(kHoleClasses71, piece->radius(), 1.0) : kContourCondition;
}

int holeClass74(const Shx_Entity *piece, double thickness)
{
    return piece->isArc() ? holeClass(kHoleClasses74, 2.0 * piece->radius(), thickness) : kContourCondition;
}

} // namespace

void ProgramWriter::writePart71(ContourRecord *record)
{
    Pieces pieces;
    const QList<Shx_Entity *> w = withEndPieces(sectionEntities({record->leadIn, record->path}), pieces, 2.0, 5.0);
    const QList<bool> corner = sharpCorners(w);
    writeEntryRapid(*this, *record);
    const int n = w.size();
    const int t = int(plugin->thickness);

    ++contourNumber;
    emit("N%04d\n", contourNumber);
    emit("M21\n");
    int e = kStartCondition71;
    emit(kCondition71, t, e);

    for (int i = 0; i < n; ++i) {
        if (i == n - 1 && n > 2)
            emit("M48P1\n");
        if (i == 0) {
            emit(record->kerfRight ? "G42" : "G41");
            writeCut(*this, *record, w.at(0));
            if (n > 2)
                emit("M47\n");
        } else if (corner.at(i)) {
            if (e != kStartCondition71)
                emit(kCondition71, t, kStartCondition71);
            Shx_Entity *first = nullptr;
            Shx_Entity *second = nullptr;
            if (pieces.split(w.at(i), 2.0, true, first, second)) {
                writeCut(*this, *record, first);
                e = holeClass71(second);
                emit(kCondition71, t, e);
                writeCut(*this, *record, second);
            } else {
                writeCut(*this, *record, w.at(i));
                e = kStartCondition71;
            }
        } else {
            writeCut(*this, *record, w.at(i));
        }
    }

    // The extra path and the tail run on the contour condition; the line is
    // repeated before each of their moves.
    for (Shx_Entity *entity : sectionEntities({record->pathExtra})) {
        if (e != kContourCondition)
            emit(kCondition71, t, kContourCondition);
        writeCut(*this, *record, entity);
    }
    emit("G40");
    for (Shx_Entity *entity : sectionEntities({record->tail})) {
        if (e != kContourCondition)
            emit(kCondition71, t, kContourCondition);
        writeCut(*this, *record, entity);
    }
    emit("M22\n");
}

void ProgramWriter::writePart74(ContourRecord *record)
{
    Pieces pieces;
    const QList<Shx_Entity *> w = withEndPieces(sectionEntities({record->leadIn, record->path}), pieces, 2.0, 5.0);
    const QList<bool> corner = sharpCorners(w);
    writeEntryRapid(*this, *record);
    const int n = w.size();

    emit("E1\n");
    emit("M17\n");
    int e = kStartCondition74;
    emit(kCondition74, e);

    for (int i = 0; i < n; ++i) {
        if (i == 0) {
            writeCut(*this, *record, w.at(0));
            if (n > 2)
                emit("M63\n");
        } else if (i == n - 1) {
            if (n > 2)
                emit("M24\nM28\n");
            if (e != kContourCondition)
                emit(kCondition74, kContourCondition);
            writeCut(*this, *record, w.at(i));
        } else if (corner.at(i)) {
            if (e != kStartCondition74)
                emit(kCondition74, kStartCondition74);
            Shx_Entity *first = nullptr;
            Shx_Entity *second = nullptr;
            if (pieces.split(w.at(i), 2.0, true, first, second)) {
                writeCut(*this, *record, first);
                e = holeClass74(second, plugin->thickness);
                emit(kCondition74, e);
                writeCut(*this, *record, second);
            } else {
                writeCut(*this, *record, w.at(i));
                e = kStartCondition74;
            }
        } else {
            writeCut(*this, *record, w.at(i));
        }
    }

    for (Shx_Entity *entity : sectionEntities({record->pathExtra, record->tail})) {
        if (e != kContourCondition)
            emit(kCondition74, kContourCondition);
        writeCut(*this, *record, entity);
    }
    emit("G32L0\n");
    emit("M16\n");
}

} // namespace kerfgen
