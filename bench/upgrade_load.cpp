// Load on the reference upgrade server: many complete exchanges (session
// key, RSA, AES, decrypted JSON reply) from concurrent clients.
// usage: bench_upgrade_load <port> <public key file> <token> <exchanges> <clients>
#include "SessionCipher.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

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

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <port> <public key file> <token> <exchanges> <clients>\n", argv[0]);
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
