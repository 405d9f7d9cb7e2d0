// Part writers of the plasma dialect 75: the cutting speed follows the size
// of the contour (hole speeds from the thickness table for small, medium and
// large holes), and the first part of a program carries the process
// parameters of the plate thickness.
#include "ProgramWriter.h"

#include "ContourRecord.h"
#include "GeometryOps.h"
#include "KerfGen.h"
#include "PartPieces.h"
#include "Shx_Container.h"

#include <QByteArray>

#include <cmath>
#include <limits>

namespace kerfgen {

namespace {

constexpr int kDialect = 75;
constexpr double kInchPerMm = 0.0393701;
// An open contour, or one not classed by area, is cut at contour speed.
constexpr double kAreaOfNoPath = 1e10;

// A speed class: the table key of its speed and whether the controller cuts
// it with bolt-hole quality.
struct SpeedClass {
    const char *key;
    bool boltHoleQuality;
};

// Small, medium and large holes lie strictly between consecutive bounds of
// the area dialog; everything else, a bound itself included, is a contour.
const SpeedClass kHoleClasses[] = {
    {"shole-speed", true},
    {"mhole-speed", true},
    {"lhole-speed", false},
};
const SpeedClass kContourClass = {"travel-speed", false};

const SpeedClass &speedClass(double squareMetres, const double bounds[3])
{
    double lower = -std::numeric_limits<double>::infinity();
    for (int k = 0; k < 3; ++k) {
        if (lower < squareMetres && squareMetres < bounds[k])
            return kHoleClasses[k];
        lower = bounds[k];
    }
    return kContourClass;
}

// How a process parameter is printed.
enum class Printed {
    Constant,     // the line as it stands
    Integer,
    Fixed3,
    InchFixed3,   // millimetres printed in inches
    Fixed1,
};

struct ProcessLine {
    const char *format;
    const char *parameter;
    bool interpolate;
    Printed printed;
};

const ProcessLine kProcessLines[] = {
    {"(>50<JS,4,0,1,%s)\n", "pierce-time", true, Printed::Fixed3},
    {"(>50<PS,9,1,1,%d)\n", "shield", false, Printed::Integer},
    {"(>50<PS,10,1,0,0)\n", nullptr, false, Printed::Constant},
    {"(>50<TH,1,1,1,%s)\n", "cutting-height", false, Printed::InchFixed3},
    {"(>50<TH,2,1,1,%s)\n", "pierce-height", false, Printed::InchFixed3},
    {"(>50<TH,3,1,1,%s)\n", "arc-valtage", false, Printed::Fixed1},
    {"(>50<TH,15,1,1,0.201)\n", nullptr, false, Printed::Constant},
    {"(>50<TH,16,1,1,500)\n", nullptr, false, Printed::Constant},
};

// A table value as a whole number. Through the double so that a value kept
// as "2600.0" is 2600 and not 0; a missing value is 0.
int wholeNumber(const QVariant &value)
{
    return int(std::lround(value.toDouble()));
}

QByteArray fixed(double value, int digits)
{
    return QByteArray::number(value, 'f', digits);
}

// The parts of the program a dialect 75 contour is cut in.
class PlasmaPart {
public:
    PlasmaPart(ProgramWriter &w, const ContourRecord &r);

    // The size comment and the rapid to the entry; the area of the contour.
    void open();
    // The speed of the contour's class, after its quality comment.
    int speed(bool sayStandard);
    // The moves, with the codes between the first, second and last ones,
    // and the closing lines.
    void writeMoves(int speed);

private:
    ProgramWriter &writer;
    const ContourRecord &record;
    Pieces pieces;
    QList<Shx_Entity *> work;
    double area = kAreaOfNoPath;
};

PlasmaPart::PlasmaPart(ProgramWriter &w, const ContourRecord &r)
    : writer(w), record(r),
      work(withEndPieces(sectionEntities({r.leadIn, r.path}), pieces, 5.0, 3.0))
{
}

void PlasmaPart::open()
{
    if (record.areaClassed && record.path && !record.path->isEmpty())
        area = sizeClassArea(record.path);
    writer.emit("(Dia : %f)\n", area * kInchPerMm * kInchPerMm);
    writeEntryRapid(writer, record);
}

int PlasmaPart::speed(bool sayStandard)
{
    const SpeedClass &cls = speedClass(area / 1e6, writer.plugin->areaParams);
    if (cls.boltHoleQuality)
        writer.emit("(BHQ CUTTING)\n");
    const int value = wholeNumber(writer.thicknessParameter(QLatin1String(cls.key), writer.plugin->thickness, true));
    if (sayStandard && &cls == &kContourClass)
        writer.emit("(STD CUTTING)\n");
    return value;
}

void PlasmaPart::writeMoves(int speed)
{
    const int n = work.size();
    for (int i = 0; i < n; ++i) {
        if (i == 0) {
            writeCut(writer, record, work.at(0));
            writer.emit("M15\n");
        } else if (i == n - 1) {
            writer.emit("M14\nF%d\n", speed);
            writeCut(writer, record, work.at(i));
        } else {
            writeCut(writer, record, work.at(i));
            if (i == 1)
                writer.emit("F%d.\n", speed);
        }
    }
    for (Shx_Entity *entity : sectionEntities({record.pathExtra}))
        writeCut(writer, record, entity);

    const QList<Shx_Entity *> tail = withEndPieces(sectionEntities({record.tail}), pieces, 5.0, 0.0);
    for (int i = 0; i < tail.size(); ++i) {
        writeCut(writer, record, tail.at(i));
        if (i == 0 && tail.size() > 1)
            writer.emit("M15\n");
    }
    writer.emit("M20\n");
    writer.emit("(>50<BP,13,0,1,0.300)\n");
}

void writeStartBlock(ProgramWriter &writer)
{
    writer.emit("(>50<BP,13,0,1,0.300)\n");
    writer.emit("(>50<JS,5,0,1,0.150)\n");
    writer.emit("(>50<JS,5,0,1,0.320)\n");
    writer.emit("M14\n");
}

void writeProcessLines(ProgramWriter &writer)
{
    const double thickness = writer.plugin->thickness;
    for (const ProcessLine &line : kProcessLines) {
        if (line.printed == Printed::Constant) {
            writer.emit(line.format);
            continue;
        }
        const QVariant value = writer.thicknessParameter(QLatin1String(line.parameter), thickness, line.interpolate);
        switch (line.printed) {
        case Printed::Integer:
            writer.emit(line.format, wholeNumber(value));
            break;
        case Printed::Fixed3:
            writer.emit(line.format, fixed(value.toDouble(), 3).constData());
            break;
        case Printed::InchFixed3:
            writer.emit(line.format, fixed(value.toDouble() * kInchPerMm, 3).constData());
            break;
        case Printed::Fixed1:
            writer.emit(line.format, fixed(value.toDouble(), 1).constData());
            break;
        case Printed::Constant:
            break;
        }
    }
}

} // namespace

void ProgramWriter::writeFirstPart75(ContourRecord *record)
{
    if (!record || plugin->m_machineType != kDialect)
        return;
    PlasmaPart part(*this, *record);
    part.open();
    emit("M15\n");
    writeProcessLines(*this);
    const int speed = part.speed(true);
    writeStartBlock(*this);
    emit("F%d\n", speed);
    emit("M21\n");
    part.writeMoves(speed);
}

void ProgramWriter::writePart75(ContourRecord *record)
{
    PlasmaPart part(*this, *record);
    part.open();
    emit("M15\n");
    writeStartBlock(*this);
    const int speed = part.speed(false);
    emit("F%d\n", speed);
    emit("M21\n");
    part.writeMoves(speed);
}

} // namespace kerfgen
