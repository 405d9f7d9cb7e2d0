/*
 * Collects the lines of one G-code program in memory and keeps the owner's running totals. Text
 * comes in through emit and emitAppend, which format printf-style and pass through append.
 * Geometry comes in through move, moveTo and moveAll. Each of these joins an entity to the tool
 * position `current` and writes a G00, G01, G02 or G03 line for machine types 1 to 4. It then sets
 * `current` to where the printed, rounded numbers actually leave the tool. Circles are split into
 * two half arcs that go back through move, and lastMoveKind carries over between calls so pierces
 * can be counted.
 */
#include "TaskWriter.h"

#include "KerfGenX.h"
#include "MachineAxes.h"
#include "NumberFormat.h"
#include "Shx_Arc.h"
#include "Shx_Container.h"
#include "Shx_Line.h"

#include <cmath>
#include <cstdarg>
#include <climits>

namespace kerfgenx {

TaskWriter::TaskWriter(KerfGenX &owner) : plugin(&owner)
{
    // An empty sheet has no corner (its bounds are still the sentinels far
    // out): it counts as no sheet, and the program starts at the zero.
    const Shx_Container *sheet = owner.geometry;
    // A sheet whose lower bound lies right of its upper bound still has its initial bounds, so
    // `current` keeps its default.
    if (sheet && !sheet->isEmpty() && sheet->boundsMin.x <= sheet->boundsMax.x)
        current = sheet->boundsMin;
}

void TaskWriter::append(const QString &formatted, bool toLastLine)
{
    if (toLastLine) {
        // With no line yet, appended text becomes the first line instead of being dropped.
        if (lines.isEmpty())
            lines.append(formatted);
        else
            lines.last().append(formatted);
    } else {
        // This path splits on "\n" but the emitAppend path does not, so a "\n" given to emitAppend
        // stays inside the last line. Because empty pieces are skipped, "A\n\nB" gives two lines,
        // a trailing "\n" adds none, and an empty text adds nothing.
        const QStringList pieces = formatted.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.append(pieces);
    }
    // The tally grows with the square of the program's length; it stops at
    // the largest int instead of overflowing on long programs.
    plugin->lineTally = int(qMin<qint64>(qint64(plugin->lineTally) + lines.size(), INT_MAX));
}

bool TaskWriter::emit(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QString formatted = QString::vasprintf(format, args);
    va_end(args);
    append(formatted, false);
    // Always returns true.
    return true;
}

bool TaskWriter::emitAppend(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QString formatted = QString::vasprintf(format, args);
    va_end(args);
    append(formatted, true);
    return true;
}

QByteArray TaskWriter::text(const QString &value)
{
    QString flat = value;
    // Both characters become spaces, so "a\r\nb" turns into "a  b" with two spaces.
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return flat.toUtf8();
}

QString TaskWriter::formatNumber(double value, bool withSign) const
{
    // A negative decimals setting is treated as zero places.
    return common::formatNumber(value, plugin->codeRatio, unsigned(qMax(0, plugin->decimals)), withSign);
}

QString TaskWriter::coordinate(double value) const
{
    QString text = formatNumber(value);
    // Only a text without a point gets ".00"; a text that already has a point keeps its own digits
    // as they are.
    if (!text.contains(QLatin1Char('.')))
        text += QLatin1String(".00");
    return text;
}

Shx_Point TaskWriter::toMachine(const Shx_Point &relative) const
{
    return toMachineAxes(machineAxes(plugin->m_machineType), relative, plugin->machineWidth);
}

Shx_Point TaskWriter::turnOffset(const Shx_Point &offset) const
{
    return offsetToMachineAxes(machineAxes(plugin->m_machineType), offset);
}

Shx_Point TaskWriter::fromMachine(const Shx_Point &machine) const
{
    return fromMachineAxes(machineAxes(plugin->m_machineType), machine, plugin->machineWidth);
}

void TaskWriter::writeMoveLine(const Shx_Entity *entity, int kind)
{
    const Shx_Point target = toMachine(entity->endPoint() - plugin->origin);
    const Shx_Point offset = turnOffset(entity->centerPoint() - entity->startPoint());
    const QByteArray xs = coordinate(target.x).toLatin1();
    const QByteArray ys = coordinate(target.y).toLatin1();
    // A traverse is always G00, whatever the entity. Any other kind writes G01 for a line, and G02
    // or G03 for an arc depending on its direction.
    if (kind == MoveKind::Traverse) {
        emit("G00 X%s Y%s", xs.constData(), ys.constData());
    } else if (entity->isLine()) {
        emit("G01 X%s Y%s", xs.constData(), ys.constData());
    } else {
        const QByteArray is = coordinate(offset.x).toLatin1();
        const QByteArray js = coordinate(offset.y).toLatin1();
        emit(entity->isClockwise() ? "G02 X%s Y%s I%s J%s" : "G03 X%s Y%s I%s J%s", xs.constData(),
             ys.constData(), is.constData(), js.constData());
    }
}

// The tool stands where the printed numbers take it: the end point in
// machine axes, rounded as printed, and brought back into the drawing. On
// the turned axes a rounding tie goes the other way than in the drawing's.
Shx_Point TaskWriter::printedPosition(const Shx_Point &end) const
{
    // Uses the same place count and ratio as formatNumber, so the rounding matches the text that
    // was written.
    const unsigned places = unsigned(qMax(0, plugin->decimals));
    const double ratio = plugin->codeRatio;
    const Shx_Point machine = toMachine(end - plugin->origin);
    const Shx_Point printed(common::roundAsPrinted(machine.x, ratio, places),
                            common::roundAsPrinted(machine.y, ratio, places),
                            common::roundAsPrinted(machine.z, ratio, places));
    // Reverses toMachine: the point goes back to drawing axes and is placed relative to the origin
    // again.
    return fromMachine(printed) + plugin->origin;
}

void TaskWriter::move(Shx_Entity *entity, int kind)
{
    // A null entity, an entity of another kind, or kind 0 writes nothing and leaves every total
    // and lastMoveKind unchanged.
    if (!entity || entity->isOtherKind() || kind == 0)
        return;
    if (entity->isCircle()) {
        writeFullTurn(entity, kind);
        return;
    }
    if (!(entity->isLine() || entity->isArc()))
        return;
    // An arc is shifted whole so its start lands on the tool, which keeps its shape. A line only
    // has its start moved, so its end stays fixed and its length can change.
    if (entity->isArc())
        entity->translate(current - entity->startPoint());
    else
        static_cast<Shx_Line *>(entity)->start = current;

    const double length = entity->length();
    // A move this short writes nothing and leaves current, the totals and lastMoveKind untouched,
    // although the entity has already been joined to the tool.
    if (length < plugin->decimals * 0.1)
        return;
    // Other machine types write no line but still advance the tool position and add to the totals.
    if (plugin->m_machineType >= 1 && plugin->m_machineType <= 4)
        writeMoveLine(entity, kind);

    // The next move starts where the printed numbers put the tool, so rounding does not add up
    // along the program.
    current = printedPosition(entity->endPoint());

    if (kind == MoveKind::Traverse)
        plugin->totalRapidLength += length;
    else if (kind == MoveKind::Cut || kind == MoveKind::PathMark)
        plugin->totalCutLength += length;
    else if (kind == MoveKind::TextMark)
        plugin->totalMarkLength += length;

    // A pierce is counted for each cut that follows anything other than a cut, including the first
    // move. For example, Traverse, Cut, Cut, Traverse, Cut counts 2.
    if (kind == MoveKind::Cut && lastMoveKind != MoveKind::Cut)
        ++plugin->pierceCount;
    lastMoveKind = kind;
}

void TaskWriter::writeFullTurn(Shx_Entity *circle, int kind)
{
    // A hole has no start of its own: it is cut as two counter-clockwise
    // half arcs from the point facing the tool (where the traverse to the
    // contour left it), and the circle is joined to the tool like an arc.
    const double r = circle->radius();
    const double a = circle->centerPoint().angleTo(current);
    // Example: centre (0,0), r 5, tool at (10,0). Then a is 0, the circle point (5,0) is shifted
    // onto (10,0), and the centre becomes (5,0).
    circle->translate(current - (circle->centerPoint() + Shx_Point::fromPolar(r, a)));
    const Shx_Point centre = circle->centerPoint();
    Shx_Arc first(centre, r, a, a + M_PI, false);
    Shx_Arc second(centre, r, a + M_PI, a + 2.0 * M_PI, false);
    move(&first, kind);
    // The first half may leave `current` at a rounded point; move shifts the second arc onto it
    // before writing.
    move(&second, kind);
}

void TaskWriter::moveTo(const Shx_Point &point)
{
    Shx_Line traverse(current, point);
    // The line already starts at `current`, so joining it to the tool changes nothing.
    move(&traverse, MoveKind::Traverse);
}

void TaskWriter::moveAll(const Shx_Container *container, int kind)
{
    if (!container)
        return;
    // Each child is modified in place as it is joined to the tool position.
    for (Shx_Entity *child : container->children)
        move(child, kind);
}

bool TaskWriter::splitNearEnd(const Shx_Entity *entity, double d, bool fromStart, Shx_Entity *&first,
                              Shx_Entity *&second)
{
    // Both outputs are null whenever false is returned.
    first = second = nullptr;
    if (!entity || !(entity->isLine() || entity->isArc()))
        return false;
    const double length = entity->length();
    // For example, a length of 10 with d 9.6 fails, while d 9.5 passes and leaves a 0.5 piece on
    // the other side.
    if (length < d + 0.5)
        return false;
    if (entity->isLine()) {
        const Shx_Point start = entity->startPoint();
        const Shx_Point end = entity->endPoint();
        // Measured from the end, the split lies length - d from the start, so the second piece is
        // d long.
        const double distance = fromStart ? d : length - d;
        const Shx_Point split = start + Shx_Point::fromPolar(distance, start.angleTo(end));
        first = new Shx_Line(start, split);
        second = new Shx_Line(split, end);
        return true;
    }
    // d is an arc length, so it becomes an angle of d / radius, negative on a clockwise arc. For
    // example, r 10 and d 5 give 0.5 rad.
    const double delta = entity->isClockwise() ? -d / entity->radius() : d / entity->radius();
    const double at = fromStart ? entity->startAngle() + delta : entity->endAngle() - delta;
    first = new Shx_Arc(entity->centerPoint(), entity->radius(), entity->startAngle(), at, entity->isClockwise());
    second = new Shx_Arc(entity->centerPoint(), entity->radius(), at, entity->endAngle(), entity->isClockwise());
    return true;
}

} // namespace kerfgenx
