// The cam command end to end: a drawing becomes a program that reads back
// as the drawing's contours; bad drawings are refused without touching the
// program file.
#include "DxfFixture.h"

#include "DxfImport.h"
#include "KerfGen.h"
#include "SegmentGeometry.h"
#include "Shx_Arc.h"
#include "Shx_Container.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using Builder = void (*)(DxfFixture &);
// Lets a drawing-building function pointer be a column of the data-driven tables. A null pointer
// marks a row that writes raw bytes instead.
Q_DECLARE_METATYPE(Builder)

namespace {

constexpr double kPi = 3.14159265358979323846;

// Two plates with rounded corners, round and square holes, a part in a
// hole, and a marking line.
void sheetDrawing(DxfFixture &f)
{
    // Bulge of a quarter circle. Each corner of the first plate turns 90° on a radius of 10, for
    // example from (390, 100) to (400, 110).
    const double b = std::tan(kPi / 8);
    f.layer("MARK");
    f.polyline({{110, 100, 0}, {390, 100, b}, {400, 110, 0}, {400, 290, b}, {390, 300, 0}, {110, 300, b},
                {100, 290, 0}, {100, 110, b}},
               true);
    f.circle(150, 150, 20);
    f.rectangle(200, 150, 150, 120);
    // A part inside the plate's square hole, which makes the drawing's third part.
    f.rectangle(220, 170, 60, 60); // an island in the square hole
    f.circle(250, 200, 2);         // a hole in the island, too small for its lead-in
    f.rectangle(600, 100, 300, 150);
    // The arc runs counter-clockwise from 0° to 180°, from (740, 175) over the top to (660, 175).
    // The line closes it, making a half-disc hole in the second plate.
    f.arc(700, 175, 40, 0, 180);
    f.line(660, 175, 740, 175);
    f.line(120, 120, 180, 120, "MARK");
}

struct RunResult {
    int status = -1;
    QString out, err;
};

// Runs the host program with "cam" as its first argument and waits up to 120 s. The exit code and
// both output streams are returned for the checks.
RunResult runHost(const QStringList &args)
{
    QProcess host;
    host.start(QStringLiteral(HOST_PROGRAM), QStringList{QStringLiteral("cam")} + args);
    host.waitForFinished(120000);
    return {host.exitCode(), QString::fromUtf8(host.readAllStandardOutput()),
            QString::fromUtf8(host.readAllStandardError())};
}

cam::Segment segmentOf(const Shx_Entity *e)
{
    const Shx_Point a = e->startPoint(), b = e->endPoint();
    if (!e->isArc())
        return {{a.x, a.y}, {b.x, b.y}, 0};
    const double sweep = static_cast<const Shx_Arc *>(e)->sweepAngle();
    // The bulge is the tangent of a quarter of the sweep, signed by the direction. A half circle
    // (sweep π) gives a bulge of magnitude 1.
    return {{a.x, a.y}, {b.x, b.y}, std::tan(sweep / 4) * (e->isClockwise() ? -1 : 1)};
}

// The cuts of a program read back, one list per pierce.
std::vector<std::vector<cam::Segment>> cutRuns(const Shx_Container &program)
{
    std::vector<std::vector<cam::Segment>> runs;
    bool cutting = false;
    for (const Shx_Entity *e : program.children) {
        const int kind = e->moveKind();
        // Only move kinds 3 and 4 count as cuts. A 3 always opens a new run, while a 4 opens one
        // only after a non-cutting entity.
        if (kind == 3 || kind == 4) {
            if (!cutting || kind == 3)
                runs.emplace_back();
            runs.back().push_back(segmentOf(e));
        }
        cutting = kind == 3 || kind == 4;
    }
    return runs;
}

// Compares contours without regard to where they start or which way they run.
struct Shape {
    double area, length;
    cam::Box box;
};

Shape shapeOf(const cam::Contour &c) { return {std::fabs(cam::signedArea(c)), cam::length(c), cam::bounds(c)}; }

// Length may differ by 20 × slack, and area by slack × 2 × length. Each bound may differ by slack.
// With slack 0.02 on a 100 mm contour, that allows 0.4 mm of length and 4 mm² of area.
bool same(const Shape &a, const Shape &b, double slack)
{
    return std::fabs(a.length - b.length) <= slack * 20 && std::fabs(a.area - b.area) <= slack * a.length * 2
           && std::fabs(a.box.minX - b.box.minX) <= slack && std::fabs(a.box.maxX - b.box.maxX) <= slack
           && std::fabs(a.box.minY - b.box.minY) <= slack && std::fabs(a.box.maxY - b.box.maxY) <= slack;
}

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

void emptyDrawing(DxfFixture &) {}
void openOnly(DxfFixture &f)
{
    f.line(0, 0, 100, 0);
    f.line(100, 0, 100, 50);
}
// The edges (0, 0)-(100, 100) and (100, 0)-(0, 100) cross at (50, 50).
void bowTie(DxfFixture &f) { f.polyline({{0, 0}, {100, 100}, {100, 0}, {0, 100}}, true); }
void tooLarge(DxfFixture &f) { f.rectangle(0, 0, 4000, 100); }
// 1e8 mm lies beyond the 10^7 mm limit the message names.
void absurd(DxfFixture &f) { f.rectangle(0, 0, 1e8, 100); }

} // namespace

// Every file a test writes goes in the temporary directory, which is removed along with the test
// object.
class TestCamCommand : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // The dialect is passed as --dialect and to the reader. The lead shape is passed as
    // --lead-shape.
    void roundTrip_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("leadShape");
        QTest::newRow("EIA, arc leads") << 1 << QStringLiteral("arc");
        QTest::newRow("EIA, straight leads") << 1 << QStringLiteral("line");
        QTest::newRow("ESSI") << 2 << QStringLiteral("arc");
    }

    // The program read back through the plug-in's reader cuts the drawing's
    // closed contours, each between its lead-in and its lead-out.
    void roundTrip()
    {
        QFETCH(int, dialect);
        QFETCH(QString, leadShape);
        DxfFixture fixture;
        sheetDrawing(fixture);
        const QString drawing = path(QStringLiteral("sheet.dxf"));
        QVERIFY(fixture.save(drawing));
        const QString program = path(QStringLiteral("sheet.nc")), job = path(QStringLiteral("sheet.json"));
        const RunResult run = runHost({drawing, program, QStringLiteral("--dialect"), QString::number(dialect),
                                       QStringLiteral("--lead-shape"), leadShape, QStringLiteral("--job"), job,
                                       QStringLiteral("--picture"), path(QStringLiteral("sheet"))});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // sheetDrawing yields 3 parts (two plates and the island) and 4 holes (two circles, the
        // square and the half disc). The MARK line is the one mark, and there is one pierce per
        // part and hole, so 7.
        QVERIFY2(run.out.contains(QLatin1String("found:        3 parts, 4 holes, 0 open chains, 1 marks")),
                 qPrintable(run.out));
        QVERIFY(run.out.contains(QLatin1String("rapids:")));
        QVERIFY(run.out.contains(QLatin1String("pierces:      7")));
        // --picture takes a path without an extension and yields both a .png and a .svg.
        QVERIFY(QFileInfo(path(QStringLiteral("sheet.png"))).size() > 0);
        QVERIFY(QFileInfo(path(QStringLiteral("sheet.svg"))).size() > 0);

        const QJsonObject jobObject = readJson(job);
        const QJsonArray records = jobObject.value(QStringLiteral("parts")).toArray();
        QCOMPARE(records.size(), 7);

        KerfGen plugin;
        // The reader is given the same dialect and the settings the job file recorded, so it
        // parses the program the way it was written.
        plugin.setMachineType(dialect);
        plugin.setParameters(jobObject.value(QStringLiteral("settings")).toObject().toVariantMap());
        plugin.setSheet(nullptr);
        plugin.setFileName(program);
        Shx_Container *read = nullptr;
        QVERIFY(plugin.readProgram(&read));
        // readProgram hands over the container. The unique_ptr deletes it on every exit, including
        // a failed QVERIFY.
        const std::unique_ptr<Shx_Container> owned(read);
        const auto runs = cutRuns(*read);
        // Runs and job records are paired by index from here on, so their counts must agree.
        QCOMPARE(int(runs.size()), records.size());

        cam::Drawing expected;
        cam::ImportReport report;
        QString error;
        // The contours to expect come from importing the same DXF with default options.
        QVERIFY(cam::importDxf(drawing, {}, expected, report, error));
        std::vector<Shape> wanted;
        for (const cam::Part &p : expected.parts) {
            wanted.push_back(shapeOf(p.outer));
            for (const cam::Contour &h : p.holes)
                wanted.push_back(shapeOf(h));
        }
        for (int i = 0; i < records.size(); ++i) {
            const QJsonObject record = records.at(i).toObject();
            // The leadIn and tail arrays give how many segments to drop from the front and back of
            // the run. What is left must be the contour itself, hence at least one segment.
            const int in = record.value(QStringLiteral("leadIn")).toArray().size();
            const int out = record.value(QStringLiteral("tail")).toArray().size();
            QVERIFY(int(runs[i].size()) > in + out);
            cam::Contour cut;
            cut.segments.assign(runs[i].begin() + in, runs[i].end() - out);
            // The stripped run must close on itself to within 0.02 mm.
            QVERIFY(cam::distance(cut.segments.front().start, cut.segments.back().end) <= 0.02);
            const Shape got = shapeOf(cut);
            auto match = std::find_if(wanted.begin(), wanted.end(), [&](const Shape &s) { return same(s, got, 0.02); });
            QVERIFY2(match != wanted.end(), qPrintable(QStringLiteral("run %1 (%2 mm) is no contour of the drawing")
                                                           .arg(i)
                                                           .arg(got.length)));
            // Removing each matched shape stops two runs from claiming the same contour. The
            // emptiness check below then proves every contour was cut.
            wanted.erase(match);
        }
        QVERIFY(wanted.empty());
    }

    void kerfgenxProgram()
    {
        DxfFixture fixture;
        sheetDrawing(fixture);
        const QString drawing = path(QStringLiteral("x.dxf"));
        QVERIFY(fixture.save(drawing));
        const RunResult run = runHost({drawing, path(QStringLiteral("x.mpg")), QStringLiteral("--family"),
                                       QStringLiteral("1"), QStringLiteral("--job"), path(QStringLiteral("x.json"))});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY(run.out.contains(QLatin1String("pierces:      7")));
        // The job file for this drawing lists 3 tasks.
        QCOMPARE(readJson(path(QStringLiteral("x.json"))).value(QStringLiteral("tasks")).toArray().size(), 3);
    }

    void badInput_data()
    {
        QTest::addColumn<Builder>("build");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("not a DXF") << Builder(nullptr) << QByteArray("just some text\n")
                                   << QStringList{QStringLiteral("not a DXF file")};
        // The length is given so the embedded zero bytes are kept.
        QTest::newRow("binary DXF") << Builder(nullptr) << QByteArray("AutoCAD Binary DXF\r\n\x1a\0\0\0", 24)
                                    << QStringList{QStringLiteral("binary DXF")};
        QTest::newRow("empty drawing") << Builder(emptyDrawing) << QByteArray()
                                       << QStringList{QStringLiteral("nothing to cut")};
        QTest::newRow("no closed contour") << Builder(openOnly) << QByteArray()
                                           << QStringList{QStringLiteral("no closed contour"),
                                                          QStringLiteral("(0.000, 0.000) to (100.000, 50.000)")};
        QTest::newRow("self-intersecting") << Builder(bowTie) << QByteArray()
                                           << QStringList{QStringLiteral("crosses itself at (50.000, 50.000)"),
                                                          QStringLiteral("layer \"0\", handle ")};
        // A 4000 mm long part, which is refused as larger than the sheet.
        QTest::newRow("part larger than the sheet") << Builder(tooLarge) << QByteArray()
                                                    << QStringList{QStringLiteral("larger than the sheet")};
        QTest::newRow("coordinates beyond 10^7 mm") << Builder(absurd) << QByteArray()
                                                    << QStringList{QStringLiteral("beyond 10^7 mm"),
                                                                   QStringLiteral("layer \"0\"")};
    }

    // A clear message naming the file, status 1, and the program file is
    // neither created nor truncated.
    void badInput()
    {
        QFETCH(Builder, build);
        QFETCH(QByteArray, raw);
        QFETCH(QStringList, expected);
        const QString drawing = path(QStringLiteral("bad.dxf"));
        if (build) {
            DxfFixture fixture;
            build(fixture);
            QVERIFY(fixture.save(drawing));
        } else {
            QFile file(drawing);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(raw);
        }
        const QString program = path(QStringLiteral("bad.nc"));
        // The program file is removed first, so the first pass can check that it is not created.
        QFile::remove(program);
        // Two passes: the first with no program file, the second with an existing one whose
        // content must survive byte for byte.
        for (bool existing : {false, true}) {
            if (existing) {
                QFile file(program);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("G00 X1 Y1\n");
            }
            const RunResult run = runHost({drawing, program, QStringLiteral("--dialect"), QStringLiteral("1")});
            // A bad drawing exits with status 1, unlike the status 2 for bad arguments checked
            // below.
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.contains(drawing), qPrintable(run.err));
            for (const QString &text : expected)
                QVERIFY2(run.err.contains(text), qPrintable(run.err));
            if (existing) {
                QFile file(program);
                QVERIFY(file.open(QIODevice::ReadOnly));
                QCOMPARE(file.readAll(), QByteArray("G00 X1 Y1\n"));
            } else {
                QVERIFY(!QFile::exists(program));
            }
        }
    }

    void badArguments()
    {
        // Without --dialect the arguments are refused with status 2. A --sheet value of the form
        // "3000by1500" is refused the same way, even with a dialect given.
        QCOMPARE(runHost({QStringLiteral("a.dxf"), QStringLiteral("a.nc")}).status, 2);
        QCOMPARE(runHost({QStringLiteral("a.dxf"), QStringLiteral("a.nc"), QStringLiteral("--dialect"),
                          QStringLiteral("1"), QStringLiteral("--sheet"), QStringLiteral("3000by1500")})
                     .status,
                 2);
    }
};

// Runs the tests under a core application with no GUI.
QTEST_GUILESS_MAIN(TestCamCommand)
#include "tst_cam_command.moc"
