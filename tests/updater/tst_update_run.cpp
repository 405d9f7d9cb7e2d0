// The updater end to end: a temporary installation with a stand-in host,
// the token in shared memory, the reference server on 127.0.0.1 (and a relay
// in front of it for redirects, failing downloads and forged replies), and
// the updater run offscreen as its own process.
#include "UpgradeRelay.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Key of the shared-memory segment through which the token is handed over; it is machine-wide, so
// each row removes any leftover segment before creating its own.
const char kSegmentKey[] = "Download_inf";
// Upper bound for waiting on the updater and on the host command; the environment limits set in
// runs() are far shorter, so a row reaching this bound means a hang.
const int kProcessWaitMs = 60000;

// An unreadable or absent file yields "<missing>" rather than an empty array, so the checks can
// tell a file that was never written from one written empty, as the 200 and 204 rows require.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Parent folders are created first so nested paths such as plugins/new/x.dll can be written; a
// failed QVERIFY only returns from this helper, and QtTest still records the failure.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// The copy gets owner read, write and execute rights so it can be started and later replaced or
// removed inside the temporary tree.
void copyExecutable(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QVERIFY2(QFile::copy(from, to), qPrintable(to));
    QVERIFY(QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// A segment left by an ended host is removed by the last one to detach.
void removeStaleSegment()
{
    // attach() fails when no segment exists, in which case there is nothing to release.
    QSharedMemory stale(QString::fromLatin1(kSegmentKey));
    if (stale.attach())
        stale.detach();
}

// Writes the token with QDataStream in the same form runs() places in the segment for the updater
// to read; the "<garbage>" row uses fixed bytes instead.
QByteArray serialised(const QString &token)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    stream << token;
    return bytes;
}

// The version.xml of a fresh installation, listing only bin/a.dll; version.xml is compared byte
// for byte, so whitespace and line breaks in both constants must stay exactly as they are.
const QByteArray kOldVersionFile = "<?xml version = \"1.0\"?>\n\n<Quorlex>\n<COUNT>1</COUNT>\n\n<FILES>\n"
                                   "<FILE version=\"1.0.0\">bin/a.dll</FILE>\n</FILES>\n</Quorlex>\n\n";
const QByteArray kNewVersionFile = "<?xml version = \"1.0\"?>\n\n<Quorlex>\n<COUNT>3</COUNT>\n\n<FILES>\n"
                                   "<FILE version=\"1.2.3\">bin/a.dll</FILE>\n\n"
                                   "<FILE version=\"1.0.0\">bin/b.dll</FILE>\n\n"
                                   "<FILE version=\"1.0.0\">plugins/new/x.dll</FILE>\n</FILES>\n</Quorlex>\n\n";

} // namespace

// One server process and one relay are shared by every row; each row builds its own installation
// in a fresh temporary folder and resets the relay's behaviour before starting.
class UpdateRunTest : public QObject {
    Q_OBJECT
    QTemporaryDir work;
    QProcess server;
    // Taken from the server's first line of output, because the server is started with port 0.
    int serverPort = 0;
    std::unique_ptr<UpgradeRelay> relay;

    // Folder whose files the server is given with --release; replaced files are compared against
    // it.
    QString release() const { return work.filePath("release"); }

    // A fresh installation below `root`: the updater with its config.xml,
    // the stand-in host, version.xml and one old file.
    void install(const QString &root, const QString &serverUrl)
    {
        copyExecutable(QStringLiteral(UPDATER_BINARY), root + "/updater/updater");
        // The updater finds the server URL in the Update element of this file, which the route of
        // each row chooses.
        writeFile(root + "/updater/config.xml", "<Config><Update>" + serverUrl.toUtf8() + "</Update></Config>");
        copyExecutable(QStringLiteral(STANDIN_HOST), root + "/Quorlex.exe");
        writeFile(root + "/version.xml", kOldVersionFile);
        writeFile(root + "/bin/a.dll", "old a");
    }

    QStringList hostStarts(const QString &root) const
    {
        return QString::fromLatin1(readAll(root + "/host-starts.log")).split('\n', Qt::SkipEmptyParts);
    }

    // Polls every 20 ms; the log is read once more after the loop so a start written right at the
    // deadline still counts.
    bool waitForHostStarts(const QString &root, int count, int ms) const
    {
        QElapsedTimer clock;
        clock.start();
        while (hostStarts(root).size() < count && clock.elapsed() < ms)
            QThread::msleep(20);
        return hostStarts(root).size() >= count;
    }

    // Ends the hosts the updater started again (their pids are in the log).
    void endRestartedHosts(const QString &root)
    {
        // Entry 0 is the host this test started itself and ends through QProcess; later entries
        // are hosts started again, and the text after the first space is read as the pid.
        const QStringList starts = hostStarts(root);
        for (int i = 1; i < starts.size(); ++i)
            ::kill(starts.at(i).section(' ', 1).toInt(), SIGTERM);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The segment name and the host's name are machine-wide: two runs of
        // this test (from two build folders) would end each other's hosts.
        static QLockFile machineLock(QDir::tempPath() + "/quorlex-update-run.lock");
        // Waits up to ten minutes for another run to release the lock instead of failing at once.
        QVERIFY2(machineLock.tryLock(10 * 60 * 1000), "another run of this test holds the machine");
        QVERIFY(work.isValid());
        writeFile(release() + "/bin/a.dll", "new a");
        writeFile(release() + "/bin/b.dll", "new b");
        writeFile(release() + "/plugins/new/x.dll", "new x");
        // Only "secret" and "NoToken" are listed, so the "stolen" token of the refused-token row
        // is absent from this file.
        writeFile(work.filePath("tokens.txt"), "secret\nNoToken\n");
        writeFile(work.filePath("versions.txt"), "bin/a.dll 1.2.3\n");
        // Server errors reach the test log, while standard output stays readable for the port
        // line.
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(QStringLiteral(SERVER_BINARY),
                     {"--key", QStringLiteral(QUORLEX_DEV_KEYS) + "/upgrade-private.hex", "--release", release(),
                      "--tokens", work.filePath("tokens.txt"), "--versions", work.filePath("versions.txt"), "--host",
                      "127.0.0.1", "--port", "0"});
        QVERIFY(server.waitForStarted(10000));
        // With port 0 the port is known only from output; a line ending in ":45123", for instance,
        // gives 45123 as its last ':' field.
        QVERIFY(server.waitForReadyRead(20000));
        const QString line = QString::fromLatin1(server.readLine().trimmed());
        serverPort = line.section(':', -1).toInt();
        QVERIFY2(serverPort > 0, qPrintable(line));

        QFile key(QStringLiteral(QUORLEX_DEV_KEYS) + "/upgrade-private.hex");
        QVERIFY(key.open(QIODevice::ReadOnly));
        // The relay forwards to the server's port and gets the same key file the server was given,
        // trimmed of its line ending.
        relay.reset(new UpgradeRelay(serverPort, key.readAll().trimmed().toStdString()));
        QVERIFY(relay->port() > 0);
    }

    void cleanupTestCase()
    {
        // The relay is released before the server it forwards to is killed.
        relay.reset();
        server.kill();
        server.waitForFinished(5000);
    }

    void runs_data()
    {
        QTest::addColumn<QString>("route");    // where config.xml sends the updater
        QTest::addColumn<QString>("segment");  // token, "<none>" or "<garbage>"
        // How downloads misbehave: a path alone answers 404, "stall:<path>"
        // sends no data for a while, "trickle:<path>" a byte a second,
        // "<status>:<path>" answers that status
        // with an HTML page (none for 2xx), "<status> moved:<path>" sends to
        // the same file on the reference server, "<status> loop:<path>" back
        // to the same address.
        QTest::addColumn<QStringList>("failing");
        // Paths the relay puts in the reply in place of the real ones; "<absolute>" is replaced in
        // runs() by a path inside the row's temporary folder.
        QTest::addColumn<QStringList>("forged");
        QTest::addColumn<bool>("hostEnded");
        // When true, the host log must reach two starts; otherwise it must stay at one.
        QTest::addColumn<bool>("restarted");
        // Files that must end with the release's content; every other candidate must keep its old
        // state.
        QTest::addColumn<QStringList>("replaced");
        QTest::addColumn<bool>("versionWritten");
        QTest::addColumn<int>("posts");        // bodies the relay saw
        QTest::addColumn<QString>("message");  // a line the updater must print

        // The three files that kNewVersionFile lists.
        const QStringList all = {"bin/a.dll", "bin/b.dll", "plugins/new/x.dll"};
        const QStringList none;
        // The direct route never touches the relay, so no posted bodies are expected.
        QTest::newRow("update") << "direct" << "secret" << none << none << true << true << all << true << 0 << "";
        // A failed download leaves version.xml old and the host not restarted, yet files fetched
        // before and after it are still replaced.
        QTest::newRow("404 in the middle")
            << "relay" << "secret" << QStringList{"bin/b.dll"} << none << true << false
            << QStringList{"bin/a.dll", "plugins/new/x.dll"} << false << 1
            << "server replied: Not Found: download file [bin/b.dll] failed!";
        // The same failure as the previous row, but with this token the host is started again.
        QTest::newRow("404 with NoToken")
            << "relay" << "NoToken" << QStringList{"bin/b.dll"} << none << true << true
            << QStringList{"bin/a.dll", "plugins/new/x.dll"} << false << 1 << "download file [bin/b.dll] failed!";
        QTest::newRow("refused token") << "direct" << "stolen" << none << none << true << false << none << false << 0
                                       << "ERROR: Error Key!";
        // The relay sees the same body twice, once before and once after the redirect; the end of
        // runs() checks both are identical.
        QTest::newRow("302 followed") << "moved" << "secret" << none << none << true << true << all << true << 2 << "";
        QTest::newRow("301 not followed")
            << "gone" << "secret" << none << none << true << false << none << false << 1 << "";
        // Six posts reach the relay before the updater gives up, and nothing is replaced.
        QTest::newRow("endless redirects")
            << "loop" << "secret" << none << none << true << false << none << false << 6 << "";
        // Port 1 on the local address is where the row expects no listener, so no post reaches the
        // relay.
        QTest::newRow("server unreachable")
            << "closed" << "secret" << none << none << true << false << none << false << 0 << "";
        QTest::newRow("exchange never answered")
            << "stalled" << "secret" << none << none << true << false << none << false << 1 << "";
        // A server that talks on without end, or too much, ends the exchange.
        QTest::newRow("exchange trickles")
            << "trickle" << "secret" << none << none << true << false << none << false << 1 << "";
        QTest::newRow("reply too large")
            << "huge" << "secret" << none << none << true << false << none << false << 1 << "";
        // The 2 s in the message matches the QUORLEX_UPDATER_PROGRESS_WINDOW_MS value set in
        // runs().
        QTest::newRow("download trickles")
            << "relay" << "secret" << QStringList{"trickle:bin/b.dll"} << none << true << false
            << QStringList{"bin/a.dll", "plugins/new/x.dll"} << false << 1
            << "less than 1024 bytes in 2 s: download file [bin/b.dll] failed!";
        QTest::newRow("download stalls")
            << "relay" << "secret" << QStringList{"stall:bin/b.dll"} << none << true << false
            << QStringList{"bin/a.dll", "plugins/new/x.dll"} << false << 1
            << "download file [bin/b.dll] failed!";
        QTest::newRow("download moved")
            << "relay" << "secret" << QStringList{"302 moved:bin/b.dll", "307 moved:bin/a.dll"} << none << true << true
            << all << true << 1 << "";
        QTest::newRow("download redirect without target")
            << "relay" << "secret" << QStringList{"302:bin/a.dll"} << none << true << false
            << QStringList{"bin/b.dll", "plugins/new/x.dll"} << false << 1 << "download file [bin/a.dll] failed!";
        // Qt follows no 300 and calls it no error: only the status shows that
        // the page is not the file.
        QTest::newRow("download answered 300 with a page")
            << "relay" << "secret" << QStringList{"300:bin/a.dll"} << none << true << false
            << QStringList{"bin/b.dll", "plugins/new/x.dll"} << false << 1 << "download file [bin/a.dll] failed!";
        QTest::newRow("download redirected forever")
            << "relay" << "secret" << QStringList{"302 loop:bin/a.dll"} << none << true << false
            << QStringList{"bin/b.dll", "plugins/new/x.dll"} << false << 1 << "download file [bin/a.dll] failed!";
        QTest::newRow("download answered 410 with a page")
            << "relay" << "secret" << QStringList{"410:bin/a.dll"} << none << true << false
            << QStringList{"bin/b.dll", "plugins/new/x.dll"} << false << 1 << "download file [bin/a.dll] failed!";
        // A 2xx answer gets no body (see runs()), so bin/a.dll must be replaced by an empty file
        // and still count as replaced.
        QTest::newRow("empty file") << "relay" << "secret" << QStringList{"200:bin/a.dll"} << none << true << true << all
                                    << true << 1 << "";
        QTest::newRow("no content (204)") << "relay" << "secret" << QStringList{"204:bin/a.dll"} << none << true << true
                                          << all << true << 1 << "";
        // Without a segment the host must not be ended and the updater still exits normally.
        QTest::newRow("no segment") << "direct" << "<none>" << none << none << false << false << none << false << 0
                                    << ": LoginFailed";
        QTest::newRow("garbage segment")
            << "direct" << "<garbage>" << none << none << false << false << none << false << 0 << "";
        // Only the last forged path is inside the installation; the checks at the end of runs()
        // make sure none of the others created a file.
        QTest::newRow("paths leaving the installation")
            << "forged" << "secret" << none
            << QStringList{"../outside.txt", "bin/../../outside.txt", "<absolute>", "C:/outside.txt",
                           "..\\outside.txt", "bin/a.dll"}
            << true << false << QStringList{"bin/a.dll"} << false << 1
            << "Error: path outside the installation: download file [../outside.txt] failed!";
    }

    void runs()
    {
        QFETCH(QString, route);
        QFETCH(QString, segment);
        QFETCH(QStringList, failing);
        QFETCH(QStringList, forged);
        QFETCH(bool, hostEnded);
        QFETCH(bool, restarted);
        QFETCH(QStringList, replaced);
        QFETCH(bool, versionWritten);
        QFETCH(int, posts);
        QFETCH(QString, message);

        QTemporaryDir dir;
        const QString root = dir.path() + "/install";
        const QString absoluteOutside = dir.path() + "/absolute.txt";
        QString url;
        // Routes other than these three name a relay endpoint after themselves: "moved" becomes
        // the relay URL with path "/moved".
        if (route == "direct")
            url = QStringLiteral("http://127.0.0.1:%1/api/upgrade").arg(serverPort);
        else if (route == "relay")
            url = relay->url("/api/upgrade");
        else if (route == "closed")
            url = QStringLiteral("http://127.0.0.1:1/api/upgrade");
        else
            url = relay->url(("/" + route).toLatin1().constData());
        install(root, url);
        // Clears the bodies and behaviour kept from the previous row, so the post count belongs to
        // this row alone.
        relay->clear();
        QSet<QString> failingPaths, stallingPaths, tricklingPaths;
        QMap<QString, UpgradeRelay::Answer> answers;
        for (const QString &entry : qAsConst(failing)) {
            // Everything after the first ':' is the path; "302 moved:bin/b.dll" gives kind "302
            // moved" and path "bin/b.dll".
            const QString kind = entry.section(':', 0, 0);
            const QString path = entry.section(':', 1);
            // An entry without ':' is a plain path, which the relay answers with 404.
            if (!entry.contains(':')) {
                failingPaths.insert(entry);
            } else if (kind == "stall") {
                stallingPaths.insert(path);
            } else if (kind == "trickle") {
                tricklingPaths.insert(path);
            } else {
                UpgradeRelay::Answer answer;
                // From "302 moved" the status is 302 and the target "moved", which points at the
                // same file on the server; "loop" points back at the relay's own file URL.
                answer.status = kind.section(' ', 0, 0).toInt();
                const QString target = kind.section(' ', 1);
                if (target == "moved")
                    answer.location = relay->upstreamFileUrl(path).toStdString();
                else if (target == "loop")
                    answer.location = relay->url(("/files/" + path).toLatin1().constData()).toStdString();
                // Only non-2xx answers carry the HTML page; a 2xx answer keeps an empty body,
                // which the file checks below expect.
                if (answer.status / 100 != 2)
                    answer.body = "<html><body>Moved</body></html>";
                answers.insert(path, answer);
            }
        }
        relay->setFailingPaths(failingPaths);
        relay->setStallingPaths(stallingPaths);
        relay->setTricklingPaths(tricklingPaths);
        relay->setAnswers(answers);
        // The absolute path depends on this row's temporary folder, so it is filled in here rather
        // than in runs_data().
        forged.replaceInStrings("<absolute>", absoluteOutside);
        relay->setForgedPaths(forged);

        removeStaleSegment();
        QSharedMemory memory(QString::fromLatin1(kSegmentKey));
        if (segment != "<none>") {
            // The "<garbage>" row writes fixed bytes in place of a serialised token; `memory`
            // stays attached until runs() returns, keeping the segment alive while the updater
            // runs.
            const QByteArray bytes = segment == "<garbage>" ? QByteArray("\x00\x00\x10\x00garbage", 11) : serialised(segment);
            QVERIFY(memory.create(bytes.size()));
            memcpy(memory.data(), bytes.constData(), size_t(bytes.size()));
        }

        QProcess host;
        host.start(root + "/Quorlex.exe", QStringList());
        QVERIFY(host.waitForStarted(5000));
        // Waiting for the host's first log line makes sure it is running before the updater
        // starts.
        QVERIFY(waitForHostStarts(root, 1, 10000));

        QProcess updater;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QUORLEX_MESSAGES", "stderr");
        // Short enough for the stalling rows, long enough for a loaded machine.
        environment.insert("QUORLEX_UPDATER_TIMEOUT_MS", "2500");
        // Caps the whole exchange with the server, which the trickling and oversized rows depend
        // on.
        environment.insert("QUORLEX_UPDATER_EXCHANGE_LIMIT_MS", "6000");
        // Window for the minimum download rate named in the "download trickles" message.
        environment.insert("QUORLEX_UPDATER_PROGRESS_WINDOW_MS", "2000");
        updater.setProcessEnvironment(environment);
        // The updater runs from its own folder, where config.xml lies.
        updater.setWorkingDirectory(root + "/updater");
        updater.start(root + "/updater/updater", QStringList());
        QVERIFY(updater.waitForStarted(10000));
        const bool finished = updater.waitForFinished(kProcessWaitMs);
        // A hung updater is killed so its standard error can still be read and the host cleaned
        // up.
        if (!finished)
            updater.kill();
        const QString output = QString::fromUtf8(updater.readAllStandardError());
        // A host that must be ended gets 5 s; one that must survive is checked for 300 ms and then
        // killed.
        const bool hostGone = host.waitForFinished(hostEnded ? 5000 : 300);
        if (!hostGone) {
            host.kill();
            host.waitForFinished(5000);
        }
        // Checked only after the host is ended, since a failing QVERIFY returns at once and would
        // leave the host running.
        QVERIFY2(finished, qPrintable(output));
        QCOMPARE(hostGone, hostEnded);
        QCOMPARE(updater.exitStatus(), QProcess::NormalExit);
        QCOMPARE(updater.exitCode(), 0);
        if (!message.isEmpty())
            QVERIFY2(output.contains(message), qPrintable(output));

        if (restarted)
            QVERIFY2(waitForHostStarts(root, 2, 10000), qPrintable(output));
        else
            QThread::msleep(300);
        // Counted before the restarted hosts are ended, so ending them cannot change the count.
        const int starts = hostStarts(root).size();
        endRestartedHosts(root);
        QCOMPARE(starts, restarted ? 2 : 1);

        const QStringList candidates = {"bin/a.dll", "bin/b.dll", "plugins/new/x.dll"};
        for (const QString &path : candidates) {
            const QByteArray content = readAll(root + "/" + path);
            const auto answer = answers.constFind(path);
            // A file answered with a 2xx status and no body must be replaced by an empty file
            // rather than the release copy.
            const bool empty = answer != answers.cend() && answer->status / 100 == 2;
            if (replaced.contains(path))
                QCOMPARE(content, empty ? QByteArray() : readAll(release() + "/" + path));
            else
                QCOMPARE(content, path == "bin/a.dll" ? QByteArray("old a") : QByteArray("<missing>"));
        }
        QCOMPARE(readAll(root + "/version.xml"), versionWritten ? kNewVersionFile : kOldVersionFile);
        // No temporary download may be left in tmps, whether the run succeeded or failed.
        QCOMPARE(QDir(root + "/tmps").entryList({"*.tmp"}, QDir::Files), QStringList());
        QVERIFY(!QFileInfo::exists(dir.path() + "/outside.txt"));
        QVERIFY(!QFileInfo::exists(absoluteOutside));
        // Guards against "C:/outside.txt" being taken as a relative path and written below the
        // installation.
        QVERIFY(!QFileInfo::exists(root + "/C:"));

        const QList<QByteArray> bodies = relay->postedBodies();
        // The count covers every body the relay received, including the ones repeated after
        // redirects.
        QCOMPARE(bodies.size(), posts);
        for (const QByteArray &body : bodies)
            QCOMPARE(body, bodies.first()); // a redirect receives the identical body
    }

    // The project's host does what the real one does before an update: token
    // into the segment, updater started from updater/, segment held until
    // the updater has read it, and released when the updater ends the host.
    void hostCommandHandsOverTheToken()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + "/install";
        install(root, QStringLiteral("http://127.0.0.1:%1/api/upgrade").arg(serverPort));
        QFile::remove(root + "/Quorlex.exe");
        copyExecutable(QStringLiteral(HOST_BINARY), root + "/Quorlex.exe");
        relay->clear();
        removeStaleSegment();

        QProcess host;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QUORLEX_MESSAGES", "stderr");
        host.setProcessEnvironment(environment);
        // Asks the host to hand over "secret" and start the updater, as before a real update.
        host.start(root + "/Quorlex.exe", {"update", "secret"});
        QVERIFY(host.waitForStarted(5000));
        // The host ends only when the updater ends it, so this also waits for that handover.
        const bool ended = host.waitForFinished(kProcessWaitMs);
        if (!ended)
            host.kill();
        QVERIFY2(ended, host.readAllStandardError().constData());
        QCOMPARE(host.exitCode(), 0);

        QElapsedTimer clock;
        clock.start();
        // The updater keeps running after the host has ended, so version.xml is polled until the
        // update completes.
        while (readAll(root + "/version.xml") != kNewVersionFile && clock.elapsed() < kProcessWaitMs)
            QThread::msleep(50);
        QCOMPARE(readAll(root + "/version.xml"), kNewVersionFile);
        QCOMPARE(readAll(root + "/plugins/new/x.dll"), QByteArray("new x"));
        QSharedMemory left(QString::fromLatin1(kSegmentKey));
        // attach() must fail: the segment is gone once the host has released it.
        QVERIFY(!left.attach());
    }
};

QTEST_GUILESS_MAIN(UpdateRunTest)
#include "tst_update_run.moc"
