/*
 * Builds a synthetic cutting job in memory. When given a path, it writes the same entities as JSON
 * text in the same pass, so the file and the job describe identical geometry. The file also counts
 * a job's moves and compares two jobs entity by entity. Generator emits each entity's JSON and
 * returns the entity it built. section chains moves from a running position that consecutive
 * sections of one part share, so lead-in, path and tail join end to end. Part coordinates come
 * from whole micrometres.
 */
#include "SheetJob.h"

#include "Shx_Arc.h"
#include "Shx_Circle.h"
#include "Shx_Line.h"

#include <QFile>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Builds each entity and, when a file is being written, its JSON text.
class Generator {
public:
    explicit Generator(std::FILE *file) : m_file(file) {}

    void text(const char *t)
    {
        // With a null file, Generator only builds entities and writes nothing.
        if (m_file)
            std::fputs(t, m_file);
    }

    void number(double v)
    {
        if (!m_file)
            return;
        char digits[32];
        // to_chars without a format gives the shortest text that reads back to the same double,
        // which keeps the bit-for-bit comparison in sameJob possible.
        const auto r = std::to_chars(digits, digits + sizeof digits, v);
        std::fwrite(digits, 1, size_t(r.ptr - digits), m_file);
    }

    void point(const char *key, const Shx_Point &p)
    {
        text("\"");
        text(key);
        text("\": [");
        number(p.x);
        text(", ");
        number(p.y);
        text("]");
    }

    Shx_Entity *line(const Shx_Point &from, const Shx_Point &to)
    {
        text("{\"type\": \"line\", ");
        point("from", from);
        text(", ");
        point("to", to);
        text("}");
        // Returns a newly allocated entity, which the caller appends to a container.
        return new Shx_Line(from, to);
    }

    Shx_Entity *arc(const Shx_Point &centre, double radius, int startDegrees, int endDegrees, bool clockwise)
    {
        text("{\"type\": \"arc\", ");
        point("center", centre);
        text(", \"radius\": ");
        number(radius);
        text(", \"start\": ");
        number(startDegrees);
        text(", \"end\": ");
        number(endDegrees);
        text(clockwise ? ", \"clockwise\": true}" : ", \"clockwise\": false}");
        // The JSON carries whole degrees; the entity gets radians.
        return new Shx_Arc(centre, radius, startDegrees * M_PI / 180.0, endDegrees * M_PI / 180.0, clockwise);
    }

private:
    std::FILE *m_file;
};

// A coordinate with three decimals, from a whole number of micrometres.
double mm(long micrometres)
{
    return double(micrometres) / 1000.0;
}

// Where a part starts on the sheet, in micrometres.
long spotX(long seed)
{
    // The result falls between 50000 and 2949999 µm, inside the 3000 mm sheet width. For example,
    // seed 3 gives 23757 + 50000 = 73757, which is 73.757 mm.
    return seed * 7919 % 2900000 + 50000;
}

long spotY(long seed)
{
    // The result falls between 50 mm and about 1450 mm across the sheet height. For example, seed
    // 2 gives 209458 + 50000 = 259458.
    return seed * 104729 % 1400000 + 50000;
}

// Moves that follow on from each other from (x, y), in micrometres, as a
// part's outline has them: lines of about 10 mm and quarter arcs of about
// 5 mm radius.
Shx_Container *section(Job &job, Generator &out, const char *key, long seed, int moves, long &x, long &y, bool comma)
{
    // job.sections owns the container. The raw pointer returned stays valid when the vector grows,
    // because a unique_ptr's target does not move.
    job.sections.push_back(std::make_unique<Shx_Container>());
    Shx_Container *container = job.sections.back().get();
    out.text("\"");
    out.text(key);
    out.text("\": [");
    for (int i = 0; i < moves; ++i) {
        if (i > 0)
            out.text(", ");
        // s drives every varying size of move i, so each section's moves come out the same on
        // every call.
        const long s = seed * 1000 + i;
        if (i % 2 == 0) {
            // A line is 10 to about 10.6 mm long. For example, s = 3000 gives 3000 % 89 = 63 and a
            // length of 10000 + 441 µm. The x direction flips every second line and y changes by
            // ±1.5 mm, with its sign flipping every four moves.
            const long toX = x + (i % 4 == 0 ? 1 : -1) * (10000 + s % 89 * 7);
            const long toY = y + (i % 8 < 4 ? 1500 : -1500);
            container->children.append(out.line({mm(x), mm(y)}, {mm(toX), mm(toY)}));
            x = toX;
            y = toY;
        } else {
            // From the quarter `q` of the circle to the next one, either way.
            static const int cosine[] = {1, 0, -1, 0}, sine[] = {0, 1, 0, -1};
            // The current point is taken to lie on the circle at angle q * 90, so the centre is
            // one radius back along that direction. The end quarter e is one step on, either way.
            // For example, s = 1 gives q = 1, clockwise, e = 0 and r = 5013; the centre is (x, y -
            // 5013), the end is (x + 5013, y - 5013), and the angles run from 90 to 0.
            const int q = int(s % 4);
            const bool clockwise = s % 3 == 1;
            const int e = clockwise ? (q + 3) % 4 : (q + 1) % 4;
            const long r = 5000 + s % 97 * 13;
            const long cx = x - cosine[q] * r, cy = y - sine[q] * r;
            container->children.append(
                out.arc({mm(cx), mm(cy)}, mm(r), q * 90, clockwise ? q * 90 - 90 : q * 90 + 90, clockwise));
            // The end point is computed with whole-number cosine and sine, so it lies on the
            // circle exactly in micrometres.
            x = cx + cosine[e] * r;
            y = cy + sine[e] * r;
        }
    }
    out.text(comma ? "], " : "]");
    return container;
}

const Shx_Container *sectionOf(const ContourRecord &r, int i)
{
    // i must lie in 0..3, in the order lead-in, path, path extra, tail.
    const Shx_Container *sections[] = {r.leadIn, r.path, r.pathExtra, r.tail};
    return sections[i];
}

bool sameEntity(const Shx_Entity *a, const Shx_Entity *b)
{
    // Reads x and the double after it, y, as raw bytes, so the comparison is exact to the bit.
    auto same = [](const Shx_Point &p, const Shx_Point &q) { return std::memcmp(&p.x, &q.x, 2 * sizeof(double)) == 0; };
    // The kinds must match first. Lines then compare by their end points, and other entities by
    // centre, radius, angles and direction.
    if (a->isLine() != b->isLine() || a->isArc() != b->isArc() || a->isCircle() != b->isCircle())
        return false;
    if (a->isLine())
        return same(a->startPoint(), b->startPoint()) && same(a->endPoint(), b->endPoint());
    return same(a->centerPoint(), b->centerPoint()) && a->radius() == b->radius()
           && a->startAngle() == b->startAngle() && a->endAngle() == b->endAngle()
           && a->isClockwise() == b->isClockwise();
}

bool sameContainer(const Shx_Container *a, const Shx_Container *b)
{
    // Two missing sections count as equal; one missing and one present do not.
    if (!a || !b)
        return a == b;
    if (a->children.size() != b->children.size())
        return false;
    for (int i = 0; i < a->children.size(); ++i) {
        if (!sameEntity(a->children.at(i), b->children.at(i)))
            return false;
    }
    return true;
}

} // namespace

Job generateSheetJob(int parts, int pathMoves, const QString &jobPath)
{
    // An empty path, or a file that cannot be opened, yields no file and only the entities.
    std::FILE *file = jobPath.isEmpty() ? nullptr : std::fopen(QFile::encodeName(jobPath).constData(), "w");
    Generator out(file);
    Job job;
    job.dialect = 1;
    // The settings map and the JSON text are written separately, so they must be kept in step by
    // hand for sameJob to accept the loaded job.
    job.settings = {{QStringLiteral("Decimals"), 3}, {QStringLiteral("CodeRatio"), 1}, {QStringLiteral("Thickness"), 10}};
    out.text("{\"dialect\": 1,\n\"settings\": {\"CodeRatio\": 1, \"Decimals\": 3, \"Thickness\": 10},\n\"sheet\": [");
    job.sheet = std::make_unique<Shx_Container>();
    // The sheet corners are in millimetres directly, drawn as four outline lines.
    const Shx_Point corners[] = {{0, 0}, {3000, 0}, {3000, 1500}, {0, 1500}};
    for (int i = 0; i < 4; ++i) {
        out.text(i ? ", " : "");
        job.sheet->children.append(out.line(corners[i], corners[(i + 1) % 4]));
    }
    job.sheet->updateBounds();
    out.text("],\n\"parts\": [\n");
    for (int p = 0; p < parts; ++p) {
        out.text(p ? ",\n{" : "{");
        auto record = std::make_unique<ContourRecord>();
        long x = spotX(p), y = spotY(p);
        // x and y pass by reference, so the path starts where the lead-in ended. The seeds 3p, 3p
        // + 1 and 3p + 2 differ for every section.
        record->leadIn = section(job, out, "leadIn", 3L * p, 1, x, y, true);
        record->path = section(job, out, "path", 3L * p + 1, pathMoves, x, y, true);
        record->tail = section(job, out, "tail", 3L * p + 2, 1, x, y, true);
        // Odd parts have the kerf on the right and even parts on the left.
        record->kerfRight = p % 2 == 1;
        out.text(record->kerfRight ? "\"kerfRight\": true}" : "\"kerfRight\": false}");
        job.parts.push_back(std::move(record));
    }
    out.text("\n]}\n");
    if (file)
        std::fclose(file);
    return job;
}

long moveCount(const Job &job)
{
    // Counts the sheet outline plus every present section of the marks and parts. A generated job
    // with no marks, 1000 parts and 998 path moves holds 4 + 1000 × 1000 = 1000004 moves.
    long count = job.sheet ? job.sheet->children.size() : 0;
    for (const auto *records : {&job.marks, &job.parts}) {
        for (const auto &record : *records) {
            for (int i = 0; i < 4; ++i)
                count += sectionOf(*record, i) ? sectionOf(*record, i)->children.size() : 0;
        }
    }
    return count;
}

bool sameJob(const Job &a, const Job &b)
{
    // The cheap checks of dialect, settings, sheet and record counts come first; then the records
    // are compared one by one.
    if (a.dialect != b.dialect || a.settings != b.settings || !sameContainer(a.sheet.get(), b.sheet.get())
        || a.marks.size() != b.marks.size() || a.parts.size() != b.parts.size())
        return false;
    for (const auto *records : {&a.parts, &a.marks}) {
        // other is whichever of b's lists matches the one being walked in a.
        const auto &other = records == &a.parts ? b.parts : b.marks;
        for (size_t r = 0; r < records->size(); ++r) {
            const ContourRecord &x = *(*records)[r];
            const ContourRecord &y = *other[r];
            if (x.kerfRight != y.kerfRight || x.areaClassed != y.areaClassed)
                return false;
            for (int i = 0; i < 4; ++i) {
                if (!sameContainer(sectionOf(x, i), sectionOf(y, i)))
                    return false;
            }
        }
    }
    return true;
}
