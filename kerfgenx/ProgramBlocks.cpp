/*
 * Writes the blocks that several families share, all through one TaskWriter: the optional sheet
 * trace, the marking paths, the text marks and the return to the origin. It also has helpers that
 * filter and test the part tasks. Each block first positions the tool with moveTo, then reads its
 * feed and switches from writer.plugin. Blocks that start a machining step take a number from
 * writer.nextBlock, so the order the caller runs them in decides the block numbers.
 */
#include "ProgramBlocks.h"

#include "KerfGenX.h"
#include "NumberFormat.h"
#include "QGX_Task.h"
#include "Shx_Line.h"
#include "TaskWriter.h"
#include "TextMarkGeometry.h"

namespace kerfgenx {

QList<const QGX_PartTask *> partTasks(const QList<QGX_Task *> &tasks)
{
    // Keeps the tasks' order and leaves out null entries, so callers of anyMarkPaths and anyTexts
    // need no null check on the parts.
    QList<const QGX_PartTask *> parts;
    for (const QGX_Task *task : tasks) {
        if (task && task->kind() == TaskKind::Part)
            parts.append(static_cast<const QGX_PartTask *>(task));
    }
    return parts;
}

bool anyMarkPaths(const QList<const QGX_PartTask *> &parts)
{
    for (const QGX_PartTask *part : parts) {
        if (!part->markPaths.isEmpty())
            return true;
    }
    return false;
}

bool anyTexts(const QList<const QGX_PartTask *> &parts)
{
    for (const QGX_PartTask *part : parts) {
        if (!part->texts.isEmpty())
            return true;
    }
    return false;
}

void writeSheetTrace(TaskWriter &writer)
{
    const Shx_Container *sheet = writer.plugin->geometry;
    // Skipped when plate checking is off, when there is no sheet or it is empty, or when its first
    // child is null. startPoint is called on that child next, so it must exist.
    if (!writer.plugin->checkPlate || !sheet || sheet->isEmpty() || !sheet->children.first())
        return;
    // Start at the first element so the traverse trace runs along the sheet from its own start.
    writer.moveTo(sheet->children.first()->startPoint());
    writer.moveAll(sheet, MoveKind::Traverse);
}

void writeMarkPaths(TaskWriter &writer, const QList<const QGX_PartTask *> &parts)
{
    // The speed is scaled by 1000 and truncated for the F word; for example, 2.5 gives F2500.
    const int feed = int(writer.plugin->pathMarkSpeed * 1000);
    for (const QGX_PartTask *part : parts) {
        for (const QGX_SingleContourTask *mark : part->markPaths) {
            // An empty path still gets its block, so the block numbers of
            // the program do not depend on what a path holds; a path without
            // a container is a broken task and is passed over.
            if (!mark || !mark->moves)
                continue;
            writer.moveTo(mark->position(writer.current));
            writer.emit("N%d M94 F%d", writer.nextBlock(), feed);
            writer.emit("M09");
            writer.moveAll(mark->moves, MoveKind::PathMark);
            writer.emit("M10");
        }
    }
}

void writeTexts(TaskWriter &writer, const QList<const QGX_PartTask *> &parts)
{
    const int feed = int(writer.plugin->markSpeed * 1000);
    for (const QGX_PartTask *part : parts) {
        for (const QGX_TextRecord &text : part->texts) {
            // An empty text writes nothing and takes no block number, unlike an empty marking
            // path.
            if (text.text.isEmpty())
                continue;
            writer.moveTo(text.position);
            // An angle, not a length: the code ratio does not apply.
            QString direction =
                common::formatNumber(textMarkDirection(text), 1.0, unsigned(qMax(0, writer.plugin->decimals)), false);
            // A whole-number angle such as "90" becomes "90.00", so the value always carries a
            // decimal point.
            if (!direction.contains(QLatin1Char('.')))
                direction += QLatin1String(".00");
            writer.emitAppend(" C=%s", direction.toLatin1().constData());
            // The text height is truncated to an integer in the format line; 4.8 gives 4.
            writer.emit("V.E.TEXTFORMAT=\"3,%d,1\"", int(text.height));
            writer.emit("V.E.TEXT1=\"%s\"", TaskWriter::text(text.text).constData());
            writer.emit("N%d M94 F%d", writer.nextBlock(), feed);
            writer.emit("M11");
            // The marking move is a straight line from the text position along the text angle,
            // with the length textMarkLength gives.
            Shx_Line marking(text.position,
                             text.position + Shx_Point::fromPolar(textMarkLength(text), text.angle));
            writer.move(&marking, MoveKind::TextMark);
            writer.emit("M12");
        }
    }
}

void writeReturnToOrigin(TaskWriter &writer)
{
    // Only a traverse is written, with no switch codes, to the origin the host set.
    if (writer.plugin->returnToOrigin)
        writer.moveTo(writer.plugin->origin);
}

} // namespace kerfgenx
