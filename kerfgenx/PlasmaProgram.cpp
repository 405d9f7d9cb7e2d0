// Family 1: plasma program with hole technology. The totals go into the
// header as controller log messages, so the body is built first and the
// header is put in front of it.
#include "FamilyPrograms.h"

#include "GeometryOps.h"
#include "KerfGenX.h"
#include "ProgramBlocks.h"
#include "QGX_Task.h"
#include "TaskWriter.h"

#include <QFileInfo>
#include <QMap>

#include <memory>

namespace kerfgenx {

namespace {

// The area classes behind the plasma tools: T21 for ordinary contours, T22
// with its hole technology for small ones.
constexpr int kLargeToolClass = 0;
constexpr int kSmallToolClass = 1;
constexpr double kSquareMillimetresPerSquareMetre = 1e6;
// The hole technology switches over this far before the end of a contour.
constexpr double kHoleTechnologyRunOut = 2.4;

// The tool state carried across every contour of the program.
struct ToolState {
    bool selected = false;
    int toolClass = -1;

    // Emits the tool change unless that class is already in use.
    void select(TaskWriter &writer, int wanted, const char *toolLine)
    {
        if (selected && toolClass == wanted)
            return;
        selected = true;
        toolClass = wanted;
        writer.emit("%s", toolLine);
    }
};

// The area limits come in m^2 from the area dialog; the enclosed area is in
// mm^2. An empty contour encloses nothing, so it counts as small.
bool isSmallContour(const Shx_Container *path, double smallArea)
{
    return containerArea(path) / kSquareMillimetresPerSquareMetre < smallArea;
}

void cutSingleContour(TaskWriter &writer, const QGX_SingleContourTask &task, ToolState &tool)
{
    if (!task.moves || task.moves->isEmpty())
        return;
    writer.moveTo(task.position(writer.current));
    tool.select(writer, kLargeToolClass, "T21");
    writer.emit("N%d M07", writer.nextBlock());
    writer.emit("G261");
    writer.moveAll(task.moves, MoveKind::Cut);
    writer.emit("G260");
    writer.emit("M08");
    writer.emit("M51");
}

// The last element of a contour: the hole technology (or its end) switches
// on 2.4 before the end, between the two pieces.
void cutLastElement(TaskWriter &writer, Shx_Entity *last, bool small)
{
    const char *switchLine = small ? "M06" : "M50";
    Shx_Entity *firstPiece = nullptr;
    Shx_Entity *secondPiece = nullptr;
    if (TaskWriter::splitNearEnd(last, kHoleTechnologyRunOut, false, firstPiece, secondPiece)) {
        std::unique_ptr<Shx_Entity> first(firstPiece), second(secondPiece);
        writer.move(first.get(), MoveKind::Cut);
        writer.emit("%s", switchLine);
        writer.move(second.get(), MoveKind::Cut);
    } else {
        writer.emit("%s", switchLine);
        writer.move(last, MoveKind::Cut);
    }
}

void cutContourRecord(TaskWriter &writer, const QGX_ContourTask &task, ToolState &tool)
{
    if (!task.path)
        return;
    writer.moveTo(task.position(writer.current));
    const bool small = isSmallContour(task.path, writer.plugin->smallArea);
    if (small)
        tool.select(writer, kSmallToolClass, "T22");
    else
        tool.select(writer, kLargeToolClass, "T21");
    writer.emit("%s", task.kerfRight ? "G42" : "G41");
    writer.emit("N%d M07", writer.nextBlock());
    writer.moveAll(task.leadIn, MoveKind::Cut);
    if (!task.path->isEmpty()) {
        writer.emit("G261");
        if (small)
            writer.emit("M50");
        const QList<Shx_Entity *> &children = task.path->children;
        for (int i = 0; i + 1 < children.size(); ++i)
            writer.move(children.at(i), MoveKind::Cut);
        cutLastElement(writer, children.last(), small);
        writer.emit("G260");
    }
    writer.moveAll(task.pathExtra, MoveKind::Cut);
    writer.moveAll(task.tail, MoveKind::Cut);
    writer.emit("G40");
    writer.emit("M08");
    writer.emit("M51");
}

void cutContour(TaskWriter &writer, const QGX_Task *task, ToolState &tool)
{
    if (!task)
        return;
    if (task->kind() == TaskKind::SingleContour)
        cutSingleContour(writer, *static_cast<const QGX_SingleContourTask *>(task), tool);
    else if (task->kind() == TaskKind::ContourRecord)
        cutContourRecord(writer, *static_cast<const QGX_ContourTask *>(task), tool);
}

void writeBody(TaskWriter &writer, const QList<QGX_Task *> &tasks)
{
    const QList<const QGX_PartTask *> parts = partTasks(tasks);
    writeSheetTrace(writer);
    if (anyMarkPaths(parts)) {
        writer.emit("T44");
        writeMarkPaths(writer, parts);
        writer.emit("T0");
    }
    if (anyTexts(parts)) {
        writer.emit("T44");
        writeTexts(writer, parts);
        writer.emit("T0");
    }
    writer.emit("M93");

    ToolState tool;
    int partNumber = 0;
    for (const QGX_Task *task : tasks) {
        if (!task)
            continue;
        if (task->kind() != TaskKind::Part) {
            cutContour(writer, task, tool);
            continue;
        }
        const auto *part = static_cast<const QGX_PartTask *>(task);
        if (part->contours.isEmpty())
            continue;
        writer.emit("#MSG SYN_ACK PLC[\"LOGA = (ID = %d PN = %s CL = %.3f ML = %.3f WT = %.1f QTY = 1)\"]",
                    ++partNumber, TaskWriter::text(part->name).constData(), part->cutLength(), part->markLength(),
                    part->weight);
        for (const QGX_Task *contour : part->contours)
            cutContour(writer, contour, tool);
    }
    writeReturnToOrigin(writer);
}

// Thousandths of a minute, each step truncated, as the controller's
// statistics count them. 64-bit so that no plan can overflow it.
qint64 productionTime(const KerfGenX &plugin)
{
    qint64 t = 0;
    if (plugin.cutSpeed > 1e-10)
        t = qint64(plugin.totalCutLength / plugin.cutSpeed + double(t));
    if (plugin.markSpeed > 1e-10)
        t = qint64(plugin.totalMarkLength / plugin.markSpeed + double(t));
    if (plugin.rapidSpeed > 1e-10)
        t = qint64(plugin.totalRapidLength / plugin.rapidSpeed + double(t));
    return t;
}

void writeProductionTime(TaskWriter &writer, qint64 thousandthsOfMinute)
{
    qint64 s = thousandthsOfMinute * 60 / 1000;
    const qint64 days = s / 86400;
    s -= days * 86400;
    const int hours = int(s / 3600);
    s -= hours * 3600;
    const int minutes = int(s / 60);
    const int seconds = int(s % 60);
    if (days < 1)
        writer.emit("#MSG SYN_ACK PLC[\"LOGB=(TotalProductionTime=%02d:%02d:%02d)\"]", hours, minutes, seconds);
    else
        writer.emit("#MSG SYN_ACK PLC[\"LOGB=(TotalProductionTime=%lld:%02d:%02d:%02d)\"]", (long long)days, hours,
                    minutes, seconds);
}

// One line per part name, in name order: how many parts carry it and the
// weight of the first of them.
void writePartNames(TaskWriter &writer, const QList<QGX_Task *> &tasks)
{
    struct NameTally {
        int count = 0;
        double weight = 0.0;
    };
    QMap<QString, NameTally> names;
    for (const QGX_PartTask *part : partTasks(tasks)) {
        NameTally &tally = names[part->name];
        if (tally.count++ == 0)
            tally.weight = part->weight;
    }
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        writer.emit("#MSG SYN_ACK PLC[\"LOGD=(PartName=%s=%dpcs=%.1fKG)\"]", TaskWriter::text(it.key()).constData(),
                    it->count, it->weight);
}

void writeHeader(TaskWriter &writer, const QList<QGX_Task *> &tasks)
{
    const KerfGenX &plugin = *writer.plugin;
    const QByteArray planName = TaskWriter::text(QFileInfo(plugin.filePath).completeBaseName());
    const QByteArray material = TaskWriter::text(plugin.material);
    writer.emit("(PP_NAME= PP_Din)");
    writer.emit("(PP_VERSION=4.0)");
    writer.emit("(PP_INI_NAME= GC_PLASMA_TRUEHOLE_4.4.ini)");
    writer.emit("(PP_INI_VERSION=2014-02-26)");
    writer.emit("(PLANNAME=%s)", planName.constData());
    writer.emit("(MACHINE=HIFOPC_CC_MS_130)");
    writer.emit("(MATERIAL=%s)", material.constData());
    writer.emit("(THICKNESS=%f)", plugin.thickness);
    writer.emit("V.E.LENGTH_NPA=%.2f", plugin.plateLength);
    writer.emit("V.E.WIDTH_NPA=%.2f", plugin.plateWidth);
    writer.emit("(%%%%MACRO NPA)");

    writer.emit("#MSG SYN_ACK PLC[\"LOGC=(PlanFile=%s)\"]", planName.constData());
    writer.emit("#MSG SYN_ACK PLC[\"LOGC=(Machine=hole)\"]");
    writer.emit("#MSG SYN_ACK PLC[\"LOGC=(Material=%s Thickness=%f PlanLength=%.3f PlanWidth=%.3f)\"]",
                material.constData(), plugin.thickness, plugin.plateLength, plugin.plateWidth);
    // The plug-in has no plate weight: the plate width fills that field.
    writer.emit("#MSG SYN_ACK PLC[\"LOGC=(PlanWeight=%.2f PartsWeight=%.2f)\"]", plugin.plateWidth,
                plugin.partsWeight);
    writePartNames(writer, tasks);

    writer.emit("#MSG SYN_ACK PLC[\"LOGB=(TotalCutLength=%.3f)\"]", plugin.totalCutLength);
    writer.emit("#MSG SYN_ACK PLC[\"LOGB=(TotalMarkLength=%.3f)\"]", plugin.totalMarkLength);
    writer.emit("#MSG SYN_ACK PLC[\"LOGB=(TotalRapidMoveLength=%.3f)\"]", plugin.totalRapidLength);
    writer.emit("#MSG SYN_ACK PLC[\"LOGB=(TotalPiercingNumbers=%d)\"]", plugin.pierceCount);
    writeProductionTime(writer, productionTime(plugin));
    writer.emit("#MSG SYN_ACK PLC[\"LOGB=(UsedArea=%.5f)\"]", plugin.usedArea);
    writer.emit("#MSG SYN_ACK PLC[\"LOGB=(RepeatTimes=1)\"]");

    writer.emit("#CONTOUR MODE [DEV PATH_DEV=0.2 RELEVANT_PATH=0.1]");
    writer.emit("#TRC [CONV_CIR_TO_LIN=1]");
    writer.emit("G71");
    writer.emit("G90");
    writer.emit("#CS ON [V.A.ABS.X, V.A.ABS.Y, 0, 0, 0, V.E.ROTATION]");
    writer.emit("M190");
    writer.emit("G162");
    writer.emit("G141");
    writer.emit("G237");
}

} // namespace

void writePlasmaProgram(TaskWriter &writer, const QList<QGX_Task *> &tasks)
{
    writeBody(writer, tasks);
    const QStringList body = writer.lines;
    writer.lines.clear();
    writeHeader(writer, tasks);
    writer.lines.append(body);
    writer.emit("(PlanFooterCommand)");
    writer.emit("T0");
    writer.emit("#CS OFF");
    writer.emit("M30");
}

} // namespace kerfgenx
