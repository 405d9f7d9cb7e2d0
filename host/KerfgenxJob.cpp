/*
 * Turns a job file into a KerfgenxJob. loadKerfgenxJob parses the file with readJsonObject, then a
 * JobReader walks the root object and builds Shx entities, containers and QGX tasks. Each task
 * goes into job.ownedTasks through keep, and each container into job.containers or job.sheet, so
 * the job owns them and the raw pointers in tasks and sections only borrow. A problem does not
 * stop the walk at once: only the first one is kept, with a field path such as
 * tasks[2].path[0].radius. Loops check failed() to stop early, and the job may be left partly
 * filled when loading fails.
 */
#include "KerfgenxJob.h"

#include "JsonFile.h"
#include "QL_GcodeXInterface.h"
#include "Shx_Arc.h"
#include "Shx_Circle.h"
#include "Shx_Line.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

// Names a job may use instead of parameter ids.
struct ParameterName {
    const char *name;
    int id;
};

namespace P = QGX_Parameter;

// Searched front to back by kerfgenxParameterId, matching names exactly, case included.
const ParameterName kParameterNames[] = {
    {"CodeRatio", P::CodeRatio},
    {"Decimals", P::Decimals},
    {"PlateLength", P::PlateLength},
    {"PlateWidth", P::PlateWidth},
    {"Thickness", P::Thickness},
    {"Material", P::Material},
    {"MachineWidth", P::MachineWidth},
    {"CutSpeed", P::CutSpeed},
    {"RapidSpeed", P::RapidSpeed},
    {"PathMarkSpeed", P::PathMarkSpeed},
    {"MarkSpeed", P::MarkSpeed},
    {"PathMarkerX", P::PathMarkerX},
    {"PathMarkerY", P::PathMarkerY},
    {"TextMarkerX", P::TextMarkerX},
    {"TextMarkerY", P::TextMarkerY},
    {"CheckPlate", P::CheckPlate},
    {"ReturnToOrigin", P::ReturnToOrigin},
    {"TorchOffsetY", P::TorchOffsetY},
};

// Walks the JSON; the first problem found is kept and everything after it
// is skipped, so callers check `failed()` once at the end.
class JobReader {
public:
    // Holds a reference, so the job must outlive the reader.
    explicit JobReader(KerfgenxJob &target) : job(target) {}

    // Dotted and indexed path of the first problem; it stays empty until a failure.
    QString field;
    QString problem;
    // Failure is a non-empty problem text, so every fail call passes a non-empty message.
    bool failed() const { return !problem.isEmpty(); }

    void read(const QJsonObject &root);

private:
    KerfgenxJob &job;

    void fail(const QString &where, const QString &what)
    {
        // Later problems are often consequences of the first and are dropped.
        if (!failed()) {
            field = where;
            problem = what;
        }
    }
    double number(const QJsonValue &v, const QString &where);
    bool flag(const QJsonObject &o, const char *key, const QString &where);
    Shx_Point point(const QJsonValue &v, const QString &where);
    Shx_Entity *entity(const QJsonValue &v, const QString &where);
    void fill(Shx_Container *target, const QJsonValue &v, const QString &where);
    Shx_Container *container(const QJsonValue &v, const QString &where);
    Shx_Container *section(const QJsonObject &o, const char *key, const QString &where);
    QMap<int, double> torchMap(const QJsonValue &v, const QString &where);
    QGX_Task *task(const QJsonValue &v, const QString &where);
    QGX_PartTask *part(const QJsonObject &o, const QString &where);
    template <class T> T *keep(T *task)
    {
        // Ownership is taken as soon as a task is created, so tasks built before a failure are
        // still freed with the job.
        job.ownedTasks.emplace_back(task);
        return task;
    }
};

QString sub(const QString &where, const char *key)
{
    // For example, sub("tasks[0]", "path") gives "tasks[0].path".
    return where + QLatin1Char('.') + QLatin1String(key);
}

QString item(const QString &where, int index)
{
    // For example, item("tasks", 3) gives "tasks[3]".
    return QStringLiteral("%1[%2]").arg(where).arg(index);
}

double JobReader::number(const QJsonValue &v, const QString &where)
{
    // Any JSON number passes, integers included. On failure it returns 0 so the caller can go on
    // building.
    if (!v.isDouble()) {
        fail(where, QStringLiteral("expected a number"));
        return 0.0;
    }
    return v.toDouble();
}

bool JobReader::flag(const QJsonObject &o, const char *key, const QString &where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // A missing key means false. A present non-bool records a failure and reads as false.
    if (v.isUndefined())
        return false;
    if (!v.isBool())
        fail(sub(where, key), QStringLiteral("expected true or false"));
    return v.toBool();
}

Shx_Point JobReader::point(const QJsonValue &v, const QString &where)
{
    const QJsonArray a = v.toArray();
    // toArray on a non-array gives an empty array, so the size check covers both cases. A bad
    // value yields a default-constructed point.
    if (!v.isArray() || a.size() != 2) {
        fail(where, QStringLiteral("expected [x, y]"));
        return {};
    }
    return {number(a.at(0), item(where, 0)), number(a.at(1), item(where, 1))};
}

Shx_Entity *JobReader::entity(const QJsonValue &v, const QString &where)
{
    // A non-object gives an empty object, so its type is empty and the walk ends at the type
    // failure below.
    const QJsonObject o = v.toObject();
    const QString type = o.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("line"))
        return new Shx_Line(point(o.value(QStringLiteral("from")), sub(where, "from")),
                            point(o.value(QStringLiteral("to")), sub(where, "to")));
    if (type == QLatin1String("arc") || type == QLatin1String("circle")) {
        const Shx_Point center = point(o.value(QStringLiteral("center")), sub(where, "center"));
        const double radius = number(o.value(QStringLiteral("radius")), sub(where, "radius"));
        // The negated test also rejects zero; the entity is still built after the failure is
        // recorded.
        if (!(radius > 0.0))
            fail(sub(where, "radius"), QStringLiteral("must be greater than 0"));
        if (type == QLatin1String("circle"))
            return new Shx_Circle(center, radius);
        // The job gives degrees, so 90 becomes π/2 radians.
        const double start = number(o.value(QStringLiteral("start")), sub(where, "start")) * M_PI / 180.0;
        const double end = number(o.value(QStringLiteral("end")), sub(where, "end")) * M_PI / 180.0;
        // A missing clockwise key means counterclockwise (false).
        return new Shx_Arc(center, radius, start, end, flag(o, "clockwise", where));
    }
    fail(sub(where, "type"), QStringLiteral("expected \"line\", \"arc\" or \"circle\""));
    return nullptr;
}

void JobReader::fill(Shx_Container *target, const QJsonValue &v, const QString &where)
{
    // After the failure, toArray gives an empty array and the loop does nothing.
    if (!v.isArray())
        fail(where, QStringLiteral("expected an array of lines, arcs and circles"));
    const QJsonArray items = v.toArray();
    for (int i = 0; i < items.size() && !failed(); ++i) {
        // Null comes only from an unknown type, which is already recorded.
        if (Shx_Entity *e = entity(items.at(i), item(where, i)))
            target->children.append(e);
    }
}

Shx_Container *JobReader::container(const QJsonValue &v, const QString &where)
{
    // The container is owned before it is filled, so a partly filled one is still freed with the
    // job. The vector holds unique_ptrs, so the returned pointer stays valid as the vector grows.
    job.containers.push_back(std::make_unique<Shx_Container>());
    fill(job.containers.back().get(), v, where);
    return job.containers.back().get();
}

Shx_Container *JobReader::section(const QJsonObject &o, const char *key, const QString &where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // Missing or null means the section is absent. Any other value that is not an array fails in
    // fill.
    if (v.isUndefined() || v.isNull())
        return nullptr;
    return container(v, sub(where, key));
}

QMap<int, double> JobReader::torchMap(const QJsonValue &v, const QString &where)
{
    QMap<int, double> map;
    const QJsonObject o = v.toObject();
    // After this failure, toObject gives an empty object, so the map stays empty.
    if (!v.isObject())
        fail(where, QStringLiteral("expected an object of torch numbers"));
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        bool isNumber = false;
        // The key "2" gives torch 2; a key that is not a number records a failure.
        const int torch = it.key().toInt(&isNumber);
        if (!isNumber)
            fail(where + QLatin1Char('.') + it.key(), QStringLiteral("expected a torch number as key"));
        // For example, {"2": 1.5} stores 1.5 under torch 2. A non-number value stores 0 after
        // recording a failure.
        map.insert(torch, number(it.value(), where + QLatin1Char('.') + it.key()));
    }
    return map;
}

QGX_PartTask *JobReader::part(const QJsonObject &o, const QString &where)
{
    // Kept before its fields are read, so a part left unfinished by a failure is still owned.
    QGX_PartTask *result = keep(new QGX_PartTask);
    result->name = o.value(QStringLiteral("name")).toString();
    // weight is optional; when absent, the default from QGX_PartTask stays.
    if (o.contains(QStringLiteral("weight")))
        result->weight = number(o.value(QStringLiteral("weight")), sub(where, "weight"));
    const QJsonArray contours = o.value(QStringLiteral("contours")).toArray();
    for (int i = 0; i < contours.size() && !failed(); ++i)
        result->contours.append(task(contours.at(i), item(sub(where, "contours"), i)));
    const QJsonArray marks = o.value(QStringLiteral("markPaths")).toArray();
    for (int i = 0; i < marks.size() && !failed(); ++i) {
        QGX_SingleContourTask *mark = keep(new QGX_SingleContourTask);
        // Each mark path gets its own container, wrapped in a single-contour task.
        mark->moves = container(marks.at(i), item(sub(where, "markPaths"), i));
        result->markPaths.append(mark);
    }
    const QJsonArray texts = o.value(QStringLiteral("texts")).toArray();
    for (int i = 0; i < texts.size() && !failed(); ++i) {
        const QString at = item(sub(where, "texts"), i);
        const QJsonObject t = texts.at(i).toObject();
        QGX_TextRecord text;
        text.text = t.value(QStringLiteral("text")).toString();
        text.position = point(t.value(QStringLiteral("position")), sub(at, "position"));
        text.height = number(t.value(QStringLiteral("height")), sub(at, "height"));
        // angle is optional and in degrees; a missing or non-number angle becomes 0.
        text.angle = t.value(QStringLiteral("angle")).toDouble() * M_PI / 180.0;
        result->texts.append(text);
    }
    const QJsonArray holes = o.value(QStringLiteral("holes")).toArray();
    for (int i = 0; i < holes.size() && !failed(); ++i) {
        const QString at = item(sub(where, "holes"), i);
        const QJsonObject h = holes.at(i).toObject();
        QGX_HoleTask *hole = keep(new QGX_HoleTask);
        hole->center = point(h.value(QStringLiteral("center")), sub(at, "center"));
        hole->diameter = number(h.value(QStringLiteral("diameter")), sub(at, "diameter"));
        // The tool number is truncated toward zero, so 2.7 becomes 2.
        hole->tool = int(number(h.value(QStringLiteral("tool")), sub(at, "tool")));
        // These three are optional and become 0 when missing or not a number.
        hole->paramA = h.value(QStringLiteral("paramA")).toDouble();
        hole->paramB = h.value(QStringLiteral("paramB")).toDouble();
        hole->depthOffset = h.value(QStringLiteral("depthOffset")).toDouble();
        result->holes.append(hole);
    }
    return result;
}

QGX_Task *JobReader::task(const QJsonValue &v, const QString &where)
{
    const QJsonObject o = v.toObject();
    const QString type = o.value(QStringLiteral("type")).toString();
    // A missing type reads as an empty string and reaches the failure at the end.
    if (type == QLatin1String("part"))
        return part(o, where);
    if (type == QLatin1String("contour")) {
        QGX_ContourTask *contour = keep(new QGX_ContourTask);
        // Each section is optional; an absent one leaves a null pointer.
        contour->leadIn = section(o, "leadIn", where);
        contour->path = section(o, "path", where);
        contour->pathExtra = section(o, "pathExtra", where);
        contour->tail = section(o, "tail", where);
        contour->areaClassed = flag(o, "areaClassed", where);
        contour->kerfRight = flag(o, "kerfRight", where);
        return contour;
    }
    if (type == QLatin1String("single") || type == QLatin1String("separatingCut")) {
        // Both kinds fill only moves; keep returns each as its own type, and the result is stored
        // through the single-contour pointer.
        QGX_SingleContourTask *single =
            type == QLatin1String("single") ? keep(new QGX_SingleContourTask) : keep(new QGX_SeparatingCutTask);
        single->moves = section(o, "moves", where);
        return single;
    }
    if (type == QLatin1String("strip")) {
        QGX_StripTask *strip = keep(new QGX_StripTask);
        strip->first = point(o.value(QStringLiteral("from")), sub(where, "from"));
        strip->second = point(o.value(QStringLiteral("to")), sub(where, "to"));
        // The torch number is truncated toward zero like the hole tool.
        strip->torch = int(number(o.value(QStringLiteral("torch")), sub(where, "torch")));
        return strip;
    }
    fail(sub(where, "type"),
         QStringLiteral("expected \"part\", \"contour\", \"single\", \"separatingCut\" or \"strip\""));
    return nullptr;
}

void JobReader::read(const QJsonObject &root)
{
    // A missing family fails here with "expected a number" and yields 0, which the range check
    // below then rejects silently.
    const double family = number(root.value(QStringLiteral("family")), QStringLiteral("family"));
    // 2.5 fails as not whole, and 0 or 5 fail as out of range.
    if (family != std::floor(family) || family < 1 || family > 4)
        fail(QStringLiteral("family"), QStringLiteral("must be a whole number from 1 to 4"));
    // Stored even after a failure, since the caller discards the job then.
    job.family = int(family);

    const QJsonObject parameters = root.value(QStringLiteral("parameters")).toObject();
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it) {
        bool isNumber = false;
        // A numeric key such as "7" is used directly as the id; other keys go through the name
        // table, such as "CutSpeed".
        int id = it.key().toInt(&isNumber);
        if (!isNumber)
            id = kerfgenxParameterId(it.key());
        if (id < 0)
            fail(QStringLiteral("parameters.") + it.key(), QStringLiteral("unknown parameter name"));
        // toVariant keeps the JSON kind: a double, a string, a bool and so on.
        job.parameters.insert(id, it.value().toVariant());
    }

    if (root.contains(QStringLiteral("sheet"))) {
        // updateBounds runs after fill even when fill recorded a failure.
        job.sheet = std::make_unique<Shx_Container>();
        fill(job.sheet.get(), root.value(QStringLiteral("sheet")), QStringLiteral("sheet"));
        job.sheet->updateBounds();
    }
    if (root.contains(QStringLiteral("origin"))) {
        job.origin = point(root.value(QStringLiteral("origin")), QStringLiteral("origin"));
        // Set even if the point failed, since loading then reports failure.
        job.hasOrigin = true;
    }
    if (root.contains(QStringLiteral("nozzleMap"))) {
        job.nozzleMap = torchMap(root.value(QStringLiteral("nozzleMap")), QStringLiteral("nozzleMap"));
        job.hasNozzleMap = true;
    }
    // extraMap has no presence flag; an absent key leaves it empty.
    if (root.contains(QStringLiteral("extraMap")))
        job.extraMap = torchMap(root.value(QStringLiteral("extraMap")), QStringLiteral("extraMap"));
    if (root.contains(QStringLiteral("speedTable"))) {
        job.hasSpeedTable = true;
        // A speedTable that is not an array still sets hasSpeedTable and leaves the table empty.
        const QJsonArray rows = root.value(QStringLiteral("speedTable")).toArray();
        for (const QJsonValue &row : rows) {
            QMap<QVariant, QVariant> entry;
            const QJsonObject o = row.toObject();
            for (auto it = o.constBegin(); it != o.constEnd(); ++it)
                entry.insert(QVariant(it.key()), QVariant(it.value().toVariant().toString()));
            job.speedTable.append(entry);
        }
    }

    const QJsonValue tasks = root.value(QStringLiteral("tasks"));
    // tasks is required; without it the loop below does nothing.
    if (!tasks.isArray())
        fail(QStringLiteral("tasks"), QStringLiteral("expected an array of tasks"));
    const QJsonArray items = tasks.toArray();
    for (int i = 0; i < items.size() && !failed(); ++i)
        job.tasks.append(task(items.at(i), item(QStringLiteral("tasks"), i)));
}

} // namespace

int kerfgenxParameterId(const QString &name)
{
    // A linear search; the first exact match wins.
    for (const ParameterName &row : kParameterNames) {
        if (name == QLatin1String(row.name))
            return row.id;
    }
    return -1;
}

bool loadKerfgenxJob(const QString &path, KerfgenxJob &job, QString &error)
{
    QJsonObject root;
    // readJsonObject has already written the message.
    if (!readJsonObject(path, root, error))
        return false;
    JobReader reader(job);
    reader.read(root);
    if (reader.failed()) {
        // For example: job.json: field "tasks[0].type": expected "part", …
        error = QStringLiteral("%1: field \"%2\": %3").arg(path, reader.field, reader.problem);
        return false;
    }
    return true;
}
