/*
 * Builds a Job from a whole parsed JSON object, one field after another. Each helper checks the
 * JSON type of one value and throws JobError with a dotted field path such as
 * parts[2].path[0].radius. The first fault therefore unwinds straight to readJobDocument, which
 * turns it into one error line. Entities are allocated as they are read and are owned by the job's
 * sheet or its sections list, so on a throw whatever was already built stays in the job.
 */
#include "JobReaders.h"
#include "JsonFile.h"
#include "Shx_Arc.h"
#include "Shx_Circle.h"
#include "Shx_Line.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

// Thrown only inside this file, to unwind a failed parse to readJobDocument.
struct JobError {
    QString field;
    QString problem;
};

// JSON has a single number type, so any number passes here; callers check range or wholeness
// themselves.
double number(const QJsonValue &v, const QString &field)
{
    if (!v.isDouble())
        throw JobError{field, QStringLiteral("expected a number")};
    return v.toDouble();
}

// A missing flag reads as false. Any value that is present but not a boolean, null included, is a
// fault named as field.key.
bool flag(const QJsonObject &o, const char *key, const QString &field)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return false;
    if (!v.isBool())
        throw JobError{field + QLatin1Char('.') + QLatin1String(key), QStringLiteral("expected true or false")};
    return v.toBool();
}

QJsonObject object(const QJsonValue &v, const QString &field)
{
    if (!v.isObject())
        throw JobError{field, QStringLiteral("expected an object")};
    return v.toObject();
}

QJsonArray array(const QJsonValue &v, const QString &field)
{
    if (!v.isArray())
        throw JobError{field, QStringLiteral("expected an array")};
    return v.toArray();
}

Shx_Point point(const QJsonValue &v, const QString &field)
{
    const QJsonArray a = array(v, field);
    if (a.size() != 2)
        throw JobError{field, QStringLiteral("expected [x, y]")};
    return {number(a.at(0), field + QStringLiteral("[0]")), number(a.at(1), field + QStringLiteral("[1]"))};
}

// Converts the degrees in the file to the radians the arc takes: a start of 90 becomes about
// 1.5708.
double degrees(const QJsonObject &o, const char *key, const QString &field)
{
    return number(o.value(QLatin1String(key)), field + QLatin1Char('.') + QLatin1String(key)) * M_PI / 180.0;
}

Shx_Entity *entity(const QJsonValue &v, const QString &field)
{
    const QJsonObject o = object(v, field);
    // A missing or non-string type reads as an empty string, so it falls through to the type error
    // at the end.
    const QString type = o.value(QStringLiteral("type")).toString();
    auto sub = [&field](const char *key) { return field + QLatin1Char('.') + QLatin1String(key); };
    if (type == QLatin1String("line"))
        return new Shx_Line(point(o.value(QStringLiteral("from")), sub("from")),
                            point(o.value(QStringLiteral("to")), sub("to")));
    if (type == QLatin1String("arc") || type == QLatin1String("circle")) {
        const Shx_Point c = point(o.value(QStringLiteral("center")), sub("center"));
        const double r = number(o.value(QStringLiteral("radius")), sub("radius"));
        // Arcs and circles share this check, so a zero or negative radius is rejected for both.
        if (!(r > 0.0))
            throw JobError{sub("radius"), QStringLiteral("must be greater than 0")};
        if (type == QLatin1String("circle"))
            return new Shx_Circle(c, r);
        return new Shx_Arc(c, r, degrees(o, "start", field), degrees(o, "end", field), flag(o, "clockwise", field));
    }
    throw JobError{sub("type"), QStringLiteral("expected \"line\", \"arc\" or \"circle\"")};
}

// A missing or null section gives null, while an empty array gives an empty container. The
// container goes into job.sections before it is filled, so the job owns it even if a later entity
// throws.
Shx_Container *section(Job &job, const QJsonObject &record, const char *key, const QString &field)
{
    const QJsonValue v = record.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return nullptr;
    const QString name = field + QLatin1Char('.') + QLatin1String(key);
    const QJsonArray items = array(v, name);
    job.sections.push_back(std::make_unique<Shx_Container>());
    Shx_Container *container = job.sections.back().get();
    for (int i = 0; i < items.size(); ++i)
        container->children.append(entity(items.at(i), QStringLiteral("%1[%2]").arg(name).arg(i)));
    return container;
}

void records(Job &job, const QJsonValue &v, const QString &field, std::vector<std::unique_ptr<ContourRecord>> &out)
{
    const QJsonArray items = array(v, field);
    // Each record is named by its index, so an error inside it reads as, for example,
    // marks[0].tail[3].type.
    for (int i = 0; i < items.size(); ++i) {
        const QString name = QStringLiteral("%1[%2]").arg(field).arg(i);
        const QJsonObject o = object(items.at(i), name);
        auto record = std::make_unique<ContourRecord>();
        record->leadIn = section(job, o, "leadIn", name);
        record->path = section(job, o, "path", name);
        record->pathExtra = section(job, o, "pathExtra", name);
        record->tail = section(job, o, "tail", name);
        record->areaClassed = flag(o, "areaClassed", name);
        record->kerfRight = flag(o, "kerfRight", name);
        out.push_back(std::move(record));
    }
}

// Reads the root in a fixed order: the required dialect, then the optional settings, sheet, origin
// and marks, then the required parts. Because of this order, a missing dialect is the fault
// reported even when parts is missing too.
void parse(Job &job, const QJsonObject &root, int dialectCount)
{
    const QJsonValue dialectValue = root.value(QStringLiteral("dialect"));
    if (dialectValue.isUndefined())
        throw JobError{QStringLiteral("dialect"), QStringLiteral("missing")};
    const double dialectNumber = number(dialectValue, QStringLiteral("dialect"));
    // The dialect must be a whole number from 1 to dialectCount. With 76 dialects, 3.5, 0 and 77
    // are all rejected and 76 is taken.
    if (dialectNumber != std::floor(dialectNumber) || dialectNumber < 1 || dialectNumber > dialectCount)
        throw JobError{QStringLiteral("dialect"),
                       QStringLiteral("must be a whole number from 1 to %1").arg(dialectCount)};
    job.dialect = int(dialectNumber);

    const QJsonValue settings = root.value(QStringLiteral("settings"));
    if (!settings.isUndefined())
        job.settings = object(settings, QStringLiteral("settings")).toVariantMap();

    const QJsonValue sheet = root.value(QStringLiteral("sheet"));
    if (!sheet.isUndefined()) {
        const QJsonArray items = array(sheet, QStringLiteral("sheet"));
        job.sheet = std::make_unique<Shx_Container>();
        for (int i = 0; i < items.size(); ++i)
            job.sheet->children.append(entity(items.at(i), QStringLiteral("sheet[%1]").arg(i)));
        // Only the sheet's bounds are computed here; the record sections are left as built.
        job.sheet->updateBounds();
    }

    const QJsonValue origin = root.value(QStringLiteral("origin"));
    if (!origin.isUndefined()) {
        job.origin = point(origin, QStringLiteral("origin"));
        // hasOrigin tells an origin given as (0, 0) apart from no origin at all.
        job.hasOrigin = true;
    }

    const QJsonValue marks = root.value(QStringLiteral("marks"));
    if (!marks.isUndefined())
        records(job, marks, QStringLiteral("marks"), job.marks);

    const QJsonValue parts = root.value(QStringLiteral("parts"));
    if (parts.isUndefined())
        throw JobError{QStringLiteral("parts"), QStringLiteral("missing")};
    records(job, parts, QStringLiteral("parts"), job.parts);
}

} // namespace

bool readJobDocument(const QString &path, int dialectCount, Job &job, QString &error)
{
    QJsonObject root;
    if (!readJsonObject(path, root, error))
        return false;
    try {
        parse(job, root, dialectCount);
    } catch (const JobError &e) {
        // Gives, for example, job.json: field "dialect": missing.
        error = QStringLiteral("%1: field \"%2\": %3").arg(path, e.field, e.problem);
        return false;
    }
    return true;
}
