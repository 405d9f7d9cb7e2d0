// Family 2: a machine with an engraving head, a drilling head and a cutting
// torch. The plan runs section by section (separating cuts close them):
// engrave the texts, drill the holes tool by tool, then cut.
#include "FamilyPrograms.h"

#include "GeometryOps.h"
#include "KerfGenX.h"
#include "ProgramBlocks.h"
#include "QGX_Task.h"
#include "SpeedTable.h"
#include "TaskWriter.h"
#include "TextMarkGeometry.h"


#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace kerfgenx {

namespace {

// The engraving head sits this far from the tool point, at this angle.
constexpr double kEngraverDistance = 90.14;
// Converted with toRadians in engraveText.
constexpr double kEngraverAngle = 33.69; // degrees
// Characters the head engraves in one go: this width over the text height.
constexpr double kEngraveWidth = 150.0;
// A separating cut switches to the lead-out this far before its end.
constexpr double kLeadOut = 40.0;
// A last element of this length or less is wrapped in M98 .. M99 whole instead of being split.
constexpr double kShortestLeadOutCut = 45.0;

using Section = QList<const QGX_Task *>;

// The task list cut into sections; a section ends after its separating cuts.
QList<Section> sections(const QList<QGX_Task *> &tasks)
{
    // Tasks Part, Sep, Sep, Part, Sep give the sections [Part, Sep, Sep] and [Part, Sep]. Null
    // tasks are skipped and leave previousKind unchanged.
    QList<Section> result;
    Section current;
    int previousKind = 0;
    for (const QGX_Task *task : tasks) {
        if (!task)
            continue;
        // A new section starts only at the first other task after a separating cut, so
        // back-to-back separating cuts stay in one section.
        if (previousKind == TaskKind::SeparatingCut && task->kind() != TaskKind::SeparatingCut
            && !current.isEmpty()) {
            result.append(current);
            current.clear();
        }
        current.append(task);
        previousKind = task->kind();
    }
    // Tasks after the last separating cut form a final section.
    if (!current.isEmpty())
        result.append(current);
    return result;
}

QList<const QGX_PartTask *> sectionParts(const Section &section)
{
    QList<const QGX_PartTask *> parts;
    for (const QGX_Task *task : section) {
        // Only part tasks are engraved and drilled; other tasks of the section are only cut.
        if (task->kind() == TaskKind::Part)
            parts.append(static_cast<const QGX_PartTask *>(task));
    }
    return parts;
}

void engraveText(TaskWriter &writer, const QGX_TextRecord &text)
{
    const QString trimmed = text.text.trimmed();
    // Written as !(height >= 1.0) so a NaN height is rejected too. A text lower than 1 is skipped.
    if (trimmed.isEmpty() || !(text.height >= 1.0))
        return;
    // Height 10 gives 15 characters per block; height 200 gives 0, raised to 1.
    const int chunk = std::max(1, int(kEngraveWidth / text.height));
    // For text angle 0: headAngle is 56.31 degrees and the offset about (75.0, 50.0), so the head
    // and not the tool point lands on the text.
    const double headAngle = M_PI / 2 - text.angle - toRadians(kEngraverAngle);
    const Shx_Point headOffset(std::sin(headAngle) * kEngraverDistance, std::cos(headAngle) * kEngraverDistance);
    // The text angle plus 270 degrees: angle 0 gives C270. The check below keeps the value under
    // 360.
    double direction = toDegrees(normalizeAngle(text.angle + 3 * M_PI / 2));
    if (direction >= 360.0)
        direction -= 360.0;
    // Each chunk starts start x height along the text, so every character is taken as one height
    // wide: height 10 and chunk 15 put the second block 150 from the position.
    for (int start = 0; start < trimmed.size(); start += chunk) {
        writer.emit("N%d", writer.nextBlock());
        writer.moveTo(text.position + Shx_Point::fromPolar(start * text.height, text.angle) + headOffset);
        writer.emit("G32 C%.2f", direction);
        writer.emit("G13 A0 B0 C0 D0.3 L\"%s\"", TaskWriter::text(trimmed.mid(start, chunk)).constData());
        writer.emit("M77");
        writer.emit("M79");
    }
}

void engrave(TaskWriter &writer, const QList<const QGX_PartTask *> &parts)
{
    if (!anyTexts(parts))
        return;
    // F and T09 are written once per section and cover all its texts.
    writer.emit("F%d", int(writer.plugin->markSpeed * 1000));
    writer.emit("T09");
    for (const QGX_PartTask *part : parts) {
        for (const QGX_TextRecord &text : part->texts)
            engraveText(writer, text);
    }
}

void drill(TaskWriter &writer, const QList<const QGX_PartTask *> &parts)
{
    // One group per drill tool, in the order the tools first appear.
    std::vector<std::unique_ptr<QGX_HoleTask>> groups;
    for (const QGX_PartTask *part : parts) {
        for (const QGX_HoleTask *hole : part->holes) {
            if (!hole)
                continue;
            auto group = std::find_if(groups.begin(), groups.end(),
                                      [hole](const std::unique_ptr<QGX_HoleTask> &g) { return g->tool == hole->tool; });
            if (group == groups.end()) {
                groups.push_back(std::make_unique<QGX_HoleTask>(*hole));
                groups.back()->points.clear();
                group = groups.end() - 1;
            }
            (*group)->points.append(hole->center);
        }
    }
    if (groups.empty())
        return;
    const double thickness = writer.plugin->thickness;
    // Thickness 3 gives a retract of 0.3; 5 or more gives 5.0.
    const double retract = thickness < 5 ? thickness * 0.1 : 5.0;
    for (const auto &group : groups) {
        // Tool 7 with diameter 12 prints "T60=007(12.00mm)".
        writer.emit("T60=%03d(%.2fmm)", group->tool, group->diameter);
        for (const Shx_Point &center : qAsConst(group->points)) {
            writer.emit("N%d", writer.nextBlock());
            writer.moveTo(center);
            // The C value is the plate thickness plus the group's depthOffset.
            writer.emit("G82 A%d B%.2f C%.2f D0.00 E2 F3.00 G0 H%.2f I50.00 J50.00", int(group->paramA),
                        group->paramB, thickness + group->depthOffset, retract);
        }
    }
}

// The last element of a separating cut: the lead-out (M98 .. M99) covers
// its last 40 mm, or the whole element when that is 45 mm or shorter.
void cutWithLeadOut(TaskWriter &writer, Shx_Entity *last)
{
    Shx_Entity *firstPiece = nullptr;
    Shx_Entity *secondPiece = nullptr;
    // A 100 mm line is cut as 60 mm, M98, the last 40 mm, M99. When the split fails, the whole
    // element goes inside M98 .. M99 as for short elements.
    if (last->length() > kShortestLeadOutCut
        && TaskWriter::splitNearEnd(last, kLeadOut, false, firstPiece, secondPiece)) {
        // The pieces are owned here and freed on return; the task's own element is not moved
        // through.
        std::unique_ptr<Shx_Entity> first(firstPiece), second(secondPiece);
        writer.move(first.get(), MoveKind::Cut);
        writer.emit("M98");
        writer.move(second.get(), MoveKind::Cut);
        writer.emit("M99");
        return;
    }
    writer.emit("M98");
    writer.move(last, MoveKind::Cut);
    writer.emit("M99");
}

void cutSingleContour(TaskWriter &writer, const QGX_SingleContourTask &task, int feed)
{
    if (!task.moves || task.moves->isEmpty())
        return;
    writer.emit("N%d", writer.nextBlock());
    writer.moveTo(task.position(writer.current));
    writer.emit("F%d", feed);
    writer.emit("T01 = 01");
    writer.emit("M77");
    const QList<Shx_Entity *> &children = task.moves->children;
    // children.last() is safe here because empty move lists returned above.
    const bool leadOut = task.kind() == TaskKind::SeparatingCut && children.last() && children.last()->isLine();
    for (int i = 0; i < children.size(); ++i) {
        if (leadOut && i + 1 == children.size())
            cutWithLeadOut(writer, children.at(i));
        else
            writer.move(children.at(i), MoveKind::Cut);
    }
    writer.emit("M79");
}

void cutContourRecord(TaskWriter &writer, const QGX_ContourTask &task, int feed)
{
    // Without a lead-in the whole contour is skipped, even when it has a path.
    if (!task.leadIn || task.leadIn->isEmpty())
        return;
    writer.emit("N%d", writer.nextBlock());
    writer.moveTo(task.position(writer.current));
    writer.emit("F%d", feed);
    writer.emit("T01 = 01");
    // The compensation chosen here is cancelled by G40 after M79.
    writer.emit("%s", task.kerfRight ? "G42 H1" : "G41 H1");
    writer.emit("M77");
    writer.moveAll(task.leadIn, MoveKind::Cut);
    writer.moveAll(task.path, MoveKind::Cut);
    writer.moveAll(task.pathExtra, MoveKind::Cut);
    writer.moveAll(task.tail, MoveKind::Cut);
    writer.emit("M79");
    writer.emit("G40");
}

void cutTask(TaskWriter &writer, const QGX_Task *task, int feed)
{
    if (!task)
        return;
    switch (task->kind()) {
    case TaskKind::Part:
        // Each contour of a part goes back through this switch, so contour records and single
        // contours inside parts are handled as at top level.
        for (const QGX_Task *contour : static_cast<const QGX_PartTask *>(task)->contours)
            cutTask(writer, contour, feed);
        break;
    case TaskKind::ContourRecord:
        cutContourRecord(writer, *static_cast<const QGX_ContourTask *>(task), feed);
        break;
    case TaskKind::SingleContour:
    case TaskKind::SeparatingCut:
        cutSingleContour(writer, *static_cast<const QGX_SingleContourTask *>(task), feed);
        break;
    // Any other kind writes nothing.
    default:
        break;
    }
}

void writeTorchChange(TaskWriter &writer)
{
    for (const char *line : {"M37", "G04 X1", "M39", "G04 X2", "M40", "M38"})
        writer.emit("%s", line);
}

} // namespace

void writeEngraveDrillProgram(TaskWriter &writer, const QList<QGX_Task *> &tasks)
{
    const KerfGenX &plugin = *writer.plugin;
    // Worked out once and used for every cut of the program.
    const int feed = int(cuttingFeed(plugin.cutSpeed * 1000, plugin.thickness, plugin.m_hostData));
    writer.emit("G50 X0.00 Y0.00");
    writer.emit("G90");
    writer.emit("G71");
    writer.emit("G00 X0.00 Y1800.00");
    writer.emit("G00 X0.00 Y1025.00");
    for (const Section &section : sections(tasks)) {
        const QList<const QGX_PartTask *> parts = sectionParts(section);
        engrave(writer, parts);
        drill(writer, parts);
        // A torch change comes between each two tasks of a section and after its last, so a
        // section of three tasks gets three.
        for (int i = 0; i < section.size(); ++i) {
            if (i > 0)
                writeTorchChange(writer);
            cutTask(writer, section.at(i), feed);
        }
        writeTorchChange(writer);
    }
    // When the formatted number has no decimal point, ".00" is appended, so "3650" becomes
    // "3650.00".
    QString parkY = writer.formatNumber(plugin.plateLength + 650);
    if (!parkY.contains(QLatin1Char('.')))
        parkY += QLatin1String(".00");
    writer.emit("G00 X0.00 Y%s", parkY.toLatin1().constData());
    writer.emit("T00");
    writer.emit("M02");
}

} // namespace kerfgenx
