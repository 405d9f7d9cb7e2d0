// Load on the reference upgrade server: many complete exchanges (session
// key, RSA, AES, decrypted JSON reply) from concurrent clients. With slow
// clients, it then times single exchanges (each on a new connection, as an
// updater makes them) without and with that many clients on 127.0.0.1 that
// each send a request head one line every 3 s, and fails when an exchange
// under that siege takes 2 s or more.
// usage: bench_upgrade_load <port> <public key file> <token> <exchanges> <clients> [<slow clients>]
#include "SessionCipher.h"
#include "SlowClients.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace updater;

namespace {

bool oneExchange(httplib::Client &client, const std::string &publicKey, const std::string &token)
{
    const std::string key = SessionCipher::makeSessionKey();
    const QJsonObject inner{{"token", QString::fromStdString(token)}, {"system_type", "x64"}};
    const QJsonObject outer{
        {"key", QString::fromStdString(SessionCipher::encryptKey(publicKey, key))},
        {"value", QString::fromStdString(SessionCipher::encryptText(key, SessionCipher::ivText,
                                                                     QJsonDocument(inner).toJson().toStdString()))}};
    const auto result = client.Post("/api/upgrade", QJsonDocument(outer).toJson().toStdString(), "application/json");
    if (!result || result->status != 200) {
        std::fprintf(stderr, "exchange failed: %s, status %d\n", result ? "answered" : httplib::to_string(result.error()).c_str(),
                     result ? result->status : 0);
        return false;
    }
    const std::string plain = SessionCipher::decryptText(key, SessionCipher::ivText, result->body);
    const QJsonObject reply = QJsonDocument::fromJson(QByteArray(plain.c_str())).object();
    if (reply.value("error_code").toInt() != 0 || !reply.value("files").isArray()) {
        std::fprintf(stderr, "exchange failed: reply \"%s\"\n", plain.c_str());
        return false;
    }
    return true;
}

// Seconds of one exchange on a new connection; negative when it failed.
double timedExchange(int port, const std::string &publicKey, const std::string &token)
{
    const auto start = std::chrono::steady_clock::now();
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(30, 0);
    const bool ok = oneExchange(client, publicKey, token);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ok ? seconds : -1.0;
}

struct Spread {
    double median, min, max;
};

Spread spreadOf(std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    return {seconds[seconds.size() / 2], seconds.front(), seconds.back()};
}

// Exchanges one at a time: before the siege, under it, and after it again
// (the reference is before and after together, so that a drift of the
// machine shows on both sides).
int siege(int port, const std::string &publicKey, const std::string &token, int exchanges, int slowClients)
{
    std::vector<double> alone, besieged;
    auto run = [&](std::vector<double> &into) {
        for (int i = 0; i < exchanges; ++i) {
            const double seconds = timedExchange(port, publicKey, token);
            if (seconds < 0)
                return false;
            into.push_back(seconds);
        }
        return true;
    };
    if (!run(alone))
        return 1;
    {
        SlowClients slow(port, slowClients);
        if (!slow.waitUntilConnected(std::chrono::seconds(30))) {
            std::fprintf(stderr, "slow clients could not connect\n");
            return 1;
        }
        // Every slow client is now in the middle of its request head.
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        if (!run(besieged))
            return 1;
        std::printf("%d slow clients: %d connections cut off by the server, %d open\n", slowClients,
                    slow.cutOffCount(), slow.openCount());
    }
    if (!run(alone))
        return 1;
    const Spread a = spreadOf(alone);
    const Spread b = spreadOf(besieged);
    std::printf("exchange alone:      median %.3f s (min %.3f, max %.3f), %zu runs\n", a.median, a.min, a.max,
                alone.size());
    std::printf("exchange besieged:   median %.3f s (min %.3f, max %.3f), %zu runs\n", b.median, b.min, b.max,
                besieged.size());
    std::printf("ratio besieged/alone: %.2f (median)\n", b.median / a.median);
    if (b.max >= 2.0) {
        std::fprintf(stderr, "an exchange under siege took %.3f s (limit 2 s)\n", b.max);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: %s <port> <public key file> <token> <exchanges> <clients> [<slow clients>]\n",
                     argv[0]);
        return 2;
    }
    const int port = std::atoi(argv[1]);
    QFile keyFile(QString::fromLocal8Bit(argv[2]));
    if (!keyFile.open(QIODevice::ReadOnly))
        return 2;
    const std::string publicKey = keyFile.readAll().trimmed().toStdString();
    const std::string token = argv[3];
    const int exchanges = std::atoi(argv[4]);
    const int clients = std::atoi(argv[5]);
    if (argc == 7)
        return siege(port, publicKey, token, exchanges, std::atoi(argv[6]));

    std::atomic<int> next{0}, failures{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            while (next.fetch_add(1) < exchanges) {
                if (!oneExchange(client, publicKey, token))
                    ++failures;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d exchanges from %d clients in %.2f s (%.0f per second), %d failed\n", exchanges, clients, seconds,
                exchanges / seconds, failures.load());
    return failures.load() == 0 ? 0 : 1;
}
