/*
 * Holds a fixed number of loopback connections open against a local server from a single
 * background thread. Each connection sends a request line, then one header line per interval, so
 * its request never ends. The thread starts in the constructor and stops in the destructor. The
 * atomic counters let the owner read, while the thread runs, how many connections are open and how
 * many the server dropped.
 */
#include "SlowClients.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

const char kRequestLine[] = "POST /api/upgrade HTTP/1.1\r\nHost: 127.0.0.1\r\n";
const char kHeaderLine[] = "X-Slow: 1\r\n";
constexpr auto kLineGap = std::chrono::seconds(3);

struct Slow {
    int sock = -1;
    std::chrono::steady_clock::time_point nextLine;
};

bool sendAll(int sock, const char *text)
{
    const size_t length = std::strlen(text);
    // MSG_NOSIGNAL makes a send to a socket the server closed return an error instead of raising
    // SIGPIPE. A partial send also counts as failure.
    return ::send(sock, text, length, MSG_NOSIGNAL) == ssize_t(length);
}

} // namespace

// m_thread is declared after the flags and counters, so they are initialised before run starts
// using them.
SlowClients::SlowClients(int port, int count) : m_port(port), m_count(count), m_thread([this] { run(); }) {}

SlowClients::~SlowClients()
{
    // run checks m_stop on each pass, which comes at least every 50 ms poll plus any blocking
    // connect, so the join does not wait long.
    m_stop = true;
    m_thread.join();
}

bool SlowClients::waitUntilConnected(std::chrono::seconds limit) const
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Checks every 20 ms; it returns true as soon as count connections are open and false once the
    // limit has passed.
    while (m_open < m_count) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

int SlowClients::connectOne() const
{
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(m_port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(sock, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || !sendAll(sock, kRequestLine)) {
        ::close(sock);
        return -1;
    }
    return sock;
}

void SlowClients::run()
{
    // Every slot starts at -1, so the first pass connects them all.
    std::vector<Slow> clients(static_cast<size_t>(m_count));
    while (!m_stop) {
        const auto now = std::chrono::steady_clock::now();
        std::vector<pollfd> watched;
        for (Slow &client : clients) {
            // A failed connect leaves the slot at -1, and it is tried again on the next pass.
            if (client.sock < 0) {
                client.sock = connectOne();
                client.nextLine = now + kLineGap;
                if (client.sock >= 0)
                    ++m_open;
            } else if (now >= client.nextLine) {
                // The send result is ignored; a connection the server dropped shows up in poll
                // below.
                sendAll(client.sock, kHeaderLine);
                client.nextLine = now + kLineGap;
            }
            if (client.sock >= 0)
                watched.push_back({client.sock, POLLIN, 0});
        }
        ::poll(watched.data(), watched.size(), 50);
        // A readable socket here was answered or closed by the server: the
        // request was cut off.
        for (const pollfd &entry : watched) {
            // Any event, whether data, hangup or error, counts as a cut-off. The socket is closed,
            // and the slot reconnects on the next pass.
            if (entry.revents == 0)
                continue;
            for (Slow &client : clients) {
                if (client.sock == entry.fd) {
                    ::close(client.sock);
                    client.sock = -1;
                    --m_open;
                    ++m_cutOff;
                }
            }
        }
    }
    // On stop, the connections still open are closed.
    for (Slow &client : clients) {
        if (client.sock >= 0)
            ::close(client.sock);
    }
}
