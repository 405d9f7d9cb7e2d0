/*
 * Writes a SheetPlan as JSON jobs in two layouts built from the same pieces. Every segment becomes
 * a line or arc object with angles in degrees, and the sheet becomes a rectangle outline from the
 * origin. Each cut contour becomes a record of path, kerf side and leads. kerfgenJob lists all
 * cuts flat, with the marks beside them; kerfgenxJob groups consecutive cuts of one part into
 * named part tasks and attaches each mark to a task.
 */
#include "JobJson.h"

#include "SegmentGeometry.h"

#include <QJsonArray>

#include <cmath>

namespace cam {

namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;

QJsonArray point(Point p) { return {p.x, p.y}; }

QJsonObject entity(const Segment &s)
{
    if (!isArc(s))
        return {{QStringLiteral("type"), QStringLiteral("line")},
                {QStringLiteral("from"), point(s.start)},
                {QStringLiteral("to"), point(s.end)}};
    const ArcShape arc = arcShape(s);
    // The end angle is the start plus the sweep, so a clockwise arc ends below its start. Example:
    // start π/2 with sweep -π/2 gives start 90, end 0 and clockwise true.
    return {{QStringLiteral("type"), QStringLiteral("arc")},
            {QStringLiteral("center"), point(arc.center)},
            {QStringLiteral("radius"), arc.radius},
            {QStringLiteral("start"), arc.startAngle * kDegrees},
            {QStringLiteral("end"), (arc.startAngle + arc.sweep) * kDegrees},
            {QStringLiteral("clockwise"), arc.sweep < 0}};
}

QJsonArray entities(const std::vector<Segment> &segments)
{
    QJsonArray list;
    for (const Segment &s : segments)
        list.append(entity(s));
    return list;
}

QJsonArray sheetOutline(const Sheet &sheet)
{
    const Point corners[] = {{0, 0}, {sheet.width, 0}, {sheet.width, sheet.height}, {0, sheet.height}};
    std::vector<Segment> outline;
    // The sides run counter-clockwise around the sheet, and (k + 1) % 4 closes the last side back
    // to the origin.
    for (int k = 0; k < 4; ++k)
        outline.push_back({corners[k], corners[(k + 1) % 4], 0});
    return entities(outline);
}

// One record: lead-in, contour, lead-out; closed contours are classed by area.
QJsonObject record(const CutContour &cut)
{
    // areaClassed is true for closed contours only. Leads are written only when present, with the
    // lead-out under the key tail.
    QJsonObject o{{QStringLiteral("path"), entities(cut.path.segments)},
                  {QStringLiteral("kerfRight"), cut.kerfRight},
                  {QStringLiteral("areaClassed"), !cut.open}};
    if (!cut.leadIn.empty())
        o.insert(QStringLiteral("leadIn"), entities(cut.leadIn));
    if (!cut.leadOut.empty())
        o.insert(QStringLiteral("tail"), entities(cut.leadOut));
    return o;
}

} // namespace

QJsonObject kerfgenJob(const SheetPlan &plan, int dialect, const QVariantMap &settings, const Sheet &sheet)
{
    QJsonArray marks, parts;
    for (const Contour &m : plan.marks)
        marks.append(QJsonObject{{QStringLiteral("path"), entities(m.segments)}});
    for (const CutContour &cut : plan.cuts)
        parts.append(record(cut));
    QJsonObject job{{QStringLiteral("dialect"), dialect},
                    {QStringLiteral("settings"), QJsonObject::fromVariantMap(settings)},
                    {QStringLiteral("sheet"), sheetOutline(sheet)},
                    {QStringLiteral("parts"), parts}};
    // The marks key appears only when the plan has any marks.
    if (!marks.isEmpty())
        job.insert(QStringLiteral("marks"), marks);
    return job;
}

QJsonObject kerfgenxJob(const SheetPlan &plan, int family, const QVariantMap &parameters, const Sheet &sheet)
{
    // One part task per run of cuts of one part, in cutting order; marks go
    // with the part whose outline holds their start, else the first part.
    QJsonArray tasks;
    QJsonArray contours;
    // -2 matches no part, so the first cut starts a task; close does nothing while contours is
    // empty.
    int currentPart = -2;
    std::vector<QJsonArray> markPaths;
    auto close = [&]() {
        if (contours.isEmpty())
            return;
        // Tasks are named P1, P2 and so on, in the order they are closed.
        const int number = tasks.size() + 1;
        QJsonObject task{{QStringLiteral("type"), QStringLiteral("part")},
                         {QStringLiteral("name"), QStringLiteral("P%1").arg(number)},
                         {QStringLiteral("contours"), contours}};
        tasks.append(task);
        contours = QJsonArray();
    };
    std::vector<int> taskOfPart;
    for (const CutContour &cut : plan.cuts) {
        // A new part, or any cut with a negative part, closes the current task. So each partless
        // cut gets a task of its own, and a part cut in two separate runs gets two tasks.
        if (cut.part != currentPart || cut.part < 0)
            close();
        currentPart = cut.part;
        if (cut.part >= 0) {
            if (int(taskOfPart.size()) <= cut.part)
                taskOfPart.resize(cut.part + 1, -1);
            // This runs after close, so tasks.size() is the index the open task will get; a part
            // cut in several runs ends up mapped to its last task.
            taskOfPart[cut.part] = tasks.size();
        }
        QJsonObject contour = record(cut);
        // This layout drops the areaClassed flag and adds a type instead.
        contour.remove(QStringLiteral("areaClassed"));
        contour.insert(QStringLiteral("type"), QStringLiteral("contour"));
        contours.append(contour);
    }
    close();
    markPaths.resize(tasks.size());
    // A mark goes to the task of the first closed outer outline that contains its start point, and
    // otherwise to task 0.
    for (const Contour &m : plan.marks) {
        int task = 0;
        for (const CutContour &cut : plan.cuts) {
            if (!cut.hole && !cut.open && contains(cut.path, m.segments.front().start)) {
                task = taskOfPart[cut.part];
                break;
            }
        }
        // With no cuts there are no tasks, and the marks are dropped.
        if (!markPaths.empty())
            markPaths[task].append(entities(m.segments));
    }
    // Only tasks that received marks are rewritten, since the array holds copies of the task
    // objects.
    for (int t = 0; t < tasks.size(); ++t) {
        if (markPaths[t].isEmpty())
            continue;
        QJsonObject task = tasks.at(t).toObject();
        task.insert(QStringLiteral("markPaths"), markPaths[t]);
        tasks[t] = task;
    }
    return {{QStringLiteral("family"), family},
            {QStringLiteral("parameters"), QJsonObject::fromVariantMap(parameters)},
            {QStringLiteral("sheet"), sheetOutline(sheet)},
            {QStringLiteral("tasks"), tasks}};
}

} // namespace cam
