// The host as a command-line tool: usage and help where a user looks for
// them, status 2 for a line it cannot act on, the language of the texts,
// and the read command's refusals and warnings.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Result of one run: the exit code, or -1 when the host did not finish within 30 seconds, with
// both output streams decoded as UTF-8.
struct Run {
    int status;
    QString out;
    QString err;
};

// `environment`: "NAME=value" sets, "NAME=" removes.
Run host(const QStringList &args, const QStringList &environment, const QString &folder)
{
    // Starts from the test's own environment, so only the names listed in `environment` differ
    // from what the test itself sees.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &entry : environment) {
        // Splits at the first '=' only: "LC_ALL=en_GB.UTF-8" gives LC_ALL and en_GB.UTF-8, and a
        // value that itself holds '=' stays whole. "QUORLEX_LANG=" gives an empty value, which
        // removes the name, so no variable can be set to an empty string.
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        const QString value = entry.section(QLatin1Char('='), 1);
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    }
    QProcess p;
    p.setProcessEnvironment(env);
    // Relative names in the arguments, such as notes.nc, resolve in this folder.
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(HOST_PROGRAM), args);
    // A timeout yields status -1, which no row expects, so a hanging host fails the row instead of
    // blocking the run.
    if (!p.waitForFinished(30000))
        return {-1, {}, QStringLiteral("timed out")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TestHostCommandLine : public QObject {
    Q_OBJECT

private:
    // One folder for the whole test case; initTestCase puts notes.nc in it before any row runs.
    QTemporaryDir dir;

private Q_SLOTS:
    void initTestCase();
    void answers_data();
    void answers();
};

void TestHostCommandLine::initTestCase()
{
    QVERIFY(dir.isValid());
    // Holds only a comment line, so read finds nothing to draw; the dialect-refusal rows and the
    // no-moves row rely on it.
    QFile noMoves(dir.filePath(QStringLiteral("notes.nc")));
    QVERIFY(noMoves.open(QIODevice::WriteOnly));
    noMoves.write("(a note, no moves)\n");
}

void TestHostCommandLine::answers_data()
{
    // In each row, out and err are matched as substrings, so a row names only a telling part of
    // the text.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");   // what standard output holds (empty: nothing at all)
    QTest::addColumn<QString>("err");   // what standard error holds (empty: nothing at all)

    // The usage line is expected on standard error whenever the host cannot act on the line it was
    // given.
    const QString usage = QStringLiteral("usage: quorlex-host [--lang zh|en] <command>");
    // The same line of list output in each language; which one appears tells which language the
    // host chose.
    const QString zh = QStringLiteral("  1      1       2  1. 国际标准EIA代码\n");
    const QString en = QStringLiteral("  1      1       2  1. International standard EIA code\n");
    const QStringList none;
    // Removes both variables so that in the locale rows only LC_ALL decides the language.
    const QStringList noLanguageSet = {QStringLiteral("QUORLEX_LANG="), QStringLiteral("LANGUAGE=")};

    QTest::newRow("no command") << QStringList() << none << 2 << QString() << usage;
    QTest::newRow("unknown command") << QStringList{QStringLiteral("frob")} << none << 2 << QString()
                                     << QStringLiteral("quorlex-host: no command \"frob\"\n") + usage;
    // Every way of asking for help exits 0 and writes only to standard output.
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << none << 0
                            << QStringLiteral("  quorlex-host write <job.json>") << QString();
    QTest::newRow("help <command>") << QStringList{QStringLiteral("help"), QStringLiteral("read")} << none << 0
                                    << QStringLiteral("usage: quorlex-host read <program>") << QString();
    QTest::newRow("<command> --help") << QStringList{QStringLiteral("read"), QStringLiteral("--help")} << none << 0
                                      << QStringLiteral("  --dialect N ") << QString();
    // Help for an unknown command is treated like an unknown command: status 2, usage on standard
    // error.
    QTest::newRow("help for no command") << QStringList{QStringLiteral("help"), QStringLiteral("frob")} << none << 2
                                         << QString() << usage;
    // QUORLEX_VERSION is a string macro, joined to the literal at compile time.
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << none << 0
                               << QStringLiteral("quorlex-host " QUORLEX_VERSION "\n") << QString();

    QTest::newRow("--lang en") << QStringList{QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("list")}
                               << none << 0 << en << QString();
    // --lang is accepted after the command as well, and in the --lang=en form.
    QTest::newRow("--lang after the command")
        << QStringList{QStringLiteral("list"), QStringLiteral("--lang=en")} << none << 0 << en << QString();
    // A drawing command run on notes.nc reports in the chosen language on standard output while
    // still warning on standard error.
    QTest::newRow("--lang before a drawing command")
        << QStringList{QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("read"), QStringLiteral("notes.nc"),
                       QStringLiteral("--dialect"), QStringLiteral("2")}
        << none << 0 << QStringLiteral("dialect:      2. International standard ESSI code\n")
        << QStringLiteral("no moves found");
    // An explicit --lang outweighs the locale.
    QTest::newRow("--lang zh over an English locale")
        << QStringList{QStringLiteral("--lang"), QStringLiteral("zh"), QStringLiteral("list")}
        << noLanguageSet + QStringList{QStringLiteral("LC_ALL=en_GB.UTF-8")} << 0 << zh << QString();
    QTest::newRow("English locale") << QStringList{QStringLiteral("list")}
                                    << noLanguageSet + QStringList{QStringLiteral("LC_ALL=en_US.UTF-8")} << 0 << en
                                    << QString();
    // A locale with no translation falls back to Chinese.
    QTest::newRow("locale without a translation")
        << QStringList{QStringLiteral("list")} << noLanguageSet + QStringList{QStringLiteral("LC_ALL=de_DE.UTF-8")}
        << 0 << zh << QString();
    QTest::newRow("unknown language") << QStringList{QStringLiteral("--lang"), QStringLiteral("fr"), QStringLiteral("list")}
                                      << none << 2 << QString()
                                      << QStringLiteral("quorlex-host: unknown language \"fr\" for --lang: choose zh or en\n");
    QTest::newRow("--lang without a language") << QStringList{QStringLiteral("list"), QStringLiteral("--lang")} << none
                                               << 2 << QString()
                                               << QStringLiteral("quorlex-host: --lang needs a language: zh|en\n");

    // 0 sits just below and 77 just above the range 1 to 76, with 99 well beyond it; these
    // refusals exit 1, not the 2 used for unparsable lines.
    for (const char *dialect : {"0", "77", "99"}) {
        QTest::newRow(qPrintable(QStringLiteral("read --dialect %1").arg(QLatin1String(dialect))))
            << QStringList{QStringLiteral("read"), QStringLiteral("notes.nc"), QStringLiteral("--dialect"),
                           QLatin1String(dialect)}
            << none << 1 << QString()
            << QStringLiteral("quorlex-host: there is no dialect %1: the dialects are 1 to 76 (quorlex-host list)\n")
                   .arg(QLatin1String(dialect));
    }
    // A file without moves still exits 0: the report says there are no bounds, and the warning
    // goes to standard error.
    QTest::newRow("read a file without moves")
        << QStringList{QStringLiteral("read"), QStringLiteral("notes.nc"), QStringLiteral("--dialect"),
                       QStringLiteral("2")}
        << none << 0 << QStringLiteral("bounds:       none (no moves)\n")
        << QStringLiteral("quorlex-host: no moves found: is this a cutting program for dialect 2?\n");
}

void TestHostCommandLine::answers()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, environment);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // Each row runs a fresh host process in the shared folder.
    const Run r = host(args, environment, dir.path());
    QCOMPARE(r.status, status);
    // An empty expected text means the stream must be empty, not merely lacking some text.
    if (out.isEmpty())
        QCOMPARE(r.out, QString());
    else
        QVERIFY2(r.out.contains(out), qPrintable(r.out));
    // Sanitizer builds may add their own lines at the end of standard error.
    if (err.isEmpty())
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    else
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
}

// A core application without a GUI is enough, since only child processes are run.
QTEST_GUILESS_MAIN(TestHostCommandLine)
#include "tst_host_command_line.moc"
