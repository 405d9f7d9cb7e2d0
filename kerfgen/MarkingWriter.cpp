// The marking pass: an opening block, a traverse and a run of marking
// strokes per mark, and a closing block back at the program zero.
#include "MarkingStyles.h"

#include "ContourRecord.h"
#include "GeometryOps.h"
#include "KerfGen.h"
#include "Shx_Arc.h"
#include "Shx_Container.h"
#include "Shx_Line.h"
#include "UserMessage.h"

#include <QObject>

#include <cmath>

namespace kerfgen {

bool ProgramWriter::beginMarking()
{
    if (const MarkingBlock *block = markingOpening(plugin->m_machineType))
        emitAll(*this, block->numbering, block->texts);
    return true;
}

void ProgramWriter::writeMarking(const ContourRecord *record)
{
    if (!record)
        return;
    Shx_Line traverse(current, contourEntryPoint(record, current));
    writeMarkingMove(&traverse, true);
    if (!record->path)
        return;
    for (Shx_Entity *entity : record->path->children)
        writeMarkingMove(entity, false);
}

bool ProgramWriter::endMarking(const Shx_Point &point)
{
    Shx_Line traverse(current, point);
    writeMarkingMove(&traverse, true);
    if (const MarkingBlock *block = markingClosing(plugin->m_machineType))
        emitAll(*this, block->numbering, block->texts);
    // The pass ends as after a rapid even when the traverse home vanished
    // (the last stroke ended there): otherwise the first cut would not get
    // its torch-on text and the machine would run the contour cold.
    if (lastMoveKind == 3)
        lastMoveKind = 1;
    return true;
}

void ProgramWriter::writeMarkingMove(Shx_Entity *entity, bool traverse)
{
    if (!entity || !file || entity->length() < 1e-10)
        return;
    if (entity->isCircle()) {
        // A full turn as two counter-clockwise halves from the point facing
        // the tool, as for cuts.
        const double a = entity->centerPoint().angleTo(current);
        Shx_Arc first(entity->centerPoint(), entity->radius(), a, a + M_PI, false);
        Shx_Arc second(entity->centerPoint(), entity->radius(), a + M_PI, a + 2.0 * M_PI, false);
        writeMarkingMove(&first, traverse);
        writeMarkingMove(&second, traverse);
        return;
    }
    if (!entity->isArc() && !entity->isLine())
        return;

    const MarkingStyle *style = markingStyle(plugin->m_machineType);
    if (!style) {
        // Once per program: an operator needs to know the marks are left
        // out, not to click through one box per stroke.
        if (!markingRefusalShown) {
            markingRefusalShown = true;
            common::UserMessage::error(QObject::tr("The machine you choose has no dusting function. If you want to "
                                                   "increase it, please contact the developer."));
        }
        return;
    }

    // Strokes are not joined to the tool: a stroke that starts away from it
    // (a cross, two separate lines) gets its own traverse, or it would be
    // drawn from where the last one ended and shift every later move. A
    // stroke that starts where the last move ended in the drawing is
    // connected, however far the printed rounding has left the tool.
    const Shx_Point start = entity->startPoint();
    const double unit = std::pow(10.0, -double(plugin->decimals)) / plugin->codeRatio;
    const bool connected = markingEndKnown && start.distanceTo(markingEnd) <= 1e-9;
    if (!traverse && !connected && start.distanceTo(current) > unit) {
        Shx_Line gap(current, start);
        writeMarkingMove(&gap, true);
    }

    const int k = lastMoveKind;
    const bool switchedOn = !traverse && !style->switches && k == 1;
    if (style->switches) {
        const LineFormat *texts = traverse ? style->switches->beforeTraverse : style->switches->beforeMark;
        if (k >= 0 && k <= 3)
            emitNumbered(*this, style->numbering, texts[k]);
    } else if (traverse && k == 3) {
        emitNumbered(*this, style->numbering, style->off);
    } else if (switchedOn) {
        emitNumbered(*this, style->numbering, style->on);
    }

    const Shx_Point end = entity->endPoint();
    const MoveNumbers t = moveNumbers(*this, *entity, start, end, style->numbers);
    const LineFormat &format = traverse ? style->traverse
                               : !entity->isArc() ? style->line
                               : entity->isClockwise() ? style->clockwise
                                                       : style->counterClockwise;
    emitMove(*this, style->numbering, format, t);
    if (switchedOn)
        emitNumbered(*this, style->numbering, style->afterOn);

    // The tool position is what the printed numbers make of it: absolute
    // styles land on the rounded point, incremental ones add the rounded
    // displacement to where the tool stood.
    const bool absolute = style->numbers.xy == Measure::FromOrigin;
    const Shx_Point rounded(t.x.millimetres(), t.y.millimetres(), 0.0);
    if (absolute)
        current = plugin->origin + rounded;
    else
        current = Shx_Point(current.x + rounded.x, current.y + rounded.y, start.z);

    markingEnd = end;
    markingEndKnown = true;
    (traverse ? plugin->m_rapidLength : plugin->m_markLength) += entity->length();
    lastMoveKind = traverse ? 1 : 3;
}

} // namespace kerfgen
