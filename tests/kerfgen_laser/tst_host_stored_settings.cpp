// The host's write command without a dialog uses the values the setting
// dialogs stored last (their defaults before that), so a user sets the area
// bounds and the laser power once and keeps them.
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Two area-classed squares: 0.01 and 0.04 m^2.
const char kJob[] = R"({
 "dialect": 72,
 "settings": {"Decimals": 3, "Thickness": 8},
 "parts": [
  {"areaClassed": true, "path": [
    {"type": "line", "from": [0, 0], "to": [100, 0]}, {"type": "line", "from": [100, 0], "to": [100, 100]},
    {"type": "line", "from": [100, 100], "to": [0, 100]}, {"type": "line", "from": [0, 100], "to": [0, 0]}]},
  {"areaClassed": true, "path": [
    {"type": "line", "from": [300, 0], "to": [500, 0]}, {"type": "line", "from": [500, 0], "to": [500, 200]},
    {"type": "line", "from": [500, 200], "to": [300, 200]}, {"type": "line", "from": [300, 200], "to": [300, 0]}]}
 ]
})";

} // namespace

// Runs the host program as a separate process on a job with two area-classed squares. It checks
// the written program against values placed beforehand in the plug-in's settings file.
class HostStoredSettingsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void valuesFromTheStore_data();
    void valuesFromTheStore();
    void dialogRefusedWithAll();
};

// Each row gives the dialect, "key=value" entries to store before the run, and lines the output
// must contain. By default the 0.01 and 0.04 m² squares come out small and media. The stored
// bounds 0.005, 0.03 and 0.05 shift them to media and big. Text that is not a number gives ultra,
// which can match both parts.
void HostStoredSettingsTest::valuesFromTheStore_data()
{
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QStringList>("stored"); // key=value
    QTest::addColumn<QByteArrayList>("expected");

    QTest::newRow("72 defaults") << 72 << QStringList()
                                 << QByteArrayList{"Q=P24(beam on--small)", "Q=P26(beam on--media)"};
    QTest::newRow("72 stored bounds")
        << 72 << QStringList{QStringLiteral("AreaSetting/Area1=0.005"), QStringLiteral("AreaSetting/Area2=0.03"),
                             QStringLiteral("AreaSetting/Area3=0.05")}
        << QByteArrayList{"Q=P26(beam on--media)", "Q=P28(beam on--big)"};
    QTest::newRow("72 stored text that is not a number")
        << 72 << QStringList{QStringLiteral("AreaSetting/Area1=x"), QStringLiteral("AreaSetting/Area2=y"),
                             QStringLiteral("AreaSetting/Area3=z")}
        << QByteArrayList{"Q=P30(beam on--ultra)"};
    QTest::newRow("74 default laser") << 74 << QStringList() << QByteArrayList{"G65P9303A8.0B0C0D1E24\n"};
    QTest::newRow("74 stored 6 kW") << 74 << QStringList{QStringLiteral("XCSS/Tool=2")}
                                    << QByteArrayList{"G65P9303A8.0B0C0D1E26\n"};
}

void HostStoredSettingsTest::valuesFromTheStore()
{
    QFETCH(int, dialect);
    QFETCH(QStringList, stored);
    QFETCH(QByteArrayList, expected);

    QTemporaryDir dir;
    {
        // Written where the host, given this folder as its configuration
        // home, looks for the plug-in's settings.
        QSettings settings(dir.filePath(QStringLiteral("Quorlex/GCode_Interface.conf")), QSettings::IniFormat);
        // The value is everything after the first '='. The enclosing block ends before the host
        // starts, so QSettings' destructor has written the file by then.
        for (const QString &entry : stored)
            settings.setValue(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    }
    QFile job(dir.filePath(QStringLiteral("job.json")));
    QVERIFY(job.open(QIODevice::WriteOnly));
    // Closed so that the whole job is on disk before the host reads it.
    job.write(kJob);
    job.close();

    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QSettings on Unix looks for user configuration under XDG_CONFIG_HOME, so the host finds the
    // file written above.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    host.setProcessEnvironment(env);
    const QString program = dir.filePath(QStringLiteral("out.nc"));
    host.start(QStringLiteral(HOST_PROGRAM), {QStringLiteral("write"), job.fileName(), program,
                                              QStringLiteral("--dialect"), QString::number(dialect)});
    // A two-minute limit; a host that hangs fails the row instead of blocking the run.
    QVERIFY(host.waitForFinished(120000));
    QCOMPARE(host.exitCode(), 0);
    QFile file(program);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    for (const QByteArray &line : expected)
        QVERIFY2(text.contains(line), line.constData());
    // Each area-classed part should produce exactly one "beam on--" line other than a lead-in one,
    // so dialect 72 expects 2, and dialect 74 expects none.
    QCOMPARE(text.count("beam on--") - text.count("beam on--lead-in"), dialect == 72 ? 2 : 0);
}

void HostStoredSettingsTest::dialogRefusedWithAll()
{
    QTemporaryDir dir;
    QProcess host;
    // The host is asked for --settings together with --all. The test expects exit code 2 and
    // checks no output.
    host.start(QStringLiteral(HOST_PROGRAM), {QStringLiteral("write"), QStringLiteral("job.json"),
                                              QStringLiteral("--all"), dir.path(), QStringLiteral("--settings")});
    QVERIFY(host.waitForFinished(120000));
    QCOMPARE(host.exitCode(), 2);
}

QTEST_GUILESS_MAIN(HostStoredSettingsTest)
#include "tst_host_stored_settings.moc"
