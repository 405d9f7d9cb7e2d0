/*
 * Reads a job file in one pass through a JsonStream, building entities and records as their values
 * arrive. JobBuilder walks the root and each nested object through members, which looks every key
 * up in a small names table. With KeysSeen, a repeated known key becomes a failure. Any false
 * result, from a type mismatch to a missing required key, ends the read with the job half built.
 * loadJob then resets the job and rereads the file with the document reader.
 */
#include "JobReaders.h"

#include "JsonStream.h"
#include "Shx_Arc.h"
#include "Shx_Circle.h"
#include "Shx_Line.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <string_view>

namespace {

// Keys of one object, each allowed once: a repeated key is left to the
// document reader, which keeps the last.
class KeysSeen {
public:
    bool first(int key)
    {
        // Each key index owns one bit of an unsigned mask, and the largest names table has eight
        // keys. first answers true only the first time: a second "path" in one record finds its
        // bit already set and answers false.
        const unsigned bit = 1u << key;
        const bool fresh = !(m_seen & bit);
        m_seen |= bit;
        return fresh;
    }
    bool has(int key) const { return m_seen & (1u << key); }

private:
    unsigned m_seen = 0;
};

// Finds a key in a names table by linear search and gives -1 for a key not in it, which callers
// then skip.
template <size_t N>
int keyIndex(const std::string &key, const std::string_view (&names)[N])
{
    for (size_t i = 0; i < N; ++i) {
        if (key == names[i])
            return int(i);
    }
    return -1;
}

// Builds the job's entities and records as the values go by. Every reading
// function answers false at the first thing the job would not take.
class JobBuilder {
public:
    JobBuilder(JsonStream &in, Job &job, int dialectCount) : m_in(in), m_job(job), m_dialectCount(dialectCount) {}

    bool root()
    {
        static constexpr std::string_view names[] = {"dialect", "settings", "sheet", "origin", "marks", "parts"};
        enum { Dialect, Settings, Sheet, Origin, Marks, Parts };
        KeysSeen seen;
        if (!m_in.beginObject())
            return false;
        // Keys may come in any order, and each value is read as soon as its key is met. The
        // required keys are checked only after the object closes.
        const bool read = members(names, seen, [this](int key) {
            switch (key) {
            case Dialect:
                return dialect();
            case Settings:
                return settings();
            case Sheet: {
                m_job.sheet = std::make_unique<Shx_Container>();
                const bool ok = entities(*m_job.sheet);
                m_job.sheet->updateBounds();
                return ok;
            }
            case Origin: {
                const bool ok = point(m_job.origin);
                m_job.hasOrigin = true;
                return ok;
            }
            case Marks:
                return records(m_job.marks);
            case Parts:
                return records(m_job.parts);
            default:
                return m_in.skipValue();
            }
        });
        // Dialect and parts are required, and nothing may follow the root object; settings, sheet,
        // origin and marks may be left out.
        return read && seen.has(Dialect) && seen.has(Parts) && m_in.atEnd();
    }

private:
    // Reads the open object's members: each known key at most once, every
    // key handed to `member` with its index in `names` (-1 when unknown).
    template <size_t N, class Member>
    bool members(const std::string_view (&names)[N], KeysSeen &seen, Member member)
    {
        while (m_in.nextKey(m_key)) {
            const int key = keyIndex(m_key, names);
            // Unknown keys (-1) are never recorded, so they may repeat; they are still passed to
            // member, which skips their values.
            if (key >= 0 && !seen.first(key))
                return false;
            if (!member(key))
                return false;
        }
        // Once the loop ends, failed() tells an object that closed normally from a stream that
        // stopped at a fault.
        return !m_in.failed();
    }

    // Reads an array, each of its values through `item`.
    template <class Item>
    bool items(Item item)
    {
        if (m_in.peek() != JsonStream::Array || !m_in.beginArray())
            return false;
        while (m_in.nextItem()) {
            if (!item())
                return false;
        }
        return !m_in.failed();
    }

    bool number(double &value) { return m_in.peek() == JsonStream::Number && m_in.readNumber(value); }

    bool flag(bool &value) { return m_in.peek() == JsonStream::Boolean && m_in.readBoolean(value); }

    bool point(Shx_Point &p)
    {
        // Accepts exactly two numbers. For [1, 2, 3], the third nextItem answers true and the
        // point fails; [1] fails at the second nextItem.
        return m_in.peek() == JsonStream::Array && m_in.beginArray() && m_in.nextItem() && number(p.x)
               && m_in.nextItem() && number(p.y) && !m_in.nextItem() && !m_in.failed();
    }

    bool dialect()
    {
        double value = 0.0;
        // Follows the same rule as the document reader: a whole number from 1 to dialectCount.
        if (!number(value) || value != std::floor(value) || value < 1 || value > m_dialectCount)
            return false;
        m_job.dialect = int(value);
        return true;
    }

    // The settings are a small object: its text is handed to Qt's reader.
    bool settings()
    {
        // skipValue collects the object's raw text, and QJsonDocument parses it into the same kind
        // of variant map the document reader builds.
        std::string text;
        if (m_in.peek() != JsonStream::Object || !m_in.skipValue(&text))
            return false;
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text));
        if (!document.isObject())
            return false;
        m_job.settings = document.object().toVariantMap();
        return true;
    }

    bool entity(Shx_Container &into)
    {
        static constexpr std::string_view names[] = {"type", "from", "to", "center", "radius", "start", "end", "clockwise"};
        enum { Type, From, To, Center, Radius, Start, End, Clockwise };
        KeysSeen seen;
        // Values are gathered first and the entity is built only after its object closes, because
        // type may come after the coordinates.
        Shx_Point from, to, center;
        double radius = 0.0, start = 0.0, end = 0.0;
        bool clockwise = false;
        std::string type;
        if (m_in.peek() != JsonStream::Object || !m_in.beginObject())
            return false;
        const bool read = members(names, seen, [&](int key) {
            switch (key) {
            case Type:
                return m_in.peek() == JsonStream::String && m_in.readString(type);
            case From:
                return point(from);
            case To:
                return point(to);
            case Center:
                return point(center);
            case Radius:
                return number(radius);
            case Start:
                return number(start);
            case End:
                return number(end);
            case Clockwise:
                return flag(clockwise);
            default:
                return m_in.skipValue();
            }
        });
        if (!read)
            return false;
        // A line needs from and to. An arc or circle needs center and a radius above 0, and an arc
        // also needs start and end; clockwise defaults to false. Keys that do not belong to the
        // type are read but ignored.
        if (type == "line") {
            if (!seen.has(From) || !seen.has(To))
                return false;
            into.children.append(new Shx_Line(from, to));
            return true;
        }
        if ((type != "arc" && type != "circle") || !seen.has(Center) || !seen.has(Radius) || !(radius > 0.0))
            return false;
        if (type == "circle") {
            into.children.append(new Shx_Circle(center, radius));
            return true;
        }
        if (!seen.has(Start) || !seen.has(End))
            return false;
        // Start and end are given in degrees in the file and stored as radians, so 180 becomes pi.
        into.children.append(new Shx_Arc(center, radius, start * M_PI / 180.0, end * M_PI / 180.0, clockwise));
        return true;
    }

    bool entities(Shx_Container &into)
    {
        return items([&] { return entity(into); });
    }

    // A section given as null is no section, as if it were left out.
    bool section(Shx_Container *&into)
    {
        if (m_in.peek() == JsonStream::Null)
            return m_in.skipValue();
        // The job's sections list owns the container before it is filled, and the record only
        // borrows it.
        m_job.sections.push_back(std::make_unique<Shx_Container>());
        into = m_job.sections.back().get();
        return entities(*into);
    }

    bool record(std::vector<std::unique_ptr<ContourRecord>> &into)
    {
        static constexpr std::string_view names[] = {"leadIn", "path", "pathExtra", "tail", "areaClassed", "kerfRight"};
        enum { LeadIn, Path, PathExtra, Tail, AreaClassed, KerfRight };
        KeysSeen seen;
        if (m_in.peek() != JsonStream::Object || !m_in.beginObject())
            return false;
        // The record is added before its members are read, so a fault leaves a partly read record
        // at the end of the list.
        into.push_back(std::make_unique<ContourRecord>());
        ContourRecord &record = *into.back();
        return members(names, seen, [&](int key) {
            switch (key) {
            case LeadIn:
                return section(record.leadIn);
            case Path:
                return section(record.path);
            case PathExtra:
                return section(record.pathExtra);
            case Tail:
                return section(record.tail);
            case AreaClassed:
                return flag(record.areaClassed);
            case KerfRight:
                return flag(record.kerfRight);
            default:
                return m_in.skipValue();
            }
        });
    }

    bool records(std::vector<std::unique_ptr<ContourRecord>> &into)
    {
        return items([&] { return record(into); });
    }

    // m_key is one buffer reused for every key read, across all nested objects.
    JsonStream &m_in;
    Job &m_job;
    const int m_dialectCount;
    std::string m_key;
};

} // namespace

bool readJobStream(const QString &path, int dialectCount, Job &job)
{
    QFile file(path);
    // A file that cannot be opened also answers false, and loadJob then hands it to the document
    // reader.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    JsonStream in(file);
    return JobBuilder(in, job, dialectCount).root();
}
