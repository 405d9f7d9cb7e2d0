// The host's write command on the example sheet, as a user runs it.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// These tests run the host program and check its exit status, the program file it writes and the
// summary it prints.
class HostWriteTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesTheJobsProgram();
    void writesEveryDialect();
    void refusesBadArguments_data();
    void refusesBadArguments();

private:
    int run(const QStringList &args, QByteArray *output = nullptr);
};

int HostWriteTest::run(const QStringList &args, QByteArray *output)
{
    QProcess host;
    // Job names are relative, so they resolve against the examples folder.
    host.setWorkingDirectory(QStringLiteral(EXAMPLES_DIR));
    host.start(QStringLiteral(HOST_PROGRAM), QStringList{QStringLiteral("write")} + args);
    // The wait gives up after two minutes and returns -1, a status that no test expects.
    if (!host.waitForFinished(120000))
        return -1;
    // Only standard output is kept, and the summary lines are checked there.
    if (output)
        *output = host.readAllStandardOutput();
    return host.exitCode();
}

void HostWriteTest::writesTheJobsProgram()
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("sheet.nc"));
    QByteArray output;
    QCOMPARE(run({QStringLiteral("sheet-3000x1500.json"), program}, &output), 0);
    QFile file(program);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Without --dialect, the program opens with dialect 1's header.
    QVERIFY(file.readAll().startsWith("G92 X0 Y0\nG21\nG91\n"));
    QVERIFY2(output.contains("dialect:      1. ") && output.contains("pierces:      15\n"), output.constData());

    // Another dialect on request, with the same job.
    QCOMPARE(run({QStringLiteral("sheet-3000x1500.json"), program, QStringLiteral("--dialect"), QStringLiteral("2")},
                 &output), 0);
    // Writing to the same path again with --dialect 2 reports the same 15 pierces for the job.
    QVERIFY2(output.contains("dialect:      2. ") && output.contains("pierces:      15\n"), output.constData());
}

void HostWriteTest::writesEveryDialect()
{
    QTemporaryDir dir;
    QByteArray output;
    QCOMPARE(run({QStringLiteral("sheet-3000x1500.json"), QStringLiteral("--all"), dir.path()}, &output), 0);
    // --all writes one file per dialect into the folder: 76 files.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 76);
    QVERIFY2(output.contains("76 programs written"), output.constData());
}

void HostWriteTest::refusesBadArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    // Usage errors exit with 2; failures while writing exit with 1.
    QTest::newRow("no program") << QStringList{QStringLiteral("sheet-3000x1500.json")} << 2;
    QTest::newRow("dialect not a number")
        << QStringList{QStringLiteral("sheet-3000x1500.json"), QStringLiteral("x.nc"), QStringLiteral("--dialect"),
                       QStringLiteral("one")} << 2;
    // This path cannot be opened either, so both the dialect number and the folder lead to status
    // 1.
    QTest::newRow("dialect out of range")
        << QStringList{QStringLiteral("sheet-3000x1500.json"), QStringLiteral("/nonexistent/x.nc"),
                       QStringLiteral("--dialect"), QStringLiteral("77")} << 1;
    QTest::newRow("folder cannot be opened")
        << QStringList{QStringLiteral("sheet-3000x1500.json"), QStringLiteral("/nonexistent/x.nc")} << 1;
}

void HostWriteTest::refusesBadArguments()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QCOMPARE(run(args), status);
}

QTEST_GUILESS_MAIN(HostWriteTest)
#include "tst_host_write.moc"
