// version.xml, the outdated rule and the file moves of an update run.
#include "DownloadNetworkManager.h"
#include "InstallFiles.h"
#include "VersionFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace updater;

// Data rows carry whole stamps; declared before any row uses the type.
Q_DECLARE_METATYPE(FileStamp)

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    // Missing parent folders are made first, so nested install paths can be written into an empty
    // temporary folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

FileStamp stamp(const QString &version, const QDateTime &modified)
{
    // The text is parsed into numbers before the time is set, so a row's stamp carries the same
    // numbers the updater would derive, 0.0.0 for unreadable text.
    FileStamp result;
    result.versionText = version;
    parseVersion(result);
    result.modified = modified;
    return result;
}

} // namespace

// Tests version parsing, the outdated rule, version.xml reading and writing, install path checks,
// temporary file names, file replacement and failing downloads.
class UpdateFilesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsesVersions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("three numbers") << "1.2.3" << QList<int>{1, 2, 3};
        // Empty parts are dropped before counting, so "1..2.3" still reads as 1, 2, 3.
        QTest::newRow("empty part dropped") << "1..2.3" << QList<int>{1, 2, 3};
        // Anything but exactly three parts of plain decimal digits that fit 32 bits reads as 0, 0,
        // 0, including two or four parts, a letter, a sign and 99999999999.
        QTest::newRow("two parts") << "1.2" << QList<int>{0, 0, 0};
        QTest::newRow("letter") << "1.a.3" << QList<int>{0, 0, 0};
        QTest::newRow("sign") << "1.-2.3" << QList<int>{0, 0, 0};
        QTest::newRow("four parts") << "1.2.3.4" << QList<int>{0, 0, 0};
        QTest::newRow("beyond 32 bits") << "1.2.99999999999" << QList<int>{0, 0, 0};
        QTest::newRow("empty") << "" << QList<int>{0, 0, 0};
    }
    void parsesVersions()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, numbers);
        FileVersion file;
        file.versionText = text;
        parseVersion(file);
        // The extra parentheses keep the commas of the list from splitting the macro arguments.
        QCOMPARE((QList<int>{file.major, file.minor, file.patch}), numbers);
    }

    void decidesOutdated_data()
    {
        // A fixed time keeps the rows repeatable; the server stamps are moved from it by whole
        // seconds.
        const QDateTime t0(QDate(2024, 5, 1), QTime(12, 0, 0));
        QTest::addColumn<FileStamp>("local");
        QTest::addColumn<FileStamp>("server");
        QTest::addColumn<bool>("outdated");
        // With equal versions the file is outdated only when the server time is strictly later;
        // equal or older times keep it.
        QTest::newRow("same version, server newer") << stamp("1.2.3", t0) << stamp("1.2.3", t0.addSecs(1)) << true;
        QTest::newRow("same version, same time") << stamp("1.2.3", t0) << stamp("1.2.3", t0) << false;
        QTest::newRow("same version, server older") << stamp("1.2.3", t0) << stamp("1.2.3", t0.addSecs(-60)) << false;
        // A lower server version is outdated even though the server file is a minute older, so a
        // version mismatch outranks the time.
        QTest::newRow("server version lower") << stamp("1.2.3", t0) << stamp("1.2.2", t0.addSecs(-60)) << true;
        // "x" parses to 0.0.0, which differs from 1.0.0, so the file is fetched.
        QTest::newRow("unreadable local") << stamp("x", t0) << stamp("1.0.0", t0.addSecs(-60)) << true;
        // An invalid local time means the file is not on disk, and that alone makes it outdated.
        QTest::newRow("missing local file") << stamp("1.2.3", QDateTime()) << stamp("1.2.3", t0) << true;
    }
    void decidesOutdated()
    {
        QFETCH(FileStamp, local);
        QFETCH(FileStamp, server);
        QFETCH(bool, outdated);
        QCOMPARE(isOutdated(local, server), outdated);
    }

    void rendersVersionFile()
    {
        FileVersions files;
        FileVersion a;
        a.path = "bin/a.dll";
        a.versionText = "1.2.3";
        FileVersion b;
        b.path = "bin/b.dll";
        b.versionText = "1.0.0";
        // b is inserted before a, but the output lists bin/a.dll first, so entries are written in
        // path order, not insertion order.
        files.insert(b.path, b);
        files.insert(a.path, a);
        QTemporaryDir dir;
        const QString path = dir.filePath("version.xml");
        writeVersionFile(files, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The exact bytes are compared, blank lines included, with COUNT holding the number of
        // entries, here 2.
        QCOMPARE(file.readAll(), QByteArray("<?xml version = \"1.0\"?>\n\n<Quorlex>\n<COUNT>2</COUNT>\n\n<FILES>\n"
                                            "<FILE version=\"1.2.3\">bin/a.dll</FILE>\n\n"
                                            "<FILE version=\"1.0.0\">bin/b.dll</FILE>\n</FILES>\n</Quorlex>\n\n"));
        // What was written reads back the same.
        const FileVersions back = readVersionFile(path);
        // Reading back gives the same paths and parses the versions again, so bin/a.dll reads as
        // major 1, patch 3.
        QCOMPARE(back.keys(), files.keys());
        QCOMPARE(back.value("bin/a.dll").major, 1);
        QCOMPARE(back.value("bin/a.dll").patch, 3);
    }

    // The record is replaced only when the new one is written whole; a full
    // disk (here a limit on the size of any file the process writes) or a
    // missing folder keep the old one and report the failure.
    void keepsOldVersionFileWhenWritingFails_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<qint64>("sizeLimit"); // bytes; 0: none
        QTest::addColumn<bool>("written");
        QTest::newRow("written") << "" << qint64(0) << true;
        // The header and count lines alone pass 40 bytes, so the write runs into the limit before
        // the record is complete.
        QTest::newRow("disk full") << "" << qint64(40) << false;
        // In this row no old record is written, because its folder does not exist.
        QTest::newRow("no folder") << "missing/" << qint64(0) << false;
    }
    void keepsOldVersionFileWhenWritingFails()
    {
        QFETCH(QString, folder);
        QFETCH(qint64, sizeLimit);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.path() + "/" + folder + "version.xml";
        const QByteArray old = "<Quorlex><FILES><FILE version=\"1.0.0\">bin/a.dll</FILE></FILES></Quorlex>\n";
        if (folder.isEmpty())
            writeFile(path, old);
        FileVersion a;
        a.path = "bin/a.dll";
        a.versionText = "1.2.3";

        rlimit before{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
        // SIGXFSZ is ignored so that going past the size limit makes the write fail with an error
        // instead of ending the test process.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        if (sizeLimit > 0) {
            rlimit limited = before;
            limited.rlim_cur = rlim_t(sizeLimit);
            QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
        }
        const bool result = writeVersionFile({{a.path, a}}, path);
        // The limit and signal handler are restored before any check, since a failing QCOMPARE
        // returns at once and would leave them in force for later tests.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldSignal);

        QCOMPARE(result, written);
        QFile file(path);
        if (written) {
            QCOMPARE(readVersionFile(path).value("bin/a.dll").versionText, QStringLiteral("1.2.3"));
        } else if (folder.isEmpty()) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), old);
        } else {
            QVERIFY(!file.exists());
        }
        // No half-written copy is left beside it.
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, folder.isEmpty() ? QStringList{"version.xml"} : QStringList());
    }

    void readsDamagedVersionFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("keys");
        // Empty, non-XML and truncated content all give no entries rather than part of the file.
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("not xml") << QByteArray("FILE bin/a.dll") << QStringList();
        QTest::newRow("cut short") << QByteArray("<Quorlex><FILES><FILE version=\"1.0.0\">a") << QStringList();
        // A FILE element without a version attribute is still listed under its path.
        QTest::newRow("no version attribute") << QByteArray("<Q><FILE>a</FILE></Q>") << QStringList{"a"};
        // FILE elements are found at any depth, and a later one for the same path replaces an
        // earlier one.
        QTest::newRow("nested anywhere, later wins")
            << QByteArray("<Q><X><FILE version=\"1.0.0\">a</FILE></X><FILE version=\"2.0.0\">a</FILE></Q>")
            << QStringList{"a"};
    }
    void readsDamagedVersionFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, keys);
        QTemporaryDir dir;
        writeFile(dir.filePath("version.xml"), content);
        const FileVersions files = readVersionFile(dir.filePath("version.xml"));
        QCOMPARE(files.keys(), keys);
        // Only the nested row checks the version, showing that 2.0.0, the later entry, won.
        if (QByteArray(QTest::currentDataTag()).startsWith("nested"))
            QCOMPARE(files.value("a").major, 2);
    }

    void readsLocalStamps()
    {
        QTemporaryDir dir;
        const QString base = dir.path() + "/";
        // gone.dll is listed in version.xml but never written to disk.
        writeFile(base + "version.xml", "<Q><FILE version=\"1.0.0\">bin/a.dll</FILE><FILE version=\"1.0.0\">gone.dll</FILE></Q>");
        writeFile(base + "bin/a.dll", "a");
        const FileStamps stamps = readLocalFiles(base + "version.xml", base);
        // Every path in version.xml is returned, whether or not its file exists.
        QCOMPARE(stamps.size(), 2);
        QVERIFY(stamps.value("bin/a.dll").modified.isValid());
        // The missing file gets an invalid time, which the outdated rule treats as needing a
        // download.
        QVERIFY(!stamps.value("gone.dll").modified.isValid());
        // A missing version.xml gives no stamps at all.
        QVERIFY(readLocalFiles(base + "missing.xml", base).isEmpty());
    }

    void judgesServerPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inside");
        QTest::newRow("plain") << "Quorlex.exe" << true;
        QTest::newRow("sub-folder") << "plugins/new/x.dll" << true;
        // Dots inside a part are allowed; only parts that are exactly "." or ".." are refused.
        QTest::newRow("dots in a name") << "a..b/x.1.2.dll" << true;
        QTest::newRow("climbing") << "../outside.txt" << false;
        // Climbing is refused even after a real folder part, so the check does not resolve the
        // path first.
        QTest::newRow("climbing inside") << "bin/../../outside.txt" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("drive letter") << "C:/Windows/x.dll" << false;
        // A drive letter is refused with or without a following slash, and a backslash is never
        // accepted as a separator.
        QTest::newRow("drive relative") << "C:x.dll" << false;
        QTest::newRow("backslash") << "..\\outside.txt" << false;
        QTest::newRow("empty") << "" << false;
        // Empty parts, including one left by a trailing slash, and an empty path are all refused.
        QTest::newRow("empty part") << "bin//a.dll" << false;
        QTest::newRow("trailing slash") << "bin/" << false;
        QTest::newRow("dot") << "./a.dll" << false;
    }
    void judgesServerPaths()
    {
        QFETCH(QString, path);
        QFETCH(bool, inside);
        QCOMPARE(InstallFiles::isInstallPath(path), inside);
    }

    void makesTempNames()
    {
        QTemporaryDir dir;
        // The install path ends in '/', since the temporary folder path is built by joining it
        // with "tmps".
        const QString install = dir.path() + "/";
        const QString first = InstallFiles::makeTempFileName(install);
        // The tmps folder is created on demand by the first call.
        QVERIFY(QFileInfo(install + "tmps").isDir());
        QVERIFY(first.endsWith(".tmp"));
        QCOMPARE(QFileInfo(first).absolutePath(), QFileInfo(install + "tmps").absoluteFilePath());
        writeFile(first, "x");
        const QString second = InstallFiles::makeTempFileName(install);
        // After the first name is taken by a real file, the next call gives a different name that
        // does not exist yet.
        QVERIFY(second != first);
        QVERIFY(!QFileInfo::exists(second));
    }

    void givesUpWithoutTempFolder()
    {
        QTemporaryDir dir;
        const QString install = dir.path() + "/";
        // A plain file named tmps stands where the folder must be made, so no temporary name can
        // be given and the result is empty.
        writeFile(install + "tmps", "a file where the folder should be");
        // The working folder is restored afterwards, so later tests resolve relative paths as
        // before.
        const QString saved = QDir::currentPath();
        QCOMPARE(InstallFiles::makeTempFileName(install), QString());
        QDir::setCurrent(saved);
    }

    void replacesFilesCreatingFolders()
    {
        QTemporaryDir dir;
        const QString install = dir.path() + "/";
        writeFile(install + "tmps/1.tmp", "new");
        // The missing folders plugins/new are created on the way to the target.
        QVERIFY(InstallFiles::replaceFile(install + "tmps/1.tmp", install + "plugins/new/x.dll"));
        QFile moved(install + "plugins/new/x.dll");
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), QByteArray("new"));

        writeFile(install + "tmps/2.tmp", "newer");
        QVERIFY(InstallFiles::replaceFile(install + "tmps/2.tmp", install + "plugins/new/x.dll"));
        // The file is reopened so the second read sees the replaced content, not the old handle's
        // position.
        moved.close();
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), QByteArray("newer"));
        // A missing source fails whether the target is new or already installed.
        QVERIFY(!InstallFiles::replaceFile(install + "tmps/missing.tmp", install + "y.dll"));
        // A download that left no temporary file keeps the installed copy.
        QVERIFY(!InstallFiles::replaceFile(install + "tmps/missing.tmp", install + "plugins/new/x.dll"));
        QFile kept(install + "plugins/new/x.dll");
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("newer"));

        writeFile(install + "Quorlex.exe", "old host");
        QVERIFY(QFile::setPermissions(install + "Quorlex.exe", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        writeFile(install + "tmps/3.tmp", "new host");
        QVERIFY(InstallFiles::replaceFile(install + "tmps/3.tmp", install + "Quorlex.exe"));
        // An installed program that was executable stays executable after it is replaced.
        QVERIFY(QFileInfo(install + "Quorlex.exe").isExecutable());
    }

    void givesNewProgramsExecuteRights_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("executable");
        // A new file gets execute rights when its content starts as a script or an ELF image;
        // plain data and an empty file do not.
        QTest::newRow("script") << QByteArray("#!/bin/sh\necho\n") << true;
        QTest::newRow("ELF image") << QByteArray("\x7f" "ELF\x02\x01", 6) << true;
        QTest::newRow("plain data") << QByteArray("<xml/>") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void givesNewProgramsExecuteRights()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, executable);
        QTemporaryDir dir;
        const QString install = dir.path() + "/";
        writeFile(install + "tmps/1.tmp", content);
        QVERIFY(InstallFiles::replaceFile(install + "tmps/1.tmp", install + "bin/tool"));
        QCOMPARE(QFileInfo(install + "bin/tool").isExecutable(), executable);

        // An installed file keeps the rights it had, whatever it holds.
        writeFile(install + "tmps/2.tmp", content);
        // Execute rights are removed first to show that a replaced file keeps its current rights
        // rather than being judged by content.
        QVERIFY(QFile::setPermissions(install + "bin/tool", QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(InstallFiles::replaceFile(install + "tmps/2.tmp", install + "bin/tool"));
        QVERIFY(!QFileInfo(install + "bin/tool").isExecutable());
    }

    // A copy that cannot be written whole must fail its download, or a
    // truncated file would be installed as the new version.
    void failsDownloadsItCannotWrite_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("succeeds");
        // "<work>" is replaced with the temporary folder in the test, since the path is known only
        // at run time.
        QTest::newRow("written") << "<work>/tmps/1.tmp" << true;
        // Every write to /dev/full fails for lack of space, while the missing folder makes opening
        // the target fail.
        QTest::newRow("disk full") << "/dev/full" << false;
        QTest::newRow("no folder") << "<work>/missing/1.tmp" << false;
    }
    void failsDownloadsItCannotWrite()
    {
        QFETCH(QString, target);
        QFETCH(bool, succeeds);
        QTemporaryDir dir;
        target.replace("<work>", dir.path());
        writeFile(dir.path() + "/release/a.dll", QByteArray(200000, 'a'));
        QDir().mkpath(dir.path() + "/tmps");
        // The download reads a local file URL, so no server is needed.
        DownloadNetworkManager manager(nullptr);
        QSignalSpy finished(&manager, qOverload<>(&DownloadNetworkManager::replyFinished));
        manager.download(QUrl::fromLocalFile(dir.path() + "/release/a.dll").toString(), target);
        // Checking the count first covers a finish signal sent before waiting starts; otherwise it
        // waits up to ten seconds.
        QVERIFY(finished.count() == 1 || finished.wait(10000));
        // An errorCode of zero means the download succeeded, and then the copy must have all
        // 200000 bytes.
        QCOMPARE(manager.errorCode == 0, succeeds);
        if (succeeds)
            QCOMPARE(QFileInfo(target).size(), qint64(200000));
    }

    void cleansOnlyTempFiles()
    {
        QTemporaryDir dir;
        const QString install = dir.path() + "/";
        writeFile(install + "tmps/a.tmp", "");
        writeFile(install + "tmps/b_1.tmp", "");
        writeFile(install + "tmps/keep.dll", "");
        InstallFiles::cleanTempFiles(install);
        // Files ending in .tmp are removed whatever their prefix, such as b_1.tmp, while other
        // files in tmps are kept.
        QCOMPARE(QDir(install + "tmps").entryList(QDir::Files), QStringList{"keep.dll"});
    }
};

// Runs the tests with a core application and no GUI; the moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(UpdateFilesTest)
#include "tst_update_files.moc"
