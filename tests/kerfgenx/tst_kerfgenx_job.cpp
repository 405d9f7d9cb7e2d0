// The host's kerfgenx job files: the example loads into tasks as a host
// would build them; a broken job names the file and the field at fault.
#include "KerfgenxJob.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestKerfgenxJob : public QObject {
    Q_OBJECT

private:
    // Each brokenJobs row writes job.json here again, and Truncate removes the previous row's
    // text.
    QTemporaryDir dir;

private Q_SLOTS:
    void exampleLoads();
    void brokenJobs_data();
    void brokenJobs();
};

void TestKerfgenxJob::exampleLoads()
{
    KerfgenxJob job;
    QString error;
    // The example job files come from the QUORLEX_EXAMPLES directory.
    QVERIFY2(loadKerfgenxJob(QStringLiteral(QUORLEX_EXAMPLES "/kerfgenx-plasma.json"), job, error), qPrintable(error));
    QCOMPARE(job.family, 1);
    QCOMPARE(job.parameters.value(0).toDouble(), 1.0);         // by name
    QCOMPARE(job.parameters.value(28).toBool(), false);        // by id
    QCOMPARE(job.parameters.value(7).toString(), QStringLiteral("S235"));
    QCOMPARE(job.tasks.size(), 2);
    const auto *part = static_cast<const QGX_PartTask *>(job.tasks.at(0));
    QCOMPARE(part->kind(), 1);
    QCOMPARE(part->name, QStringLiteral("Flange"));
    QCOMPARE(part->contours.size(), 2);
    QCOMPARE(part->texts.size(), 1);
    QCOMPARE(part->texts.first().height, 22.0);
    QCOMPARE(part->markPaths.first()->moves->count(), 1);
    const auto *hole = static_cast<const QGX_ContourTask *>(part->contours.at(0));
    // The hole contour's path starts with a clockwise arc.
    QVERIFY(hole->path->children.first()->isArc());
    QVERIFY(hole->path->children.first()->isClockwise());
    QCOMPARE(job.tasks.at(1)->kind(), 3);
    QVERIFY(job.sheet);
    QCOMPARE(job.sheet->count(), 4);

    KerfgenxJob strips;
    QVERIFY2(loadKerfgenxJob(QStringLiteral(QUORLEX_EXAMPLES "/kerfgenx-strip.json"), strips, error), qPrintable(error));
    // The torch map is read with integer keys and double values.
    QCOMPARE(strips.extraMap, (QMap<int, double>{{4, 0}, {5, 500}, {6, 500}}));
    QCOMPARE(static_cast<const QGX_PartTask *>(strips.tasks.first())->contours.last()->kind(), 4);
}

void TestKerfgenxJob::brokenJobs_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("field");
    // 5 is past the four families that machineList reports.
    QTest::newRow("family out of range") << R"({"family": 5, "tasks": []})" << "family";
    QTest::newRow("unknown parameter name") << R"({"family": 1, "parameters": {"Speed": 1}, "tasks": []})"
                                            << "parameters.Speed";
    QTest::newRow("no tasks") << R"({"family": 1})" << "tasks";
    // The JSON type "hole" is not accepted, even though a hole task exists in the code.
    QTest::newRow("unknown task") << R"({"family": 1, "tasks": [{"type": "hole"}]})" << "tasks[0].type";
    // Strip tasks in family 4 need a torch number.
    QTest::newRow("strip without torch")
        << R"({"family": 4, "tasks": [{"type": "strip", "from": [0, 0], "to": [1, 0]}]})" << "tasks[0].torch";
    QTest::newRow("arc of radius 0")
        << R"({"family": 1, "tasks": [{"type": "single", "moves": [{"type": "arc", "center": [0, 0], "radius": 0, "start": 0, "end": 90}]}]})"
        << "tasks[0].moves[0].radius";
    // Keys of extraMap must be integers, so "four" is rejected.
    QTest::newRow("torch map key") << R"({"family": 4, "extraMap": {"four": 1}, "tasks": []})" << "extraMap.four";
}

void TestKerfgenxJob::brokenJobs()
{
    QFETCH(QString, json);
    QFETCH(QString, field);
    const QString path = dir.filePath(QStringLiteral("job.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json.toUtf8());
    file.close();
    KerfgenxJob job;
    QString error;
    QVERIFY(!loadKerfgenxJob(path, job, error));
    // The error begins with the path and the field, for example …/job.json: field
    // "tasks[0].torch".
    QVERIFY2(error.startsWith(path + QStringLiteral(": field \"") + field + QLatin1Char('"')), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestKerfgenxJob)
#include "tst_kerfgenx_job.moc"
