/*
 * An HTTP relay on a loopback port that sits between the updater under test and a reference
 * upgrade server on upstreamPort. Each named POST path produces one faulty exchange: a redirect, a
 * permanent redirect, a redirect loop, a stall, a slow trickle, an oversized reply or a forged
 * file list. /api/upgrade and every GET pass through to the upstream. Tests shape file downloads
 * with the setters, which take m_mutex just as the handlers on the server thread do, and read
 * every recorded POST body back with postedBodies. The constructor binds and starts listening, the
 * destructor stops and joins, and clear resets all recorded and per-path state between tests.
 */
#include "UpgradeRelay.h"

#include "ServerKeys.h"
#include "SessionCipher.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace updater;
using namespace upgrade_server;

// The record lambda appends each POST body under the mutex. m_port is set by bind_to_any_port
// before the listening thread starts, so the url() calls made inside the handlers read a real
// port.
UpgradeRelay::UpgradeRelay(int upstreamPort, const std::string &privateKeyHex)
    : m_upstreamPort(upstreamPort)
    , m_privateKeyHex(privateKeyHex)
{
    const auto record = [this](const httplib::Request &request) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bodies << QByteArray::fromStdString(request.body);
    };
    // A temporary redirect back to the relay's genuine /api/upgrade; /gone does the same with a
    // permanent 301 and a body.
    m_server.Post("/moved", [this, record](const httplib::Request &request, httplib::Response &response) {
        record(request);
        response.status = 302;
        response.set_header("Location", url("/api/upgrade").toStdString());
    });
    m_server.Post("/gone", [this, record](const httplib::Request &request, httplib::Response &response) {
        record(request);
        response.status = 301;
        response.set_header("Location", url("/api/upgrade").toStdString());
        response.set_content("moved for good", "text/plain");
    });
    // Redirects to itself, so a client that follows redirects never reaches an answer.
    m_server.Post("/loop", [this, record](const httplib::Request &request, httplib::Response &response) {
        record(request);
        response.status = 302;
        response.set_header("Location", url("/loop").toStdString());
    });
    // Waits 5 seconds and then fails with 500, without forwarding anything.
    m_server.Post("/stalled", [record](const httplib::Request &request, httplib::Response &response) {
        record(request);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        response.status = 500;
    });
    // The genuine answer, a byte every 20 ms: no silence long enough for a
    // transfer timeout, but the exchange would take a quarter of a minute.
    m_server.Post("/trickle", [this, record](const httplib::Request &request, httplib::Response &response) {
        record(request);
        forward(request, response);
        // The body goes into a shared_ptr so the provider, which runs after the handler returns,
        // keeps it alive; the existing Content-Type is erased because set_content_provider sets
        // its own and headers are a multimap.
        auto body = std::make_shared<std::string>(response.body);
        response.body.clear();
        response.headers.erase("Content-Type");
        response.set_content_provider(body->size(), "text/plain",
                                      [body](size_t offset, size_t, httplib::DataSink &sink) {
                                          std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                          // Each call writes one byte at the given offset and
                                          // ignores the length asked for, so the library calls
                                          // again for the next offset: a 750-byte reply takes 750
                                          // × 20 ms = 15 s.
                                          return sink.write(body->data() + offset, 1);
                                      });
    });
    // The genuine answer with 17 MiB of blanks after it: it still reads as
    // the genuine reply, but it is too large to take.
    m_server.Post("/huge", [this, record](const httplib::Request &request, httplib::Response &response) {
        record(request);
        // 17u << 20 is 17,825,792 bytes of padding.
        pad(request, response, 17u << 20);
    });
    m_server.Post("/forged", [this, record](const httplib::Request &request, httplib::Response &response) {
        record(request);
        forge(request, response);
    });
    m_server.Post("/api/upgrade", [this, record](const httplib::Request &request, httplib::Response &response) {
        record(request);
        forward(request, response);
    });
    // The pattern matches every path, so every GET goes through forward.
    m_server.Get("(.*)", [this](const httplib::Request &request, httplib::Response &response) {
        forward(request, response);
    });
    // Listens only on the loopback interface, on a port the system picks.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
}

UpgradeRelay::~UpgradeRelay()
{
    // stop makes listen_after_bind return, so the join does not block.
    m_server.stop();
    m_thread.join();
}

QString UpgradeRelay::url(const char *path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(QLatin1String(path));
}

// Each setter replaces the whole set; GET paths are compared after "/files/" has been stripped.
void UpgradeRelay::setFailingPaths(const QSet<QString> &paths)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failing = paths;
}

void UpgradeRelay::setStallingPaths(const QSet<QString> &paths)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stalling = paths;
}

void UpgradeRelay::setTricklingPaths(const QSet<QString> &paths)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_trickling = paths;
}

void UpgradeRelay::setAnswers(const QMap<QString, Answer> &answers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers = answers;
}

// Addresses the reference server directly, bypassing the relay and all its per-path rules.
QString UpgradeRelay::upstreamFileUrl(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1/files/%2").arg(m_upstreamPort).arg(path);
}

void UpgradeRelay::setForgedPaths(const QStringList &paths)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_forged = paths;
}

// Returns a copy taken under the lock, so the caller can read it while the server thread keeps
// recording.
QList<QByteArray> UpgradeRelay::postedBodies()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bodies;
}

void UpgradeRelay::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bodies.clear();
    m_failing.clear();
    m_stalling.clear();
    m_trickling.clear();
    m_answers.clear();
    m_forged.clear();
}

// Per-path rules apply only to GETs, in this order: a failing path answers 404, a canned answer is
// returned without contacting the upstream, and a stalling path waits before forwarding.
void UpgradeRelay::forward(const httplib::Request &request, httplib::Response &response)
{
    bool trickles = false;
    if (request.method == "GET") {
        const QString path = QString::fromStdString(request.path).remove(QRegularExpression("^/files/"));
        bool stalls = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_failing.contains(path)) {
                response.status = 404;
                response.set_content("not here", "text/plain");
                return;
            }
            stalls = m_stalling.contains(path);
            trickles = m_trickling.contains(path);
            const auto answer = m_answers.constFind(path);
            if (answer != m_answers.cend()) {
                response.status = answer->status;
                if (!answer->location.empty())
                    response.set_header("Location", answer->location);
                if (!answer->body.empty())
                    response.set_content(answer->body, "text/html");
                return;
            }
        }
        // The sleep happens after the lock is released, so other requests keep being served during
        // the stall.
        if (stalls)
            std::this_thread::sleep_for(std::chrono::seconds(5));
    }
    // A new client is made for each request and talks to the upstream on loopback.
    httplib::Client upstream("127.0.0.1", m_upstreamPort);
    // The reference server names its files under its own address; the relay
    // keeps downloads coming through itself.
    httplib::Headers headers = {{"Host", QStringLiteral("127.0.0.1:%1").arg(m_port).toStdString()}};
    // Every exchange goes to the reference server's one address, whatever
    // address of the relay it came to.
    const auto result = request.method == "GET" ? upstream.Get(request.path, headers)
                                                : upstream.Post("/api/upgrade", headers, request.body, "application/json");
    // No result means the upstream could not be reached; the relay answers 502 Bad Gateway.
    if (!result) {
        response.status = 502;
        return;
    }
    // Under a forged list every file the reference server lacks is served,
    // so that a path leaving the installation would really be written.
    bool forging = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        forging = !m_forged.isEmpty();
    }
    // Only GETs that the upstream answers with 404 are replaced, and only while a forged list is
    // set.
    if (request.method == "GET" && result->status == 404 && forging) {
        response.set_content("forged content", "application/octet-stream");
        return;
    }
    response.status = result->status;
    // A trickling download sends one byte per second, so even a small file takes minutes.
    if (trickles) {
        auto body = std::make_shared<std::string>(result->body);
        response.set_content_provider(body->size(), "application/octet-stream",
                                      [body](size_t offset, size_t, httplib::DataSink &sink) {
                                          std::this_thread::sleep_for(std::chrono::seconds(1));
                                          return sink.write(body->data() + offset, 1);
                                      });
        return;
    }
    // Otherwise the upstream's status and body pass through, always labelled as octet-stream.
    response.set_content(result->body, "application/octet-stream");
}

void UpgradeRelay::pad(const httplib::Request &request, httplib::Response &response, size_t padding)
{
    // The padding is appended after forwarding, so the genuine reply comes first and the blanks
    // follow it.
    forward(request, response);
    // The client skips what is not a hex digit: the reply stays sound.
    response.body.append(padding, ' ');
}

void UpgradeRelay::forge(const httplib::Request &request, httplib::Response &response)
{
    // The session key arrives encrypted in the JSON field "key"; if it cannot be decrypted with
    // the relay's private key, the answer is 400.
    const QJsonObject outer = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    std::string sessionKey;
    if (!ServerKeys::decryptKey(m_privateKeyHex, outer.value("key").toString().toStdString(), sessionKey)) {
        response.status = 400;
        return;
    }
    QJsonArray files;
    // The lock is held to the end of the function, so the list cannot change while the reply is
    // built.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const QString &path : qAsConst(m_forged)) {
        // file_name is the last segment of the path: "a/b/c.dll" gives "c.dll".
        files.append(QJsonObject{{"file_name", path.section('/', -1)},
                                 {"file_path", path},
                                 {"file_version", "9.9.9"},
                                 {"modified_time", "2030-01-01T00:00:00"}});
    }
    // download_url points at the relay's /files, so the downloads come back through forward, which
    // serves forged content for files the upstream lacks.
    const QJsonObject reply{{"error_code", 0}, {"download_url", url("/files")}, {"files", files}};
    response.set_content(SessionCipher::encryptText(sessionKey, SessionCipher::ivText,
                                                    QJsonDocument(reply).toJson().toStdString()),
                         "text/plain");
}
