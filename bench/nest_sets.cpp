// Nesting benchmark: generated sets of parts nested on 3000 × 1500 sheets,
// sheets used, utilisation and time per set. With --hulls <folder> it also
// writes each set's parts as convex hulls (grown polygons' hulls, before the
// spacing) for the same nest through Debian's pynest2d (nest_compare.sh);
// --export-only after it writes them and nests nothing; --set N nests only
// the Nth set.
#include "ArcMath.h"
#include "ContourPolygon.h"
#include "Nesting.h"
#include "PartShapes.h"
#include "PlacementCheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// One benchmark case. fillHoles is copied into the nest options for that case only.
struct Set {
    const char *name;
    std::vector<nest::PartOrder> orders;
    bool fillHoles = false;
};

std::vector<Set> sets()
{
    // A fixed seed makes every set identical from run to run, for both the nesting and the hull
    // export.
    std::mt19937 random(2026);
    // Each call draws from the shared engine in order, so adding or moving a draw changes every
    // later part.
    auto between = [&random](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    std::vector<Set> result;

    Set rectangles{"200 rectangles", {}, false};
    for (int k = 0; k < 200; ++k) {
        // Sizes are rounded to whole millimetres: widths 60 to 400 and heights 40 to 300.
        const double w = std::round(between(60, 400));
        const double h = std::round(between(40, 300));
        rectangles.orders.push_back({QStringLiteral("rect %1").arg(k + 1), rectangle(w, h), 1});
    }
    result.push_back(rectangles);

    Set mixed{"100 flanges + 100 gussets", {}, false};
    // Ten flanges and ten gussets, each ordered ten times, make 200 parts. The flange's second
    // argument cycles from 4 to 8 as k goes up.
    for (int k = 0; k < 10; ++k) {
        const double r = std::round(between(50, 140));
        mixed.orders.push_back({QStringLiteral("flange %1").arg(k + 1), flange(r, 4 + k % 5, r / 10, 0.72), 10});
        const double w = std::round(between(150, 400));
        mixed.orders.push_back({QStringLiteral("gusset %1").arg(k + 1), gusset(w, std::round(w / 4), 10), 10});
    }
    result.push_back(mixed);

    // Each pass orders 4 frames, 2 rings and 4 small plates, so five passes give 50 parts, and
    // holes are filled.
    Set holes{"50 parts, big holes", {}, true};
    for (int k = 0; k < 5; ++k) {
        const double w = std::round(between(400, 700));
        const double h = std::round(between(300, 500));
        // The hole is inset 60 mm on every side and listed in the opposite turning order to the
        // outline.
        cam::Part frame{polygon({{0, 0}, {w, 0}, {w, h}, {0, h}}),
                        {polygon({{60, 60}, {60, h - 60}, {w - 60, h - 60}, {w - 60, 60}})}};
        holes.orders.push_back({QStringLiteral("frame %1").arg(k + 1), frame, 4});
        const double r = std::round(between(150, 260));
        // A ring has radius r and a hole of radius r - 50, so it is a 50 mm band.
        holes.orders.push_back({QStringLiteral("ring %1").arg(k + 1), {circle(0, 0, r), {circle(0, 0, r - 50)}}, 2});
        const double s = std::round(between(60, 140));
        // A plate s wide and 0.6 s high, with no holes.
        holes.orders.push_back({QStringLiteral("small %1").arg(k + 1),
                                {polygon({{0, 0}, {s, 0}, {s, s * 0.6}, {0, s * 0.6}}), {}}, 4});
    }
    result.push_back(holes);
    return result;
}

// The convex hull of a part's outline polygon, in millimetres.
QJsonArray hull(const cam::Part &part)
{
    // The outline arrives as Clipper's integer points, which toMm turns into millimetres.
    const ClipperLib::Path outline = nest::contourPolygon(part.outer, true);
    std::vector<std::pair<double, double>> points;
    for (const ClipperLib::IntPoint &p : outline)
        points.push_back({nest::toMm(p.X), nest::toMm(p.Y)});
    // Monotone chain: the points are sorted by x, then y. A lower pass and an upper pass pop every
    // point that does not turn left (cross <= 0), so the hull runs counter-clockwise with no
    // collinear points.
    std::sort(points.begin(), points.end());
    auto cross = [](auto o, auto a, auto b) {
        return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
    };
    // Each point is pushed at most once per pass, so 2n slots are enough.
    std::vector<std::pair<double, double>> h(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], points[i]) <= 0)
            --k;
        h[k++] = points[i];
    }
    // t = k + 1 stops the upper pass from popping points of the lower hull it has just closed.
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], points[i - 1]) <= 0)
            --k;
        h[k++] = points[i - 1];
    }
    // The upper pass ends on the first point again, and that repeat is dropped.
    h.resize(k - 1);
    QJsonArray result;
    for (const auto &p : h)
        result.append(QJsonArray{p.first, p.second});
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QString hullFolder;
    bool exportOnly = false;
    int onlySet = 0; // --set N: that set alone
    // Unknown arguments are ignored, and so are --hulls and --set when no value follows.
    for (int i = 1; i < argc; ++i) {
        const QLatin1String arg(argv[i]);
        if (arg == QLatin1String("--hulls") && i + 1 < argc)
            hullFolder = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QLatin1String("--set") && i + 1 < argc)
            onlySet = std::atoi(argv[++i]);
        else if (arg == QLatin1String("--export-only"))
            exportOnly = true;
    }
    nest::NestOptions options;
    // Sheet size, margin and spacing in millimetres. The hull files carry the same values, so the
    // outside nest uses the same conditions.
    options.sheetWidth = 3000;
    options.sheetHeight = 1500;
    options.margin = 10;
    options.spacing = 8;
    std::printf("%-28s %7s %7s %12s %9s %s\n", "set", "parts", "sheets", "utilisation", "time", "check");
    int setIndex = 0;
    for (const Set &set : sets()) {
        ++setIndex;
        options.fillHoles = set.fillHoles;
        int parts = 0;
        double area = 0;
        QJsonArray hulls;
        for (const nest::PartOrder &o : set.orders) {
            parts += o.count;
            // Material area times count adds up to the area that utilisation divides.
            area += o.count * nest::materialArea(o.part);
            hulls.append(QJsonObject{{QStringLiteral("hull"), hull(o.part)},
                                     {QStringLiteral("area"), nest::materialArea(o.part)},
                                     {QStringLiteral("count"), o.count}});
        }
        // Hull files are written before the skip check below, so every set is exported even with
        // --set or --export-only.
        if (!hullFolder.isEmpty()) {
            QDir().mkpath(hullFolder);
            QFile file(QDir(hullFolder).filePath(QStringLiteral("set-%1.json").arg(setIndex)));
            const QJsonObject doc{{QStringLiteral("name"), QLatin1String(set.name)},
                                  {QStringLiteral("sheet"), QJsonArray{options.sheetWidth, options.sheetHeight}},
                                  {QStringLiteral("margin"), options.margin},
                                  {QStringLiteral("spacing"), options.spacing},
                                  {QStringLiteral("parts"), hulls}};
            if (file.open(QIODevice::WriteOnly))
                file.write(QJsonDocument(doc).toJson());
        }
        if (exportOnly || (onlySet && onlySet != setIndex))
            continue;
        QElapsedTimer clock;
        clock.start();
        // Progress goes to stderr at most once every 10 s, which keeps the stdout table intact.
        options.progress = [&clock](int placed, int total) {
            static qint64 last = 0;
            if (clock.elapsed() - last > 10000) {
                last = clock.elapsed();
                std::fprintf(stderr, "  %d of %d placed\n", placed, total);
            }
        };
        const nest::NestResult result = nest::nestParts(set.orders, options);
        const double seconds = clock.elapsed() / 1000.0;
        int faults = 0;
        // checkSheet returns a list of placement faults for each sheet; their counts are added up.
        for (const nest::Sheet &sheet : result.sheets)
            faults += nest::checkSheet(sheet, set.orders, options).size();
        // Each sheet offers 3000 × 1500 = 4500000 mm². For example, 9000000 mm² of parts on 3
        // sheets gives 9000000 / 13500000 = 66.7 %.
        const double used = result.sheets.size() * options.sheetWidth * options.sheetHeight;
        std::printf("%-28s %7d %7zu %11.1f%% %8.1fs %s%s\n", set.name, parts, result.sheets.size(),
                    used > 0 ? 100 * area / used : 0.0, seconds, faults ? "FAULTS" : "sound",
                    result.unplaced.empty() ? "" : " (parts left over)");
        // Flushing makes each row appear as its set finishes, even when stdout is piped.
        std::fflush(stdout);
    }
    return 0;
}
