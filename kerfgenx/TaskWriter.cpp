#include "TaskWriter.h"

#include "KerfGenX.h"
#include "NumberFormat.h"
#include "Shx_Arc.h"
#include "Shx_Container.h"
#include "Shx_Line.h"

#include <cstdarg>
#include <climits>

namespace {

// Family 2 turns the drawing against the machine axes; family 4 runs
// mirrored. Both apply to targets and to arc centre offsets alike.
constexpr int kTurnedFamily = 2;
constexpr int kMirroredFamily = 4;
constexpr double kTurnedYOffset = 1025.0;

} // namespace

TaskWriter::TaskWriter(KerfGenX &owner) : plugin(&owner)
{
    if (owner.geometry)
        current = owner.geometry->boundsMin;
}

void TaskWriter::append(const QString &formatted, bool toLastLine)
{
    if (toLastLine) {
        if (lines.isEmpty())
            lines.append(formatted);
        else
            lines.last().append(formatted);
    } else {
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
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return flat.toUtf8();
}

QString TaskWriter::formatNumber(double value, bool withSign) const
{
    return ::formatNumber(value, plugin->codeRatio, unsigned(qMax(0, plugin->decimals)), withSign);
}

QString TaskWriter::coordinate(double value) const
{
    QString text = formatNumber(value);
    if (!text.contains(QLatin1Char('.')))
        text += QLatin1String(".00");
    return text;
}

void TaskWriter::writeMoveLine(const Shx_Entity *entity, int kind)
{
    const int family = plugin->m_machineType;
    const Shx_Point target = entity->endPoint() - plugin->origin;
    const Shx_Point offset = entity->centerPoint() - entity->startPoint();
    double x = target.x, y = target.y, i = offset.x, j = offset.y;
    if (family == kTurnedFamily) {
        x = plugin->machineWidth - target.y;
        y = target.x + kTurnedYOffset;
        i = -offset.y;
        j = offset.x;
    } else if (family == kMirroredFamily) {
        x = -x;
        y = -y;
        i = -i;
        j = -j;
    }
    const QByteArray xs = coordinate(x).toLatin1();
    const QByteArray ys = coordinate(y).toLatin1();
    if (kind == MoveKind::Traverse) {
        emit("G00 X%s Y%s", xs.constData(), ys.constData());
    } else if (entity->isLine()) {
        emit("G01 X%s Y%s", xs.constData(), ys.constData());
    } else {
        const QByteArray is = coordinate(i).toLatin1();
        const QByteArray js = coordinate(j).toLatin1();
        emit(entity->isClockwise() ? "G02 X%s Y%s I%s J%s" : "G03 X%s Y%s I%s J%s", xs.constData(),
             ys.constData(), is.constData(), js.constData());
    }
}

void TaskWriter::move(Shx_Entity *entity, int kind)
{
    // Only lines and arcs have a path the machine can follow; a circle has no
    // start of its own and joining it to the tool would move it off the part.
    if (!entity || entity->isOtherKind() || kind == 0 || !(entity->isLine() || entity->isArc()))
        return;
    if (entity->isArc())
        entity->translate(current - entity->startPoint());
    else
        static_cast<Shx_Line *>(entity)->start = current;

    const double length = entity->length();
    if (length < plugin->decimals * 0.1)
        return;
    if (plugin->m_machineType >= 1 && plugin->m_machineType <= 4)
        writeMoveLine(entity, kind);

    // Carry the position exactly as printed, so later moves do not drift.
    const Shx_Point relative = entity->endPoint() - plugin->origin;
    const unsigned places = unsigned(qMax(0, plugin->decimals));
    current = Shx_Point(roundAsPrinted(relative.x, plugin->codeRatio, places),
                        roundAsPrinted(relative.y, plugin->codeRatio, places),
                        roundAsPrinted(relative.z, plugin->codeRatio, places))
              + plugin->origin;

    if (kind == MoveKind::Traverse)
        plugin->totalRapidLength += length;
    else if (kind == MoveKind::Cut || kind == MoveKind::PathMark)
        plugin->totalCutLength += length;
    else if (kind == MoveKind::TextMark)
        plugin->totalMarkLength += length;

    if (kind == MoveKind::Cut && lastMoveKind != MoveKind::Cut)
        ++plugin->pierceCount;
    lastMoveKind = kind;
}

void TaskWriter::moveTo(const Shx_Point &point)
{
    Shx_Line traverse(current, point);
    move(&traverse, MoveKind::Traverse);
}

void TaskWriter::moveAll(const Shx_Container *container, int kind)
{
    if (!container)
        return;
    for (Shx_Entity *child : container->children)
        move(child, kind);
}

bool TaskWriter::splitNearEnd(const Shx_Entity *entity, double d, bool fromStart, Shx_Entity *&first,
                              Shx_Entity *&second)
{
    first = second = nullptr;
    if (!entity || !(entity->isLine() || entity->isArc()))
        return false;
    const double length = entity->length();
    if (length < d + 0.5)
        return false;
    if (entity->isLine()) {
        const Shx_Point start = entity->startPoint();
        const Shx_Point end = entity->endPoint();
        const double distance = fromStart ? d : length - d;
        const Shx_Point split = start + Shx_Point::fromPolar(distance, start.angleTo(end));
        first = new Shx_Line(start, split);
        second = new Shx_Line(split, end);
        return true;
    }
    const double delta = entity->isClockwise() ? -d / entity->radius() : d / entity->radius();
    const double at = fromStart ? entity->startAngle() + delta : entity->endAngle() - delta;
    first = new Shx_Arc(entity->centerPoint(), entity->radius(), entity->startAngle(), at, entity->isClockwise());
    second = new Shx_Arc(entity->centerPoint(), entity->radius(), at, entity->endAngle(), entity->isClockwise());
    return true;
}
