// Family 3: oxy-fuel program for the same controller as the plasma program,
// with the header first, tool changes framed by M64/M65 and the flame
// process lines around every contour.
#include "FamilyPrograms.h"

#include "KerfGenX.h"
#include "ProgramBlocks.h"
#include "QGX_Task.h"
#include "TaskWriter.h"

#include <QFileInfo>

namespace kerfgenx {

namespace {

// Every tool change in this program is wrapped in M64 .. M65.
void writeToolChange(TaskWriter &writer, const char *tool)
{
    writer.emit("M64");
    writer.emit("%s", tool);
    writer.emit("M65");
}

// Written after the move to the contour start and, for contour records, after the G41/G42 line.
void writeStartBlock(TaskWriter &writer)
{
    writer.emit("M41");
    writer.emit("N%d M07 H3", writer.nextBlock());
}

void cutSingleContour(TaskWriter &writer, const QGX_SingleContourTask &task)
{
    if (!task.moves || task.moves->isEmpty())
        return;
    writer.moveTo(task.position(writer.current));
    writeStartBlock(writer);
    writer.emit("G261");
    writer.moveAll(task.moves, MoveKind::Cut);
    writer.emit("G260");
    writer.emit("M08 H3");
    writer.emit("M40");
}

void cutContourRecord(TaskWriter &writer, const QGX_ContourTask &task)
{
    // Only the path is required here; an empty path still gets the start and stop lines but no
    // G261 .. G260 pair.
    if (!task.path)
        return;
    writer.moveTo(task.position(writer.current));
    writer.emit("%s", task.kerfRight ? "G42" : "G41");
    writeStartBlock(writer);
    writer.moveAll(task.leadIn, MoveKind::Cut);
    if (!task.path->isEmpty()) {
        writer.emit("G261");
        writer.moveAll(task.path, MoveKind::Cut);
        writer.emit("G260");
    }
    writer.moveAll(task.pathExtra, MoveKind::Cut);
    writer.moveAll(task.tail, MoveKind::Cut);
    writer.emit("M08 H3");
    writer.emit("M40");
    writer.emit("G40");
}

void cutContour(TaskWriter &writer, const QGX_Task *task)
{
    if (!task)
        return;
    // Any other kind writes nothing.
    if (task->kind() == TaskKind::SingleContour)
        cutSingleContour(writer, *static_cast<const QGX_SingleContourTask *>(task));
    else if (task->kind() == TaskKind::ContourRecord)
        cutContourRecord(writer, *static_cast<const QGX_ContourTask *>(task));
}

void writeHeader(TaskWriter &writer)
{
    const KerfGenX &plugin = *writer.plugin;
    writer.emit("(PP_NAME= PP_Din)");
    writer.emit("(PP_VERSION=4.0)");
    writer.emit("(PP_INI_NAME= GC_OXY_MTORCH_4.6.ini)");
    writer.emit("(PP_INI_VERSION=2014-11-10)");
    // PLANNAME is the file name without its last suffix: "plan.v2.nc" gives "plan.v2".
    writer.emit("(PLANNAME=%s)", TaskWriter::text(QFileInfo(plugin.filePath).completeBaseName()).constData());
    writer.emit("(MACHINE=HIFOPC_CCS_MS_130)");
    writer.emit("(MATERIAL=%s)", TaskWriter::text(plugin.material).constData());
    // %f prints six decimals, so thickness 12 appears as 12.000000.
    writer.emit("(THICKNESS=%f)", plugin.thickness);
    writer.emit("V.E.LENGTH_NPA=%.2f", plugin.plateLength);
    writer.emit("V.E.WIDTH_NPA=%.2f", plugin.plateWidth);
    // emit formats printf-style, so "%%%%" reaches the file as "%%".
    writer.emit("(%%%%MACRO NPA)");
    writer.emit("#CONTOUR MODE [DEV PATH_DEV=0.2 RELEVANT_PATH=0.1]");
    writer.emit("#TRC [CONV_CIR_TO_LIN=1]");
    writer.emit("#CS ON [V.A.ABS.X, V.A.ABS.Y, 0, 0, 0, V.E.ROTATION]");
    writer.emit("G71");
    writer.emit("G90");
    writer.emit("(CARRIAGE:+1AACT+400.00+2ACT+400.00+3ACT+400.00+4ACT+400.00+5ACT)");
}

} // namespace

void writeFlameProgram(TaskWriter &writer, const QList<QGX_Task *> &tasks)
{
    const QList<const QGX_PartTask *> parts = partTasks(tasks);
    writeHeader(writer);
    writeSheetTrace(writer);
    // Marks and texts each get their own T44 .. T0 frame, and only when some part has them.
    if (anyMarkPaths(parts)) {
        writeToolChange(writer, "T44");
        writeMarkPaths(writer, parts);
        writeToolChange(writer, "T0");
    }
    if (anyTexts(parts)) {
        writeToolChange(writer, "T44");
        writeTexts(writer, parts);
        writeToolChange(writer, "T0");
    }
    // M93 and T11 come once, before every cut of the program.
    writer.emit("M93");
    writeToolChange(writer, "T11");
    // Parts are expanded into their contours; any other task goes to cutContour directly, which
    // ignores kinds other than single contours and contour records.
    for (const QGX_Task *task : tasks) {
        if (!task)
            continue;
        if (task->kind() == TaskKind::Part) {
            for (const QGX_Task *contour : static_cast<const QGX_PartTask *>(task)->contours)
                cutContour(writer, contour);
        } else {
            cutContour(writer, task);
        }
    }
    // The return to the origin is written before the footer command and the final T0 change.
    writeReturnToOrigin(writer);
    writer.emit("(PlanFooterCommand)");
    writeToolChange(writer, "T0");
    writer.emit("#CS OFF");
    writer.emit("M30");
}

} // namespace kerfgenx
