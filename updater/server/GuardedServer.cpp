#include "GuardedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace upgrade_server {

namespace {

using Clock = std::chrono::steady_clock;

// Waits until the socket is ready for `events`, at most until `deadline`.
bool waitFor(int sock, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd entry{sock, events, 0};
        const int ready = ::poll(&entry, 1, int(left));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

std::string addressText(const sockaddr_storage &address, int &port)
{
    char text[INET6_ADDRSTRLEN] = {};
    port = 0;
    if (address.ss_family == AF_INET) {
        const auto *v4 = reinterpret_cast<const sockaddr_in *>(&address);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto *v6 = reinterpret_cast<const sockaddr_in6 *>(&address);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    return text;
}

std::string peerOf(int sock, int &port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(sock, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        port = 0;
        return std::string();
    }
    return addressText(address, port);
}

// Follows the bytes of one request as the library reads them: the request
// is in once its head has ended and as many body bytes as its
// Content-Length have followed. A chunked body is not followed: such a
// request counts as in when the answer starts.
class RequestProgress {
public:
    // Whether the request is complete with these bytes.
    bool add(const char *data, size_t size)
    {
        if (m_bodyLeft < 0) {
            const size_t before = m_head.size();
            m_head.append(data, std::min(size, kHeadLimit - std::min(kHeadLimit, m_head.size())));
            const size_t end = m_head.find("\r\n\r\n");
            if (end == std::string::npos)
                return false;
            m_bodyLeft = contentLength(m_head.substr(0, end + 2));
            // Bytes after the head in this read are body bytes.
            const size_t used = end + 4 - before;
            m_bodyLeft -= std::min<long long>(m_bodyLeft, (long long)(size - std::min(size, used)));
            return m_bodyLeft == 0;
        }
        m_bodyLeft -= std::min<long long>(m_bodyLeft, (long long)size);
        return m_bodyLeft == 0;
    }

private:
    static constexpr size_t kHeadLimit = 16384;

    // The Content-Length of a head, 0 when there is none, and "never" for a
    // chunked body.
    static long long contentLength(std::string head)
    {
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (head.find("\r\ntransfer-encoding:") != std::string::npos)
            return std::numeric_limits<long long>::max();
        const size_t at = head.find("\r\ncontent-length:");
        if (at == std::string::npos)
            return 0;
        return std::max(0LL, std::strtoll(head.c_str() + at + 17, nullptr, 10));
    }

    std::string m_head;
    long long m_bodyLeft = -1; // -1: the head has not ended yet
};

// One request and its answer on a connection: every read must come before
// the request's deadline. Once the whole request is in (or the answer
// starts) the connection no longer counts as pending.
class GuardedStream : public httplib::Stream {
public:
    GuardedStream(int sock, Clock::time_point deadline, std::chrono::milliseconds writeLimit, ConnectionGate &gate,
                  ConnectionGate::Connection *connection)
        : m_sock(sock), m_deadline(deadline), m_writeLimit(writeLimit), m_gate(gate), m_connection(connection)
    {
    }

    bool is_readable() const override { return waitFor(m_sock, POLLIN, m_deadline); }
    bool is_writable() const override { return waitFor(m_sock, POLLOUT, Clock::now() + m_writeLimit); }

    ssize_t read(char *ptr, size_t size) override
    {
        if (!is_readable())
            return -1;
        ssize_t got;
        do {
            got = ::recv(m_sock, ptr, size, 0);
        } while (got < 0 && errno == EINTR);
        if (got > 0 && !m_answering && m_request.add(ptr, size_t(got)))
            answer();
        return got;
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        if (!m_answering)
            answer();
        if (!is_writable())
            return -1;
        ssize_t sent;
        do {
            sent = ::send(m_sock, ptr, size, MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        return sent;
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override { ip = peerOf(m_sock, port); }

    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        port = 0;
        ip.clear();
        if (::getsockname(m_sock, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            ip = addressText(address, port);
    }

    socket_t socket() const override { return m_sock; }

private:
    void answer()
    {
        m_answering = true;
        m_gate.setAnswering(m_connection);
    }

    int m_sock;
    Clock::time_point m_deadline;
    std::chrono::milliseconds m_writeLimit;
    ConnectionGate &m_gate;
    ConnectionGate::Connection *m_connection;
    RequestProgress m_request;
    bool m_answering = false;
};

// A request head and the largest body the server takes.
constexpr size_t kLookAhead = 16384 + 65536;

} // namespace

GuardedServer::GuardedServer(Limits limits) : m_limits(limits), m_gate(limits.gate) {}

// Until the next request's first byte, the server stops, or the idle limit.
bool GuardedServer::waitForRequest(socket_t sock) const
{
    const auto deadline = Clock::now() + m_limits.idleLimit;
    const auto slice = std::chrono::milliseconds(250);
    while (svr_sock_ != INVALID_SOCKET) {
        const auto now = Clock::now();
        if (now >= deadline)
            return false;
        if (waitFor(sock, POLLIN, std::min(deadline, now + slice)))
            return true;
    }
    return false;
}

// Whether a whole request already waits in the socket: a client that sent
// it at once never counts as pending, so a crowd of slow clients from its
// address cannot push it out while it is being read.
bool GuardedServer::requestWaiting(socket_t sock) const
{
    std::vector<char> buffer(kLookAhead);
    const ssize_t got = ::recv(sock, buffer.data(), buffer.size(), MSG_PEEK | MSG_DONTWAIT);
    RequestProgress request;
    return got > 0 && request.add(buffer.data(), size_t(got));
}

bool GuardedServer::process_and_close_socket(socket_t sock)
{
    int port = 0;
    ConnectionGate::Connection *connection = m_gate.enter(sock, peerOf(sock, port));
    bool ok = false;
    for (size_t left = keep_alive_max_count_; left > 0; --left) {
        if (!requestWaiting(sock)) {
            m_gate.setPending(connection);
            if (!waitForRequest(sock))
                break;
        }
        GuardedStream stream(sock, Clock::now() + m_limits.requestLimit, m_limits.writeLimit, m_gate, connection);
        bool closed = false;
        ok = process_request(stream, left == 1, closed, nullptr);
        if (!ok || closed)
            break;
    }
    m_gate.leave(connection);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

} // namespace upgrade_server
