// The upgrade server against clients that never finish a request: which
// connection the gate cuts off, and a server whose workers are all besieged
// still answering a genuine request.
#include "ConnectionGate.h"
#include "GuardedServer.h"

#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace upgrade_server;

namespace {

// Whether the other end of a cut-off socket sees the end of the stream.
bool cutOff(int peer)
{
    pollfd entry{peer, POLLIN, 0};
    if (::poll(&entry, 1, 0) <= 0)
        return false;
    char byte;
    return ::recv(peer, &byte, 1, MSG_DONTWAIT) == 0;
}

int connectTo(int port)
{
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(sock, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(sock);
        return -1;
    }
    return sock;
}

void sendText(int sock, const char *text)
{
    QCOMPARE(::send(sock, text, strlen(text), MSG_NOSIGNAL), ssize_t(strlen(text)));
}

// Everything the server sends until it closes the connection (or 20 s).
QByteArray readToEnd(int sock)
{
    QByteArray all;
    for (;;) {
        pollfd entry{sock, POLLIN, 0};
        if (::poll(&entry, 1, 20000) <= 0)
            return all + "<no end>";
        char buffer[4096];
        const ssize_t got = ::recv(sock, buffer, sizeof buffer, 0);
        if (got <= 0)
            return all;
        all.append(buffer, int(got));
    }
}

} // namespace

class UpgradeGateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each connection enters with its address and turns pending in order;
    // "+" after an address makes it answer at once.
    void cutsOffTheLongestPending_data()
    {
        QTest::addColumn<int>("perAddress");
        QTest::addColumn<int>("inAll");
        QTest::addColumn<QStringList>("connections");
        QTest::addColumn<QList<int>>("cut");
        QTest::newRow("within the limits") << 2 << 4 << QStringList{"a", "a", "b"} << QList<int>{};
        QTest::newRow("one address over") << 2 << 10 << QStringList{"a", "a", "a", "a"} << QList<int>{0, 1};
        QTest::newRow("other addresses untouched") << 2 << 10 << QStringList{"b", "a", "a", "a"} << QList<int>{1};
        QTest::newRow("all together over") << 10 << 2 << QStringList{"a", "b", "c"} << QList<int>{0};
        QTest::newRow("answering ones stay") << 1 << 10 << QStringList{"a+", "a", "a"} << QList<int>{1};
    }
    void cutsOffTheLongestPending()
    {
        QFETCH(int, perAddress);
        QFETCH(int, inAll);
        QFETCH(QStringList, connections);
        QFETCH(QList<int>, cut);
        ConnectionGate gate({perAddress, inAll});
        QVector<int> peers;
        QVector<int> socks;
        for (const QString &entry : qAsConst(connections)) {
            int pair[2];
            QVERIFY(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0);
            socks << pair[0];
            peers << pair[1];
            ConnectionGate::Connection *connection = gate.enter(pair[0], entry.left(1).toStdString());
            gate.setPending(connection);
            if (entry.endsWith('+'))
                gate.setAnswering(connection);
            std::this_thread::sleep_for(std::chrono::milliseconds(2)); // distinct ages
        }
        QList<int> seen;
        for (int i = 0; i < peers.size(); ++i) {
            if (cutOff(peers.at(i)))
                seen << i;
        }
        QCOMPARE(seen, cut);
        for (int i = 0; i < socks.size(); ++i) {
            ::close(socks.at(i));
            ::close(peers.at(i));
        }
    }

    // Two workers, and more slow clients than workers that each send a
    // header line every 200 ms: every slow request is cut off (by the gate or
    // at its limit), and a request sent whole is answered all the same.
    void answersBesideSlowClients()
    {
        using std::chrono::milliseconds;
        GuardedServer server({milliseconds(1000), milliseconds(1000), milliseconds(5000), {1, 1}});
        server.new_task_queue = [] { return new httplib::ThreadPool(2); };
        server.Get("/hello", [](const httplib::Request &, httplib::Response &response) {
            response.set_content("hello", "text/plain");
        });
        const int port = server.bind_to_any_port("127.0.0.1");
        QVERIFY(port > 0);
        std::thread listening([&server] { server.listen_after_bind(); });

        QVector<int> slow;
        for (int i = 0; i < 4; ++i) {
            const int sock = connectTo(port);
            QVERIFY(sock >= 0);
            sendText(sock, "POST /api/upgrade HTTP/1.1\r\nHost: 127.0.0.1\r\n");
            slow << sock;
        }
        std::atomic<bool> done{false};
        std::thread trickling([&slow, &done] {
            for (int round = 0; round < 100 && !done; ++round) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                for (int sock : qAsConst(slow))
                    ::send(sock, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);
            }
        });
        const int genuine = connectTo(port);
        QVERIFY(genuine >= 0);
        sendText(genuine, "GET /hello HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        const QByteArray answer = readToEnd(genuine);
        QList<bool> slowEnded;
        for (int sock : qAsConst(slow))
            slowEnded << !readToEnd(sock).endsWith("<no end>");
        done = true;
        trickling.join();
        for (int sock : qAsConst(slow))
            ::close(sock);
        QVERIFY2(answer.startsWith("HTTP/1.1 200") && answer.endsWith("hello"), answer.constData());
        QCOMPARE(slowEnded, QList<bool>({true, true, true, true}));
        ::close(genuine);
        server.stop();
        listening.join();
    }
};

QTEST_GUILESS_MAIN(UpgradeGateTest)
#include "tst_upgrade_gate.moc"
