// Ending the host by the name of its executable.
#include "ProcessControl.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/prctl.h>

using namespace updater;

class UpdateProcessTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void endsMatchingProcesses()
    {
        QTemporaryDir dir;
        // A name of our own, so that nothing else on the machine matches.
        const QString name = QStringLiteral("QxHost-%1").arg(QCoreApplication::applicationPid());
        QVERIFY(QFile::copy(QStringLiteral(STANDIN_HOST), dir.filePath(name)));
        QVERIFY(QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::ExeOwner));
        QProcess first, second;
        first.start(dir.filePath(name), QStringList());
        second.start(dir.filePath(name), QStringList());
        QVERIFY(first.waitForStarted(5000));
        QVERIFY(second.waitForStarted(5000));

        // A part of the name matches too.
        QVERIFY(endHostProcess(name.left(9)));
        QVERIFY(first.waitForFinished(5000));
        QVERIFY(second.waitForFinished(5000));
        // Ended by a signal, not by running out its own time.
        QCOMPARE(first.exitStatus(), QProcess::CrashExit);
        QCOMPARE(second.exitStatus(), QProcess::CrashExit);
    }

    void reportsSuccessWhenNothingMatches()
    {
        QVERIFY(endHostProcess(QStringLiteral("no-such-program-%1").arg(QCoreApplication::applicationPid())));
    }

    void neverEndsItself()
    {
        // A command name that only this process carries: a concurrent run of
        // the same test must not be hit.
        char saved[16] = {};
        prctl(PR_GET_NAME, saved);
        const QByteArray own = QStringLiteral("QxSelf-%1").arg(QCoreApplication::applicationPid()).toLatin1();
        prctl(PR_SET_NAME, own.constData());
        const bool result = endHostProcess(QString::fromLatin1(own));
        prctl(PR_SET_NAME, saved);
        QVERIFY(result);
    }

    void isCaseSensitive()
    {
        QTemporaryDir dir;
        const QString name = QStringLiteral("QxCase-%1").arg(QCoreApplication::applicationPid());
        QVERIFY(QFile::copy(QStringLiteral(STANDIN_HOST), dir.filePath(name)));
        QVERIFY(QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::ExeOwner));
        QProcess host;
        host.start(dir.filePath(name), QStringList());
        QVERIFY(host.waitForStarted(5000));
        QVERIFY(endHostProcess(name.toLower()));
        QVERIFY(!host.waitForFinished(300));
        host.kill();
        QVERIFY(host.waitForFinished(5000));
    }
};

QTEST_GUILESS_MAIN(UpdateProcessTest)
#include "tst_update_process.moc"
