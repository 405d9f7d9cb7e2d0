// The host reads job files that people write by hand: every mistake gets one
// clear line naming the file and the field, and a non-zero exit status.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Result of one run: the exit code, or -1 on timeout, with both streams decoded as UTF-8.
struct Run {
    int status;
    QString out;
    QString err;
};

// The environment is inherited unchanged; with the default empty folder, QProcess uses the test's
// current directory.
Run host(const QStringList &args, const QString &folder = QString())
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(HOST_PROGRAM), args);
    if (!p.waitForFinished(30000))
        return {-1, {}, QStringLiteral("timed out")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Dialect 76 prints the time of writing to the second.
QString withoutClock(const QByteArray &program)
{
    // Compiled once; any three two-digit groups joined by colons are masked, e.g. "14:03:59"
    // becomes "hh:mm:ss", in both files alike, so the comparison survives two runs made at
    // different seconds.
    static const QRegularExpression clock(QStringLiteral("\\d\\d:\\d\\d:\\d\\d"));
    // Latin-1 maps each byte to one character, so programs in any encoding compare byte for byte.
    return QString::fromLatin1(program).replace(clock, QStringLiteral("hh:mm:ss"));
}

} // namespace

class TestHostJobs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exampleJobLoads();
    void listsAllDialects();
    void badJobs_data();
    void badJobs();
    void allDialectsAsOneByOne();
};

void TestHostJobs::exampleJobLoads()
{
    // EXAMPLE_JOB is a path given by the build.
    const Run r = host({QStringLiteral("check"), QStringLiteral(EXAMPLE_JOB)});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY(r.out.contains(QStringLiteral("1. 国际标准EIA代码")));
    // The check report counts the example's parts and marks.
    QVERIFY(r.out.contains(QStringLiteral("15 parts, 3 marks")));
}

void TestHostJobs::listsAllDialects()
{
    const Run r = host({QStringLiteral("list")});
    QCOMPARE(r.status, 0);
    // 77 newlines: one heading line plus one line for each of the 76 dialects.
    QCOMPARE(r.out.count(QLatin1Char('\n')), 77); // a heading and one line per dialect
    QVERIFY(r.out.contains(QStringLiteral(" 41     20       0  41. 上海康普KP-CNC")));
}

void TestHostJobs::badJobs_data()
{
    // The "missing file" row relies on this: no file is written, so the host cannot open the path.
    QTest::addColumn<QByteArray>("content"); // empty: the file is not created
    QTest::addColumn<QString>("message");
    // A valid entity placed first, so that the faulty entity after it is reported at index 1.
    const QByteArray line = R"({"type":"line","from":[0,0],"to":[1,0]})";
    QTest::newRow("missing file") << QByteArray() << QStringLiteral("cannot open");
    QTest::newRow("not JSON") << QByteArray("dialect = 1") << QStringLiteral("not valid JSON");
    QTest::newRow("not an object") << QByteArray("[1, 2]") << QStringLiteral("expected a JSON object");
    QTest::newRow("no dialect") << QByteArray(R"({"parts": []})") << QStringLiteral("field \"dialect\": missing");
    QTest::newRow("dialect out of range")
        << QByteArray(R"({"dialect": 77, "parts": []})") << QStringLiteral("field \"dialect\": must be a whole number from 1 to 76");
    QTest::newRow("dialect as text") << QByteArray(R"({"dialect": "1", "parts": []})")
                                     << QStringLiteral("field \"dialect\": expected a number");
    QTest::newRow("no parts") << QByteArray(R"({"dialect": 1})") << QStringLiteral("field \"parts\": missing");
    QTest::newRow("radius as text")
        << QByteArray(R"({"dialect": 1, "parts": [{"path": [)" + line + R"(, {"type":"circle","center":[0,0],"radius":"5"}]}]})")
        << QStringLiteral("field \"parts[0].path[1].radius\": expected a number");
    QTest::newRow("unknown entity")
        << QByteArray(R"({"dialect": 1, "parts": [{"leadIn": [{"type":"spline"}]}]})")
        << QStringLiteral("field \"parts[0].leadIn[0].type\": expected \"line\", \"arc\" or \"circle\"");
    QTest::newRow("point with one coordinate")
        << QByteArray(R"({"dialect": 1, "sheet": [{"type":"line","from":[0],"to":[1,0]}], "parts": []})")
        << QStringLiteral("field \"sheet[0].from\": expected [x, y]");
    // The first fault in the order the job is checked, not in file order.
    QTest::newRow("faults in both parts and dialect, dialect last")
        << QByteArray(R"({"parts": [{"path": [{"type":"spline"}]}], "dialect": 99})")
        << QStringLiteral("field \"dialect\": must be a whole number from 1 to 76");
    // The reported fault is the path's missing "to", not the number given for kerfRight, so within
    // a part the sections are checked before the flags; a missing "to" is reported as "expected an
    // array".
    QTest::newRow("bad flag before a bad section")
        << QByteArray(R"({"dialect": 1, "parts": [{"kerfRight": 1, "path": [{"type":"line","from":[0,0]}]}]})")
        << QStringLiteral("field \"parts[0].path[0].to\": expected an array");
    QTest::newRow("trailing comma") << QByteArray(R"({"dialect": 1, "parts": [],})") << QStringLiteral("not valid JSON");
    QTest::newRow("text after the job") << QByteArray(R"({"dialect": 1, "parts": []} 1)")
                                        << QStringLiteral("not valid JSON");
    // With no other fault in the job, a number given for a flag is reported as one.
    QTest::newRow("flag as number")
        << QByteArray(R"({"dialect": 1, "marks": [{"kerfRight": 1}], "parts": []})")
        << QStringLiteral("field \"marks[0].kerfRight\": expected true or false");
}

void TestHostJobs::badJobs()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    // A fresh folder per row, so the missing-file row never finds a file left by an earlier row.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.json"));
    if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const Run r = host({QStringLiteral("check"), path});
    // Every bad job exits 1, is reported on standard error prefixed with its path and ": ", and
    // takes exactly one line there.
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(path + QStringLiteral(": ")), qPrintable(r.err));
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
}

// write --all reads the job once and writes a copy of it per dialect; every
// program must be the one a single write of that dialect gives, sheet tour
// included (the tour moves the sheet's entities too).
void TestHostJobs::allDialectsAsOneByOne()
{
    QTemporaryDir dir;
    QFile example(QStringLiteral(EXAMPLE_JOB));
    QVERIFY(example.open(QIODevice::ReadOnly));
    QByteArray job = example.readAll();
    // Turns on CheckPlate so the programs include the sheet tour; the check that follows makes
    // sure the replacement actually happened, so the test cannot pass without the tour.
    job.replace("\"CheckPlate\": false", "\"CheckPlate\": true");
    QVERIFY(job.contains("\"CheckPlate\": true"));
    const QString jobPath = dir.filePath(QStringLiteral("job.json"));
    QFile jobFile(jobPath);
    QVERIFY(jobFile.open(QIODevice::WriteOnly));
    jobFile.write(job);
    jobFile.close();
    // GCodeType.xml is copied from the example's folder into dir, which is the working directory
    // of every run below.
    QVERIFY(QFile::copy(QFileInfo(QStringLiteral(EXAMPLE_JOB)).dir().filePath(QStringLiteral("GCodeType.xml")),
                        dir.filePath(QStringLiteral("GCodeType.xml"))));

    // The output folder "all" is relative to dir, where the single writes below also go.
    const Run all = host({QStringLiteral("write"), jobPath, QStringLiteral("--all"), QStringLiteral("all")}, dir.path());
    QVERIFY2(all.status == 0, qPrintable(all.err));
    QVERIFY(all.out.contains(QStringLiteral("76 programs written")));
    // A sample of dialects, among them 76, whose programs carry the clock time.
    for (int dialect : {1, 2, 13, 34, 62, 72, 75, 76}) {
        // Two digits with a leading zero, e.g. 1 gives "01.nc" and 13 gives "13.nc", so each
        // single write's name matches its file under all/.
        const QString name = QStringLiteral("%1.nc").arg(dialect, 2, 10, QLatin1Char('0'));
        const Run one = host({QStringLiteral("write"), jobPath, name, QStringLiteral("--dialect"), QString::number(dialect)},
                             dir.path());
        QVERIFY2(one.status == 0, qPrintable(one.err));
        QFile a(dir.filePath(QStringLiteral("all/") + name)), b(dir.filePath(name));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY2(withoutClock(a.readAll()) == withoutClock(b.readAll()), qPrintable(name));
    }
}

QTEST_GUILESS_MAIN(TestHostJobs)
#include "tst_host_jobs.moc"
