// A job file streams in as it is read; whatever the stream reader does not
// take goes to the document reader. The two must build the same job, and
// the stream reader must leave every fault to the document reader, which
// names the file and the field.
#include "JobReaders.h"
#include "Shx_Arc.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

class TestJobFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bothReadersBuildTheSameJob_data();
    void bothReadersBuildTheSameJob();
};

namespace {

// Passed to each reader as the number of dialects a job may name.
constexpr int kDialects = 76;

// Hexadecimal floats: every bit, and the sign of zero.
QString number(double v)
{
    // %a prints every bit exactly, e.g. -0.0 as "-0x0p+0", so two texts match only when the
    // doubles are bit for bit equal; 40 bytes is more than any double needs in this form.
    char text[40];
    std::snprintf(text, sizeof text, "%a", v);
    return QString::fromLatin1(text);
}

// Lines print their endpoints; circles and arcs print centre and radius, and arcs add their angles
// and direction.
QString entityText(const Shx_Entity *e)
{
    if (e->isLine())
        return QStringLiteral("line %1 %2 %3 %4")
            .arg(number(e->startPoint().x), number(e->startPoint().y), number(e->endPoint().x), number(e->endPoint().y));
    const QString circle = QStringLiteral("%1 %2 r %3")
                               .arg(number(e->centerPoint().x), number(e->centerPoint().y), number(e->radius()));
    if (e->isCircle())
        return QStringLiteral("circle ") + circle;
    return QStringLiteral("arc %1 from %2 to %3 %4")
        .arg(circle, number(e->startAngle()), number(e->endAngle()))
        .arg(e->isClockwise() ? QStringLiteral("cw") : QStringLiteral("ccw"));
}

QString containerText(const Shx_Container *c)
{
    // An absent section prints as "none", unlike an empty one, which prints as "[]", so the
    // readers must agree on null against empty.
    if (!c)
        return QStringLiteral("none");
    QStringList items;
    for (const Shx_Entity *e : c->children)
        items << entityText(e);
    // Bounds are part of the text, so both readers must also compute the same bounds.
    return QStringLiteral("[%1] bounds %2 %3 %4 %5")
        .arg(items.join(QStringLiteral(", ")), number(c->boundsMin.x), number(c->boundsMin.y), number(c->boundsMax.x),
             number(c->boundsMax.y));
}

QString recordsText(const std::vector<std::unique_ptr<ContourRecord>> &records)
{
    QString text;
    for (const auto &r : records) {
        text += QStringLiteral("record %1 %2\n  lead-in %3\n  path %4\n  extra %5\n  tail %6\n")
                    .arg(r->areaClassed)
                    .arg(r->kerfRight)
                    .arg(containerText(r->leadIn), containerText(r->path), containerText(r->pathExtra),
                         containerText(r->tail));
    }
    return text;
}

QString jobText(const Job &job)
{
    // Settings print as compact JSON, whose keys come out sorted, so the key order in the file
    // does not matter.
    return QStringLiteral("dialect %1\nsettings %2\nsheet %3\norigin %4 %5 %6\nmarks\n%7parts\n%8")
        .arg(job.dialect)
        .arg(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(job.settings)).toJson(QJsonDocument::Compact)),
             containerText(job.sheet.get()))
        .arg(job.hasOrigin)
        .arg(number(job.origin.x), number(job.origin.y), recordsText(job.marks), recordsText(job.parts));
}

} // namespace

void TestJobFile::bothReadersBuildTheSameJob_data()
{
    // An empty content reads EXAMPLE_JOB itself.
    QTest::addColumn<QByteArray>("content"); // empty: the example sheet
    // When false, readJobStream must decline the file; then only loadJob is compared with the
    // document reader.
    QTest::addColumn<bool>("streamed");      // false: left to the document reader
    const QByteArray arc = R"({"type": "arc", "center": [195, 105], "radius": 5, "start": 0, "end": -90, "clockwise": true})";
    QTest::newRow("the example sheet") << QByteArray() << true;
    QTest::newRow("keys in any order, the type last")
        << QByteArray(R"({"parts": [{"kerfRight": true, "tail": [{"to": [1, 2], "from": [0, 0], "type": "line"}],
             "path": [{"clockwise": false, "end": 30, "start": 390, "radius": 5, "center": [1, 2], "type": "arc"}]}],
             "origin": [5, 6], "settings": {"Decimals": 3, "Name": "plate"}, "dialect": 2})")
        << true;
    // Exponent forms, negative zero, more digits than a double holds, and -9007199254740993, which
    // a double cannot hold exactly; both readers must round each of them to the same bits.
    QTest::newRow("numbers in every form JSON has")
        << QByteArray(R"({"dialect": 1e0, "sheet": [{"type": "line", "from": [-0, -0.0], "to": [1E2, 1.5e-3]},
             {"type": "line", "from": [0.1, 123456789012345678901234], "to": [3.14159265358979323846264, 2.5E+3]},
             {"type": "line", "from": [-9007199254740993, 1e-7], "to": [0.30000000000000004, -1.7976931348623157e308]}],
             "parts": []})")
        << true;
    QTest::newRow("null sections, empty ones and unknown keys")
        << QByteArray(R"({"comment": {"a": [1, {"b": null}], "c": "x"}, "dialect": 1,
             "parts": [{"leadIn": null, "path": [], "name": "p1",
                        "pathExtra": [{"type": "circle", "center": [0, 0], "radius": 1, "note": [true, false]}]}],
             "marks": []})")
        << true;
    QTest::newRow("tabs and CRLF") << QByteArray("{\r\n\t\"dialect\":\t1,\r\n\t\"parts\":\t[ ]\r\n}\r\n") << true;
    QTest::newRow("settings with text beyond ASCII and escapes")
        << QByteArray(R"({"dialect": 1, "settings": {"Name": "Flansch \u00d8200 \"A\"", "Note": "Ø"}, "parts": []})")
        << true;
    // The rows from here on must be declined by the stream reader and read by the document reader:
    // an escaped key, a repeated key, a non-ASCII part name, and a line with a text radius.
    QTest::newRow("escaped key") << QByteArray(R"({"dialect": 1, "parts": [{"p\u0061th": [)" + arc + R"(]}]})") << false;
    QTest::newRow("repeated key, the last counts")
        << QByteArray(R"({"dialect": 1, "parts": [], "parts": [{"path": [)" + arc + R"(]}]})") << false;
    QTest::newRow("a part's name beyond ASCII")
        << QByteArray(R"({"dialect": 1, "parts": [{"name": "Ø200", "path": [)" + arc + R"(]}]})") << false;
    QTest::newRow("a line's radius is never read")
        << QByteArray(R"({"dialect": 1, "parts": [{"path": [{"type": "line", "from": [0, 0], "to": [1, 0], "radius": "5"}]}]})")
        << false;
}

void TestJobFile::bothReadersBuildTheSameJob()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, streamed);
    QTemporaryDir dir;
    QString path = QStringLiteral(EXAMPLE_JOB);
    if (!content.isEmpty()) {
        path = dir.filePath(QStringLiteral("job.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    Job document;
    QString error;
    // The document reader is the reference and must accept every row.
    QVERIFY2(readJobDocument(path, kDialects, document, error), qPrintable(error));
    Job stream;
    // readJobStream returns whether it took the file; the result must match the streamed column.
    QCOMPARE(readJobStream(path, kDialects, stream), streamed);
    // A declined stream read leaves a job that is never inspected.
    if (streamed)
        QCOMPARE(jobText(stream), jobText(document));
    Job loaded;
    // loadJob must end with the document reader's job whichever reader took the file.
    QVERIFY(loadJob(path, kDialects, loaded, error));
    QCOMPARE(jobText(loaded), jobText(document));
}

QTEST_GUILESS_MAIN(TestJobFile)
#include "tst_job_file.moc"
