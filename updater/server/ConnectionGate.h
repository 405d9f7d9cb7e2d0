#pragma once

#include <chrono>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>

namespace upgrade_server {

// Keeps clients that send their requests slowly (or not at all) from
// holding every worker of the server. Each connection is in the gate from
// accept to close; while it waits for a request or is still receiving one it
// is "pending". When one address, or all addresses together, have more
// pending connections than allowed, the one pending longest is cut off (its
// socket shut down, so that its worker returns at once). A connection that
// is answering is never cut off.
class ConnectionGate {
public:
    struct Limits {
        int pendingPerAddress;
        int pendingInAll;
    };

    class Connection;

    explicit ConnectionGate(Limits limits);

    // The connection enters the gate not pending; the gate never closes it.
    Connection *enter(int socket, const std::string &address);
    // Waiting for or reading a request: may cut off older pending ones.
    void setPending(Connection *connection);
    // The request is in; the connection answers it.
    void setAnswering(Connection *connection);
    // Before its socket is closed: the gate forgets it.
    void leave(Connection *connection);

    // Pending connections, for the tests.
    int pendingCount(const std::string &address) const;
    int pendingCount() const;

private:
    using Clock = std::chrono::steady_clock;
    void cutOffOldest(const std::string *address);

    Limits m_limits;
    mutable std::mutex m_mutex;
    std::list<Connection> m_connections;
};

class ConnectionGate::Connection {
public:
    Connection(int socket, const std::string &address) : m_socket(socket), m_address(address) {}

private:
    friend class ConnectionGate;
    int m_socket;
    std::string m_address;
    bool m_pending = false;
    bool m_cutOff = false;
    std::chrono::steady_clock::time_point m_pendingSince;
};

} // namespace upgrade_server
