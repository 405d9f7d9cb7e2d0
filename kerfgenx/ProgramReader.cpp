#include "ProgramReader.h"

#include "KerfGenX.h"
#include "MachineAxes.h"
#include "Shx_Arc.h"
#include "Shx_Circle.h"
#include "Shx_Container.h"
#include "Shx_Line.h"
#include "UserMessage.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <iterator>

namespace kerfgenx {

namespace {

// The engrave, drill and cut program switches its line class with tool
// codes; the strip-cutting program moves several torches at once.
constexpr int kEngraveDrillFamily = 2;
constexpr int kStripFamily = 4;

struct ClassCode {
    const char *code;
    int lineClass;
};

// The codes that switch the reader's line class; the first one found in a
// line decides.
const ClassCode kMesserCodes[] = {
    {"M11", 5}, {"M12", 1}, {"M09", 3}, {"M10", 1}, {"M07", 2}, {"M08", 1},
};
const ClassCode kTurnedCodes[] = {
    {"T60", 4}, {"T01", 2}, {"T09", 5}, {"M79", 1},
};

bool holdsCoordinate(const QString &line)
{
    for (QChar letter : {QLatin1Char('X'), QLatin1Char('Y'), QLatin1Char('U'), QLatin1Char('V')}) {
        if (line.contains(letter))
            return true;
    }
    return false;
}

// Whether the code stands in the line as a word of its own ("G0" is no word
// of "G01"; a code at the very end of a line does not count) in a line that
// has coordinates.
bool hasWord(const QString &line, const QString &code)
{
    for (int at = line.indexOf(code); at >= 0; at = line.indexOf(code, at + 1)) {
        const int next = at + code.size();
        if (next < line.size() && !line.at(next).isDigit())
            return holdsCoordinate(line);
    }
    return false;
}

bool hasAnyWord(const QString &line, const char *first, const char *second)
{
    return hasWord(line, QLatin1String(first)) || hasWord(line, QLatin1String(second));
}

bool isValueCharacter(QChar c)
{
    return c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.');
}

// The number right after the first occurrence of the letter; false when the
// letter is missing or no number follows it.
bool wordValue(const QString &line, QChar letter, double &value)
{
    const int at = line.indexOf(letter);
    if (at < 0)
        return false;
    int end = at + 1;
    while (end < line.size() && isValueCharacter(line.at(end)))
        ++end;
    if (end == at + 1)
        return false;
    value = line.mid(at + 1, end - at - 1).toDouble();
    return true;
}

double valueOf(const QString &line, QChar letter)
{
    double value = 0.0;
    wordValue(line, letter, value);
    return value;
}

QList<int> torchNumbers(const QString &line)
{
    QList<int> torches;
    static const QRegularExpression torch(QStringLiteral("H(\\d+)"));
    for (auto it = torch.globalMatch(line); it.hasNext();)
        torches.append(it.next().captured(1).toInt());
    return torches;
}

} // namespace

ProgramReader::ProgramReader(KerfGenX &owner) : plugin(&owner), origin(0, 0, 0), current(0, 0, 0) {}

Shx_Container *ProgramReader::read()
{
    if (plugin->origin.valid)
        origin = plugin->origin;
    QFile file(plugin->filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return nullptr;
    current = origin;
    // The program starts at the machine's zero.
    const Axes axes = machineAxes(plugin->m_machineType);
    if (axes != Axes::Drawing)
        current += fromMachineAxes(axes, Shx_Point(0, 0, 0), plugin->plateWidth);
    placeTorches();
    result = new Shx_Container;
    QTextStream stream(&file);
    while (!stream.atEnd())
        handleLine(stream.readLine());
    return result;
}

// Torch 14 (or the one after the highest home distance) stands param35
// below the origin; every lower torch its home distance above the next.
void ProgramReader::placeTorches()
{
    const QMap<int, double> &home = plugin->m_nozzleMap;
    for (int torch = 13; torch >= 4; --torch) {
        if (!home.contains(torch))
            continue;
        if (torchPositions.isEmpty())
            torchPositions.insert(torch + 1, origin - Shx_Point(0, plugin->param35, 0));
        const Shx_Point next = torchPositions.value(torch + 1);
        torchPositions.insert(torch, Shx_Point(next.x, next.y + home.value(torch)));
    }
}

int ProgramReader::classOf(const QString &line) const
{
    const bool turned = plugin->m_machineType == kEngraveDrillFamily;
    const ClassCode *begin = turned ? std::begin(kTurnedCodes) : std::begin(kMesserCodes);
    const ClassCode *end = turned ? std::end(kTurnedCodes) : std::end(kMesserCodes);
    for (const ClassCode *row = begin; row != end; ++row) {
        if (line.contains(QLatin1String(row->code)))
            return row->lineClass;
    }
    return lineClass;
}

// The markers sit beside the torch: while a marking class holds, the tool
// position and every target read are on the marker. Switching classes moves
// the position by the difference of the two offsets, so each move starts
// where the previous one ended and an arc keeps its radius.
Shx_Point ProgramReader::markerOffset(int lineClassOf) const
{
    if (lineClassOf == PathMarking)
        return plugin->pointA;
    if (lineClassOf == TextMarking)
        return plugin->pointB;
    return Shx_Point(0, 0, 0);
}

void ProgramReader::applyToolOffsets(int from, int to)
{
    if (from != to)
        current += markerOffset(to) - markerOffset(from);
}

void ProgramReader::readTorchLine(const QString &line)
{
    if (line.contains(QLatin1String("M41"))) {
        activeTorches = torchNumbers(line);
    } else if (line.contains(QLatin1String("M157"))) {
        activeTorches = torchNumbers(line);
        const int firstActive = activeTorches.value(0);
        for (auto it = torchPositions.cbegin(); it != torchPositions.cend() && it.key() < firstActive; ++it)
            activeTorches.append(it.key());
    } else if (line.contains(QLatin1String("#MCS OFF")) || line.contains(QLatin1String("M64"))) {
        activeTorches.clear();
    }
}

void ProgramReader::handleLine(const QString &line)
{
    const int previous = lineClass;
    lineClass = classOf(line);
    applyToolOffsets(previous, lineClass);
    const int family = plugin->m_machineType;
    if (family == kStripFamily)
        readTorchLine(line);

    Move move;
    if (hasAnyWord(line, "G00", "G0") && readMove(line, move)) {
        traverse(line, move);
    } else if (lineClass == Cutting || lineClass == PathMarking || lineClass == TextMarking) {
        if (hasAnyWord(line, "G01", "G1") || hasAnyWord(line, "G02", "G2") || hasAnyWord(line, "G03", "G3")) {
            if (readMove(line, move))
                cut(line, move);
        } else if (!line.isEmpty() && QStringLiteral("XYUV").contains(line.at(0))) {
            // A bare coordinate line: a move the reader cannot place.
            readMove(line, move);
        }
    } else if (lineClass == Drilling) {
        drill(line);
    }
}

bool ProgramReader::readMove(const QString &line, Move &move)
{
    static const QRegularExpression codeLetter(QStringLiteral("[GMFST]"));
    if (!line.contains(codeLetter)) {
        common::UserMessage::warning(
            QCoreApplication::translate("KerfGenX", "Something Wrong, Please Contact Program Vender!"));
        return false;
    }
    double u = 0.0, v = 0.0;
    const double x = wordValue(line, QLatin1Char('U'), u) ? u : valueOf(line, QLatin1Char('X'));
    const double y = wordValue(line, QLatin1Char('V'), v) ? v : valueOf(line, QLatin1Char('Y'));
    const double ratio = plugin->codeRatio;
    Shx_Point target(x / ratio, y / ratio);
    Shx_Point offset(valueOf(line, QLatin1Char('I')) / ratio, valueOf(line, QLatin1Char('J')) / ratio);
    const Axes axes = machineAxes(plugin->m_machineType);
    target = fromMachineAxes(axes, target, plugin->plateWidth);
    offset = offsetFromMachineAxes(axes, offset);
    move.step = target;
    move.offset = offset;
    move.target = target + origin + markerOffset(lineClass);
    return true;
}

void ProgramReader::traverse(const QString &line, const Move &move)
{
    if (plugin->m_machineType == kStripFamily) {
        if (line.contains(QLatin1String("V.E.CAPA_X_OFFSET")) && line.contains(QLatin1String("V.E.CAPA_Y_OFFSET"))) {
            // The master head alignment moves the whole carriage: the lowest
            // torch onto the plate's far edge.
            if (torchPositions.isEmpty())
                return;
            const Shx_Point shift = origin + Shx_Point(0, plugin->plateWidth) - torchPositions.first();
            for (auto it = torchPositions.begin(); it != torchPositions.end(); ++it) {
                addLine(it.value(), it.value() + shift, 1);
                it.value() += shift;
                activeTorches.append(it.key());
            }
            return;
        }
        if (line.startsWith(QLatin1String("G91"))) {
            for (int torch : qAsConst(activeTorches)) {
                Shx_Point &position = torchPositions[torch];
                addLine(position, position + move.step, 1);
                position += move.step;
            }
            return;
        }
    }
    addLine(current, move.target, 1);
    current = move.target;
}

void ProgramReader::cut(const QString &line, const Move &move)
{
    const int kind = moveKindOfClass();
    const bool straight = hasAnyWord(line, "G01", "G1");
    if (plugin->m_machineType == kStripFamily && straight && !activeTorches.isEmpty()) {
        for (int torch : qAsConst(activeTorches)) {
            Shx_Point &position = torchPositions[torch];
            addLine(position, position + move.step, kind);
            position += move.step;
        }
        return;
    }
    if (straight) {
        addLine(current, move.target, kind);
    } else {
        const Shx_Point center = current + move.offset;
        const double radius = center.distanceTo(current);
        if (move.target.distanceTo(current) < 1e-10) {
            add(new Shx_Circle(center, radius), kind);
        } else {
            const bool clockwise = hasAnyWord(line, "G02", "G2");
            add(new Shx_Arc(center, radius, center.angleTo(current), center.angleTo(move.target), clockwise), kind);
        }
    }
    current = move.target;
}

void ProgramReader::drill(const QString &line)
{
    if (line.contains(QLatin1String("T60"))) {
        const int open = line.indexOf(QLatin1Char('('));
        double diameter = 0.0;
        if (open >= 0 && wordValue(line.mid(open), QLatin1Char('('), diameter))
            drillDiameter = diameter;
    }
    if (line.contains(QLatin1String("G82")) && drillDiameter * 0.5 >= 1.0)
        add(new Shx_Circle(current, drillDiameter * 0.5), 6);
}

int ProgramReader::moveKindOfClass() const
{
    switch (lineClass) {
    case Cutting: return 4;
    case PathMarking: return 2;
    case TextMarking: return 5;
    default: return 1;
    }
}

void ProgramReader::add(Shx_Entity *entity, int moveKind)
{
    entity->setMoveKind(moveKind);
    entity->updateBounds();
    result->children.append(entity);
}

void ProgramReader::addLine(const Shx_Point &from, const Shx_Point &to, int moveKind)
{
    add(new Shx_Line(from, to), moveKind);
}

} // namespace kerfgenx
