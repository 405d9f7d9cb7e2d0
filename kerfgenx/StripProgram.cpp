// Family 4: the strip-cutting machine. Several torches on one carriage cut
// parallel strips along X in one pass; the program spaces the torches,
// aligns the master head, writes the marks and then cuts the strips group
// by group in incremental mode, switching torches off as their strips end.
#include "FamilyPrograms.h"

#include "KerfGenX.h"
#include "ProgramBlocks.h"
#include "QGX_Task.h"
#include "Shx_Line.h"
#include "TaskWriter.h"

#include <QMap>

#include <cmath>

namespace kerfgenx {

namespace {

// Strips ending within this distance of each other end in one group.
constexpr double kSameEnd = 1e-8;

QByteArray twoDecimals(double value)
{
    return QString::number(value, 'f', 2).toLatin1();
}

// " H4 H5 ..." for every torch that cuts, then the torch after the last
// spacing; empty for an empty map.
QByteArray torchList(const QMap<int, double> &torches)
{
    if (torches.isEmpty())
        return QByteArray();
    QByteArray list;
    for (auto it = torches.cbegin(); it != torches.cend(); ++it) {
        if (it.value() != 0.0)
            list += " H" + QByteArray::number(it.key());
    }
    return list + " H" + QByteArray::number(torches.lastKey() + 1);
}

// The strips are the contours of the first part that has any.
const QGX_PartTask *stripPart(const QList<const QGX_PartTask *> &parts)
{
    for (const QGX_PartTask *part : parts) {
        if (!part->contours.isEmpty())
            return part;
    }
    return nullptr;
}

bool isStrip(const QGX_Task *task)
{
    return task && task->kind() == TaskKind::Strip;
}

// How far the master head moves in Y from the reference position: back over
// the home distances of the idle torches in front, then across to the last
// strip. The last strip is the last strip task of the list, whatever else
// the list holds.
double masterHeadOffset(const KerfGenX &plugin, const QGX_PartTask *strips)
{
    double offset = 0.0;
    for (auto it = plugin.extraMap.cbegin(); it != plugin.extraMap.cend() && it.value() == 0.0; ++it)
        offset -= plugin.m_nozzleMap.value(it.key(), 0.0);
    if (!strips)
        return offset;
    for (int i = strips->contours.size() - 1; i >= 0; --i) {
        if (isStrip(strips->contours.at(i))) {
            const auto *last = static_cast<const QGX_StripTask *>(strips->contours.at(i));
            return offset + plugin.machineWidth + plugin.origin.y - last->first.y;
        }
    }
    return offset;
}

void writeHeader(TaskWriter &writer)
{
    const KerfGenX &plugin = *writer.plugin;
    const QByteArray material = TaskWriter::text(plugin.material);
    const QByteArray thickness = twoDecimals(plugin.thickness);
    writer.emit("(%%BEGIN_MATERIAL_INFO)");
    writer.emit("(  <Type>MS832 Gricut 1230-PMYF PROPAN</Type>)");
    writer.emit("(  <Material>%s</Material> )", material.constData());
    writer.emit("(  <ThicknessString>%s</ThicknessString> )", thickness.constData());
    writer.emit("(  <Unit>mm</Unit> )");
    writer.emit("(%%END_MATERIAL_INFO)");

    writer.emit("M140H1");
    writer.emit("( request database )");
    writer.emit("G04X.3 ( wait for MSG )");
    writer.emit("#MSG SYN_ACK PLC[\"DB1: <Material = %s>\"]", material.constData());
    writer.emit("#MSG SYN_ACK PLC[\"DB2: <ThicknessString = %s>\"]", thickness.constData());
    writer.emit("#MSG SYN_ACK PLC[\"DB3: <Quality=Piercing and Cutting>\"]");
    writer.emit("#MSG SYN_ACK PLC[\"DB4: <Process = Oxyfuel0>\"]");
    writer.emit("#MSG SYN_ACK PLC[\"DB5: <Unit = mm>\"]");
    writer.emit("G04X.3 ( wait for MSG )");
    writer.emit("M141");

    writer.emit("(%%INFO  )");
    writer.emit("V.E.LENGTH_NPA=%.2f", plugin.plateLength);
    writer.emit("V.E.WIDTH_NPA=%.2f", plugin.plateWidth);
    writer.emit("(%%%%MACRO NPA)");
    writer.emit("P1=V.A.ABS.X");
    writer.emit("P2=V.A.ABS.Ya");
}

void writeAutoSpacing(TaskWriter &writer)
{
    const QMap<int, double> &spacing = writer.plugin->extraMap;
    writer.emit("(=======Auto Spacing========)");
    writer.emit("G90");
    writer.emit("M154");
    writer.emit("#MCS ON");
    writer.emit("M155");
    writer.emit("G00 Y0");
    writer.emit("M156");
    for (auto it = spacing.cbegin(); it != spacing.cend(); ++it) {
        writer.emit("M157 H%d", it.key());
        writer.emit("G91 G00 Y%s", twoDecimals(it.value()).constData());
    }
    if (!spacing.isEmpty()) {
        writer.emit("M157 H%d", spacing.lastKey() + 1);
        writer.emit("G91 G00 Y0.00");
    }
    writer.emit("#MCS OFF");
    writer.emit("M159");
    writer.emit("(=======Auto Spacing========)");
}

void writeAlignment(TaskWriter &writer, const QGX_PartTask *strips)
{
    writer.emit("(===Align Master Cutting Head from NPA Ref.Pos.===)");
    writer.emit("G91 G00 X=V.E.CAPA_X_OFFSET Y=V.E.CAPA_Y_OFFSET");
    writer.emit("G91 G00 Y%s", twoDecimals(masterHeadOffset(*writer.plugin, strips)).constData());
    writer.emit("P3=V.A.ABS.X");
    writer.emit("P4=V.A.ABS.Ya");
    writer.emit("(=================================================)");
}

void writeMarks(TaskWriter &writer, const QList<const QGX_PartTask *> &parts)
{
    const bool paths = anyMarkPaths(parts);
    const bool texts = anyTexts(parts);
    if (!paths && !texts)
        return;
    writer.emit("(==================Marks Sequence=================)");
    writer.emit("G90");
    writer.emit("G00 X=P1 Ya=P2");
    if (paths) {
        writer.emit("M64");
        writer.emit("T44");
        writer.emit("M65");
        writeMarkPaths(writer, parts);
        writer.emit("M93");
        writer.emit("T00");
    }
    if (texts) {
        writer.emit("M64");
        writer.emit("T44");
        writer.emit("M65");
        writeTexts(writer, parts);
        writer.emit("M93");
        writer.emit("T00");
    }
    writer.emit("(==================================================)");
}

// Cuts the strips group by group, shortest first. Each cut runs from the
// origin, and the origin then moves to its end, so the program's numbers are
// the increments of the carriage.
void cutStrips(TaskWriter &writer, const QGX_PartTask &part)
{
    KerfGenX &plugin = *writer.plugin;
    QList<const QGX_StripTask *> strips;
    for (const QGX_Task *task : part.contours) {
        if (isStrip(task))
            strips.append(static_cast<const QGX_StripTask *>(task));
    }
    QMap<int, double> active = plugin.extraMap;
    const bool anyTorch = !plugin.extraMap.isEmpty();
    const int torchAfterLast = anyTorch ? plugin.extraMap.lastKey() + 1 : 0;
    bool addNextTorch = true;
    while (!strips.isEmpty()) {
        double end = 1e50;
        for (const QGX_StripTask *strip : strips) {
            if (end - kSameEnd > strip->second.x)
                end = strip->second.x;
        }
        QList<int> finished;
        for (int i = 0; i < strips.size();) {
            if (std::fabs(strips.at(i)->second.x - end) < kSameEnd) {
                finished.append(strips.at(i)->torch);
                strips.removeAt(i);
            } else {
                ++i;
            }
        }
        // Ends that are no number (or beyond any machine) never group.
        if (finished.isEmpty())
            break;

        writer.current = plugin.origin;
        Shx_Line cut(plugin.origin, Shx_Point(end, plugin.origin.y));
        writer.move(&cut, MoveKind::Cut);
        plugin.origin = writer.current;

        for (int torch : finished) {
            active.remove(torch);
            if (addNextTorch && anyTorch && torch == torchAfterLast)
                addNextTorch = false;
        }
        if (active.isEmpty())
            continue;
        QByteArray line = "M41";
        for (auto it = active.cbegin(); it != active.cend(); ++it) {
            if (it.value() != 0.0)
                line += " H" + QByteArray::number(it.key());
        }
        if (addNextTorch && active.last() != 0.0)
            line += " H" + QByteArray::number(active.lastKey() + 1);
        writer.emit("%s", line.constData());
    }
}

} // namespace

void writeStripProgram(TaskWriter &writer, const QList<QGX_Task *> &tasks)
{
    KerfGenX &plugin = *writer.plugin;
    // The cuts move the origin along; the plug-in keeps the host's origin.
    const Shx_Point hostOrigin = plugin.origin;
    const QList<const QGX_PartTask *> parts = partTasks(tasks);
    const QGX_PartTask *strips = stripPart(parts);
    const QByteArray torches = torchList(plugin.extraMap);

    writeHeader(writer);
    writeAutoSpacing(writer);
    writeAlignment(writer, strips);
    writer.emit("#CONTOUR MODE [DEV PATH_DEV=0.2 RELEVANT_PATH=0.1]");
    writer.emit("#TRC [CONV_CIR_TO_LIN=1]");
    writer.emit("#CS ON [0, 0, 0, 0, 0, V.E.ROTATION]");
    writer.emit("G71");
    writer.emit("G91");
    writeMarks(writer, parts);
    writer.emit("G90 G00 X=P3 Ya=P4");
    writer.emit("G91");
    writer.emit("T11");
    writer.emit("M41%s", torches.constData());
    writer.emit("N1 M07%s", torches.constData());
    // The master head has just been brought to the host's origin: the
    // incremental part starts there, whatever the marks left behind.
    writer.current = hostOrigin;
    if (strips)
        cutStrips(writer, *strips);
    writer.emit("M08%s", torches.constData());
    writer.emit("M40%s", torches.constData());
    if (plugin.returnToOrigin) {
        // The program runs incremental here: the way back to the host's
        // origin is written as the distance from where the tool stands.
        plugin.origin = writer.current;
        writer.moveTo(hostOrigin);
    }
    writer.emit("T00");
    writer.emit("#CS OFF");
    writer.emit("M30");
    plugin.origin = hostOrigin;
}

} // namespace kerfgenx
