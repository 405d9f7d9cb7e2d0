// Writes a generated sheet of one million moves (lines and arcs, 3 decimals,
// ratio 1) in dialect 1 and the ESSI dialects 2 and 3, and sets each write
// beside two references that write the same program from the same geometry:
// the floor, a plain C loop printing with fprintf, and the hand limit, the
// same loop with digits made by hand into a large buffer. Each reference's
// file is checked against the plug-in's (size, line count, bytes) before any
// figure is given. Runs take turns, on fresh geometry each time; every
// figure is the ratio within one run, reported as median, min and max.
#include "Geometry.h"
#include "KerfGen.h"
#include "ProcessMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kMoves = 1000000;
constexpr int kPerPart = 999;
constexpr double kMinimumLength = 0.3; // 0.1 x Decimals: shorter moves are left out

struct Sheet {
    std::vector<std::unique_ptr<Shx_Container>> paths;
    std::vector<std::unique_ptr<ContourRecord>> records;
    QList<ContourRecord *> parts;
};

// Parts of kPerPart moves each: lines of 10 mm and more, and arcs of radius
// 5 mm and more, both ways; each part starts at the origin.
std::unique_ptr<Sheet> buildSheet()
{
    auto sheet = std::make_unique<Sheet>();
    for (int done = 0; done < kMoves; done += kPerPart + 1) {
        auto path = std::make_unique<Shx_Container>();
        for (int i = 0; i < kPerPart; ++i) {
            const double t = i * 0.37;
            if (i % 2 == 0)
                path->children.append(new Shx_Line(Shx_Point(0, 0), Shx_Point(10.0 + t, 3.3 - t)));
            else
                path->children.append(new Shx_Arc(Shx_Point(0, 0), 5.0 + t, 0.1, 1.7, i % 4 == 1));
        }
        auto record = std::make_unique<ContourRecord>();
        record->path = path.get();
        sheet->parts.append(record.get());
        sheet->paths.push_back(std::move(path));
        sheet->records.push_back(std::move(record));
    }
    return sheet;
}

// The texts of one dialect, as its header, contour writer and footer print
// them with no marks, no sheet and compensation on the left.
struct DialectTexts {
    int dialect;
    const char *header;
    const char *cutStart;      // first move of the program is a cut
    const char *cutAfterRapid;
    const char *rapidFirst;    // first move of the program is a rapid
    const char *rapidAfterCut;
    const char *rapid;
    const char *line;
    const char *clockwise;
    const char *counterClockwise;
    const char *footer;
};

const DialectTexts kDialects[] = {
    {1, "G92 X0 Y0\nG21\nG91\n", "G41\nM07\n", "G41\nM07\n", "", "M08\nG40\n", "G00 X%.3f Y%.3f\n",
     "G01 X%.3f Y%.3f\n", "G02 X%.3f Y%.3f I%.3f J%.3f\n", "G03 X%.3f Y%.3f I%.3f J%.3f\n", "M08\nG40\nM02\n"},
    {2, "", "29\n7\n", "6\n29\n7\n", "5\n", "8\n38\n5\n", "%+.3f%+.3f\n", "%+.3f%+.3f\n", "%+.3f%+.3f%+.3f%+.3f-\n",
     "%+.3f%+.3f%+.3f%+.3f+\n", "8\n38\n99\n"},
    {3, "", "29\n7\n", "6\n29\n7\n", "5\n", "8\n38\n5\n", "%+.3f%+.3f\n", "%+.3f%+.3f\n", "%+.3f%+.3f%+.3f%+.3f-\n",
     "%+.3f%+.3f%+.3f%+.3f+\n", "8\n38\n99\n"},
};

double printed(double v)
{
    return std::round(v * 1000.0) / 1000.0;
}

// The floor prints with the C library.
class FprintfSink {
public:
    explicit FprintfSink(const QString &path) : m_file(std::fopen(QFile::encodeName(path).constData(), "w")) {}
    ~FprintfSink() { std::fclose(m_file); }
    void text(const char *s) { std::fputs(s, m_file); }
    void move(const char *format, const double *v, bool arc)
    {
        if (arc)
            std::fprintf(m_file, format, v[0], v[1], v[2], v[3]);
        else
            std::fprintf(m_file, format, v[0], v[1]);
    }

private:
    std::FILE *m_file;
};

// The hand limit: the same formats read by hand, digits made by hand, into
// a large buffer written in blocks.
class HandSink {
public:
    explicit HandSink(const QString &path)
        : m_file(std::fopen(QFile::encodeName(path).constData(), "w")), m_buffer(std::size_t(1) << 18)
    {
    }
    ~HandSink()
    {
        std::fwrite(m_buffer.data(), 1, m_used, m_file);
        std::fclose(m_file);
    }
    void text(const char *s) { put(s, std::strlen(s)); }
    void move(const char *format, const double *v, bool)
    {
        char line[256];
        char *p = line;
        for (const char *f = format; *f; ++f) {
            if (*f != '%') {
                *p++ = *f;
                continue;
            }
            const bool withSign = f[1] == '+';
            f += withSign ? 4 : 3; // "%+.3f" or "%.3f"
            p = number(p, *v++, withSign);
        }
        put(line, std::size_t(p - line));
    }

private:
    static char *number(char *p, double v, bool withSign)
    {
        if (v < 0.0)
            *p++ = '-';
        else if (withSign)
            *p++ = '+';
        unsigned long long units = (unsigned long long)std::llround(std::fabs(v) * 1000.0);
        char digits[24];
        int count = 0;
        do {
            digits[count++] = char('0' + units % 10);
            units /= 10;
        } while (units != 0 || count < 4);
        while (count > 3)
            *p++ = digits[--count];
        *p++ = '.';
        while (count > 0)
            *p++ = digits[--count];
        return p;
    }
    void put(const char *s, std::size_t n)
    {
        if (m_used + n > m_buffer.size()) {
            std::fwrite(m_buffer.data(), 1, m_used, m_file);
            m_used = 0;
        }
        std::memcpy(m_buffer.data() + m_used, s, n);
        m_used += n;
    }

    std::FILE *m_file;
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
};

// A reference: the same program from the same geometry, joined to the tool
// position as the plug-in joins it, printed through the sink.
template <typename Sink>
double referenceSeconds(const QString &path, const DialectTexts &d, Sheet &sheet)
{
    QElapsedTimer timer;
    timer.start();
    {
        Sink sink(path);
        sink.text(d.header);
        Shx_Point current(0.0, 0.0, 0.0);
        int last = 0; // 0 nothing yet, 1 rapid, 2 cut
        for (ContourRecord *record : sheet.parts) {
            const Shx_Point entry = record->path->children.first()->startPoint();
            const Shx_Point step = entry - current;
            if (current.distanceTo(entry) >= kMinimumLength) {
                sink.text(last == 0 ? d.rapidFirst : last == 2 ? d.rapidAfterCut : "");
                const double values[] = {step.x, step.y};
                sink.move(d.rapid, values, false);
                current = current + Shx_Point(printed(step.x), printed(step.y), 0.0);
                last = 1;
            }
            for (Shx_Entity *entity : record->path->children) {
                if (entity->isArc())
                    entity->translate(current - entity->startPoint());
                else
                    static_cast<Shx_Line *>(entity)->start = current;
                if (entity->length() < kMinimumLength)
                    continue;
                sink.text(last == 0 ? d.cutStart : last == 1 ? d.cutAfterRapid : "");
                const Shx_Point start = entity->startPoint();
                const Shx_Point move = entity->endPoint() - start;
                if (entity->isArc()) {
                    const Shx_Point centre = entity->centerPoint() - start;
                    const double values[] = {move.x, move.y, centre.x, centre.y};
                    sink.move(entity->isClockwise() ? d.clockwise : d.counterClockwise, values, true);
                } else {
                    const double values[] = {move.x, move.y};
                    sink.move(d.line, values, false);
                }
                current = start + Shx_Point(printed(move.x), printed(move.y), 0.0);
                last = 2;
            }
        }
        sink.text(d.footer);
    }
    return timer.nsecsElapsed() / 1e9;
}

double pluginSeconds(const QString &path, int dialect, Sheet &sheet, long *addedKb)
{
    KerfGen plugin;
    plugin.setMachineType(dialect);
    plugin.setParameters({{QStringLiteral("Decimals"), 3}, {QStringLiteral("CodeRatio"), 1.0}});
    plugin.setSheet(nullptr);
    plugin.setFileName(path);
    const long before = statusKb("VmRSS:");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    const bool written = plugin.writeProgram({}, sheet.parts);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (addedKb)
        *addedKb = statusKb("VmHWM:") - before;
    if (!written) {
        std::printf("dialect %d: the plug-in did not write its program\n", dialect);
        std::exit(1);
    }
    return seconds;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// "0.265 (0.247-0.350)": median, min and max of a set of ratios.
std::string spread(const std::vector<double> &ratios)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f (%.3f-%.3f)", median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                  *std::max_element(ratios.begin(), ratios.end()));
    return text;
}

// A reference is only a reference if it wrote the same text: same size and
// line count as the plug-in's program (and, as it happens, the same bytes).
const char *compared(const QByteArray &program, const QByteArray &reference)
{
    if (program.size() != reference.size() || program.count('\n') != reference.count('\n'))
        return nullptr;
    return program == reference ? "same bytes" : "same size";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString pluginPath = dir.filePath(QStringLiteral("program.nc"));
    const QString floorPath = dir.filePath(QStringLiteral("floor.nc"));
    const QString handPath = dir.filePath(QStringLiteral("hand.nc"));

    std::printf("writeProgram, %d moves (lines and arcs), Decimals 3, CodeRatio 1, against two references that\n"
                "write the same program from the same geometry: the floor (fprintf) and the hand limit (digits\n"
                "by hand into a buffer). %d interleaved runs; ratio = plug-in / reference per run, median (min-max).\n\n",
                kMoves, runs);
    std::printf("%-8s %9s %8s %-11s %9s %8s %8s %-22s %-22s %9s\n", "dialect", "bytes", "lines", "references",
                "plug-in s", "floor s", "hand s", "to floor", "to hand limit", "adds KiB");
    for (const DialectTexts &d : kDialects) {
        std::vector<double> pluginTimes, floorTimes, handTimes, toFloor, toHand;
        long addedKb = 0;
        for (int run = 0; run < runs; ++run) {
            auto forPlugin = buildSheet();
            auto forFloor = buildSheet();
            auto forHand = buildSheet();
            // The order turns each run, so that none always finds the disk
            // cache in another's wake.
            double p = 0.0, f = 0.0, h = 0.0;
            for (int step = 0; step < 3; ++step) {
                switch ((run + step) % 3) {
                case 0: p = pluginSeconds(pluginPath, d.dialect, *forPlugin, run == 0 ? &addedKb : nullptr); break;
                case 1: f = referenceSeconds<FprintfSink>(floorPath, d, *forFloor); break;
                default: h = referenceSeconds<HandSink>(handPath, d, *forHand); break;
                }
            }
            pluginTimes.push_back(p);
            floorTimes.push_back(f);
            handTimes.push_back(h);
            toFloor.push_back(p / f);
            toHand.push_back(p / h);
        }
        const QByteArray program = contents(pluginPath);
        const char *floorSame = compared(program, contents(floorPath));
        const char *handSame = compared(program, contents(handPath));
        if (!floorSame || !handSame) {
            std::printf("dialect %d: a reference did not write the plug-in's %lld bytes in %d lines: no figure\n",
                        d.dialect, (long long)program.size(), int(program.count('\n')));
            return 1;
        }
        const bool bothSame = std::strcmp(floorSame, handSame) == 0;
        std::printf("%-8d %9lld %8d %-11s %9.3f %8.3f %8.3f %-22s %-22s %9ld\n", d.dialect, (long long)program.size(),
                    int(program.count('\n')), bothSame ? floorSame : "same size", median(pluginTimes),
                    median(floorTimes), median(handTimes), spread(toFloor).c_str(), spread(toHand).c_str(), addedKb);
    }
    return 0;
}
