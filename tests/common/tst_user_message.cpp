// Messages reach a test's sink instead of a screen, and standard error when
// there is no widget application.
#include "UserMessage.h"

#include <QProcess>
#include <QtTest>

using namespace common;

class TestUserMessage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void titles_data();
    void titles();
    void withoutScreenGoesToStandardError();
};

void TestUserMessage::titles_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("title");
    QTest::newRow("error") << 0 << QStringLiteral("Error");
    QTest::newRow("warning") << 1 << QStringLiteral("Warning");
    QTest::newRow("file error") << 2 << QStringLiteral("File Error");
}

void TestUserMessage::titles()
{
    QFETCH(int, which);
    QFETCH(QString, title);
    QStringList seen;
    UserMessage::setSink([&seen](UserMessage::Icon, const QString &t, const QString &text) { seen << t << text; });
    const QString text = QStringLiteral("Failed to open file!");
    if (which == 0)
        UserMessage::error(text);
    else if (which == 1)
        UserMessage::warning(text);
    else
        UserMessage::fileError(text);
    UserMessage::setSink({});
    QCOMPARE(seen, QStringList({title, text}));
}

void TestUserMessage::withoutScreenGoesToStandardError()
{
    // This test binary has no widget application, so a message must not
    // block: run ourselves in a child that only prints one message.
    if (qEnvironmentVariableIsSet("USER_MESSAGE_CHILD")) {
        UserMessage::error(QStringLiteral("The input is invalid."));
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("USER_MESSAGE_CHILD"), QStringLiteral("1"));
    env.remove(QStringLiteral("QUORLEX_MESSAGES"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("withoutScreenGoesToStandardError")});
    QVERIFY(child.waitForFinished(20000));
    QVERIFY(child.readAllStandardError().contains("Error: The input is invalid.\n"));
}

QTEST_GUILESS_MAIN(TestUserMessage)
#include "tst_user_message.moc"
