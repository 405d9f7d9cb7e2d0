// The nest command end to end: drawings in, one program, job and picture
// per sheet out, with a summary that names every part left over; lead-ins
// stay in the scrap; bad input writes nothing.
#include "DxfFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPolygonF>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// Pi to double precision, used for the drawings' angles and for turning degrees into radians in
// samples.
constexpr double kPi = 3.14159265358979323846;

// The outcome of one host run: its exit status, or -1 on timeout, and its standard output and
// error as text.
struct Run {
    int status;
    QString out;
    QString err;
};

// Runs HOST_PROGRAM with the nest subcommand in front of the given arguments, waiting up to 600000
// ms. On timeout the status is -1, so checks for 0 or 1 fail instead of hanging.
Run host(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(HOST_PROGRAM), QStringList{QStringLiteral("nest")} + args);
    if (!p.waitForFinished(600000))
        return {-1, {}, QStringLiteral("timed out")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A flange: radius 60, four bolt holes.
QString flangeDrawing(const QDir &dir)
{
    DxfFixture f;
    f.circle(500, 500, 60);
    // Holes at quarter turns on radius 40 about (500, 500): k = 1 gives (500 + 40·cos 90°, 500 +
    // 40·sin 90°) ≈ (500, 540).
    for (int k = 0; k < 4; ++k)
        f.circle(500 + 40 * std::cos(k * kPi / 2), 500 + 40 * std::sin(k * kPi / 2), 6);
    const QString path = dir.filePath(QStringLiteral("flange.dxf"));
    // Returns an empty string if the fixture cannot be saved.
    return f.save(path) ? path : QString();
}

// A gusset: an L, 200 wide with 50 mm arms and a rounded inside corner.
QString gussetDrawing(const QDir &dir)
{
    DxfFixture f;
    // Bulge -tan(22.5°) is a quarter turn clockwise, set on the vertex (60, 50), so the edge from
    // there to (50, 60) is the fillet of radius 10.
    const double b = -std::tan(kPi / 8);
    f.polyline({{0, 0, 0}, {200, 0, 0}, {200, 50, 0}, {60, 50, b}, {50, 60, 0}, {50, 200, 0}, {0, 200, 0}}, true);
    const QString path = dir.filePath(QStringLiteral("gusset.dxf"));
    return f.save(path) ? path : QString();
}

// Saves whatever the callback draws. The tests pass capture-less lambdas, which convert to the
// function pointer.
QString drawing(const QDir &dir, const QString &name, void (*build)(DxfFixture &))
{
    DxfFixture f;
    build(f);
    const QString path = dir.filePath(name);
    return f.save(path) ? path : QString();
}

// Points along a job entity (line, arc or circle), ends included.
QList<QPointF> samples(const QJsonObject &e, int n = 16)
{
    QList<QPointF> points;
    const QString type = e.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("line")) {
        const QJsonArray a = e.value(QStringLiteral("from")).toArray();
        const QJsonArray b = e.value(QStringLiteral("to")).toArray();
        // n + 1 points at t = 0, 1/n, …, 1, so both ends of the line are included.
        for (int k = 0; k <= n; ++k) {
            const double t = double(k) / n;
            points << QPointF(a[0].toDouble() + t * (b[0].toDouble() - a[0].toDouble()),
                              a[1].toDouble() + t * (b[1].toDouble() - a[1].toDouble()));
        }
        return points;
    }
    // Anything not a line is read as an arc or a circle, and a circle keeps start 0 and sweep 360.
    const QJsonArray c = e.value(QStringLiteral("center")).toArray();
    const double r = e.value(QStringLiteral("radius")).toDouble();
    double start = 0;
    double sweep = 360;
    if (type == QLatin1String("arc")) {
        start = e.value(QStringLiteral("start")).toDouble();
        const double end = e.value(QStringLiteral("end")).toDouble();
        const bool cw = e.value(QStringLiteral("clockwise")).toBool();
        // Angles are in degrees, and + 720 keeps fmod's argument positive so the sweep's size
        // lands in [0, 360). Counter-clockwise from 350 to 10 gives fmod(380, 360) = 20, and
        // clockwise from 10 to 350 gives -fmod(380, 360) = -20.
        sweep = cw ? -std::fmod(start - end + 720, 360) : std::fmod(end - start + 720, 360);
        // Equal start and end mean a full turn in the arc's own direction, not an empty sweep.
        if (sweep == 0)
            sweep = cw ? -360 : 360;
    }
    for (int k = 0; k <= n; ++k) {
        const double a = (start + sweep * k / n) * kPi / 180;
        points << QPointF(c[0].toDouble() + r * std::cos(a), c[1].toDouble() + r * std::sin(a));
    }
    return points;
}

QPolygonF contourPolygon(const QJsonArray &path)
{
    QPolygonF polygon;
    for (const QJsonValue &e : path)
        polygon << samples(e.toObject(), 64).toVector();
    return polygon;
}

} // namespace

class TestNestCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nestsDrawingsIntoPrograms();
    void leadInsStayInTheScrap();
    void reportsPartsLargerThanTheSheet();
    void badInput_data();
    void badInput();
};

void TestNestCommand::nestsDrawingsIntoPrograms()
{
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    const QString out = dir.filePath(QStringLiteral("out"));
    // A ":count" suffix on a drawing's path asks for that many copies: six flanges and six
    // gussets.
    const Run r = host({QStringLiteral("--sheet"), QStringLiteral("600x400"), flangeDrawing(dir) + QStringLiteral(":6"),
                        gussetDrawing(dir) + QStringLiteral(":6"), QStringLiteral("--out"), out});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("parts placed: 12 of 12")), qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("utilisation:")));
    const int sheets = QDir(out).entryList({QStringLiteral("sheet-*.nc")}).size();
    QVERIFY(sheets >= 1);
    // The summary's sheet count must equal the number of programs written. The trailing space
    // keeps 1 from matching 12.
    QVERIFY(r.out.contains(QStringLiteral("sheets used:  %1 ").arg(sheets)));
    for (int s = 1; s <= sheets; ++s) {
        // Each sheet needs a program, a JSON job, and a PNG and an SVG picture, none of them
        // empty.
        for (const char *ext : {".nc", ".json", ".png", ".svg"}) {
            const QFileInfo file(QDir(out).filePath(QStringLiteral("sheet-%1%2").arg(s).arg(QLatin1String(ext))));
            QVERIFY2(file.size() > 0, qPrintable(file.filePath()));
        }
    }
    QVERIFY(QFileInfo(QDir(out).filePath(QStringLiteral("summary.txt"))).size() > 0);
    // Every contour is cut: a flange is 5 contours, a gusset 1.
    int records = 0;
    for (int s = 1; s <= sheets; ++s) {
        QFile job(QDir(out).filePath(QStringLiteral("sheet-%1.json").arg(s)));
        QVERIFY(job.open(QIODevice::ReadOnly));
        // The job's parts array holds one record per cut contour, and these are summed over all
        // sheets.
        records += QJsonDocument::fromJson(job.readAll()).object().value(QStringLiteral("parts")).toArray().size();
    }
    // 6 flanges × 5 contours + 6 gussets × 1 contour = 36.
    QCOMPARE(records, 6 * 5 + 6);
}

void TestNestCommand::leadInsStayInTheScrap()
{
    // Tight nest: every point of every lead-in lies in no part's material
    // (inside an even number of cut contours: outside, or in a hole).
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    const QString out = dir.filePath(QStringLiteral("out"));
    // Only sheet 1's job is read below.
    const Run r = host({QStringLiteral("--sheet"), QStringLiteral("500x400"), QStringLiteral("--spacing"),
                        QStringLiteral("8"), QStringLiteral("--lead-in"), QStringLiteral("5"),
                        flangeDrawing(dir) + QStringLiteral(":4"), gussetDrawing(dir) + QStringLiteral(":6"),
                        QStringLiteral("--out"), out});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QFile file(QDir(out).filePath(QStringLiteral("sheet-1.json")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray records = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("parts")).toArray();
    QList<QPolygonF> contours;
    // Every contour on the sheet, outlines and holes alike, becomes a polygon, so the parity
    // counts all parts' material.
    for (const QJsonValue &record : records)
        contours << contourPolygon(record.toObject().value(QStringLiteral("path")).toArray());
    int leads = 0;
    for (const QJsonValue &record : records) {
        for (const QJsonValue &e : record.toObject().value(QStringLiteral("leadIn")).toArray()) {
            const QList<QPointF> points = samples(e.toObject());
            for (int k = 0; k + 1 < points.size(); ++k) { // the last point is on its own contour
                int inside = 0;
                for (const QPolygonF &c : contours)
                    inside += c.containsPoint(points[k], Qt::OddEvenFill) ? 1 : 0;
                // An odd count means the point lies in some part's material. The message gives its
                // coordinates.
                QVERIFY2(inside % 2 == 0, qPrintable(QStringLiteral("%1 %2").arg(points[k].x()).arg(points[k].y())));
            }
            ++leads;
        }
    }
    // This keeps the test from passing when no lead-in is written at all.
    QVERIFY(leads > 0);
}

void TestNestCommand::reportsPartsLargerThanTheSheet()
{
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    // 900 × 900 exceeds a 600 × 400 sheet in both directions, however it is turned.
    const QString big = drawing(dir, QStringLiteral("big.dxf"), [](DxfFixture &f) { f.rectangle(0, 0, 900, 900); });
    const Run r = host({QStringLiteral("--sheet"), QStringLiteral("600x400"), flangeDrawing(dir) + QStringLiteral(":2"),
                        big, QStringLiteral("--out"), dir.filePath(QStringLiteral("out"))});
    // An oversize part is not an error: the run exits 0, places the two flanges and names the big
    // part in the summary.
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("parts placed: 2 of 3")), qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("big #1: larger than the sheet")));
}

void TestNestCommand::badInput_data()
{
    QTest::addColumn<QStringList>("args"); // {flange} stands for a good drawing
    QTest::addColumn<QString>("message");
    // Placeholders stand in for paths, because the drawings exist only in badInput's own temporary
    // directory.
    const QString f = QStringLiteral("{flange}");
    const QStringList sheet{QStringLiteral("--sheet"), QStringLiteral("600x400")};
    QTest::newRow("count not a number") << sheet + QStringList{f + QStringLiteral(":many")} << QStringLiteral("positive whole number");
    QTest::newRow("count zero") << sheet + QStringList{f + QStringLiteral(":0")} << QStringLiteral("positive whole number");
    QTest::newRow("count negative") << sheet + QStringList{f + QStringLiteral(":-2")} << QStringLiteral("positive whole number");
    QTest::newRow("count not whole") << sheet + QStringList{f + QStringLiteral(":1.5")} << QStringLiteral("positive whole number");
    // A sheet 15 wide, which the host rejects with its margin message.
    QTest::newRow("sheet within the margins") << QStringList{QStringLiteral("--sheet"), QStringLiteral("15x400"), f}
                                              << QStringLiteral("no room inside a margin");
    QTest::newRow("spacing negative") << sheet + QStringList{QStringLiteral("--spacing"), QStringLiteral("-1"), f}
                                      << QStringLiteral("for --spacing");
    QTest::newRow("spacing not a number") << sheet + QStringList{QStringLiteral("--spacing"), QStringLiteral("wide"), f}
                                          << QStringLiteral("for --spacing");
    QTest::newRow("sheets not whole") << sheet + QStringList{QStringLiteral("--sheets"), QStringLiteral("2.5"), f}
                                      << QStringLiteral("for --sheets");
    // The open drawing is a single line, so it has no closed contour to nest.
    QTest::newRow("no closed part") << sheet + QStringList{QStringLiteral("{open}")} << QStringLiteral("no closed");
    QTest::newRow("missing drawing") << sheet + QStringList{QStringLiteral("{missing}")} << QStringLiteral("missing.dxf");
}

void TestNestCommand::badInput()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    const QString flange = flangeDrawing(dir);
    const QString open = drawing(dir, QStringLiteral("open.dxf"), [](DxfFixture &f) { f.line(0, 0, 100, 0); });
    // Each placeholder is swapped for its real path, and a missing drawing gets a path that is
    // never created.
    for (QString &arg : args) {
        arg.replace(QStringLiteral("{flange}"), flange);
        arg.replace(QStringLiteral("{open}"), open);
        arg.replace(QStringLiteral("{missing}"), dir.filePath(QStringLiteral("missing.dxf")));
    }
    const QString out = dir.filePath(QStringLiteral("out"));
    const Run r = host(args + QStringList{QStringLiteral("--out"), out});
    // Bad input must exit with status 1, explain itself on standard error and never create the
    // output directory.
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!QFileInfo::exists(out));
}

QTEST_GUILESS_MAIN(TestNestCommand)
#include "tst_nest_command.moc"
