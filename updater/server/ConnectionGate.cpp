/*
 * Tracks every open connection in a mutex-guarded list and cuts off the longest-pending one when
 * an address, or the whole server, exceeds its limit. A worker calls enter on accept, setPending
 * while it waits for or reads a request, setAnswering once the request is in, and leave before
 * closing the socket. std::list keeps each element's address stable, so the pointer returned by
 * enter stays valid until leave.
 */
#include "ConnectionGate.h"

#include <sys/socket.h>

namespace upgrade_server {

ConnectionGate::ConnectionGate(Limits limits) : m_limits(limits) {}

ConnectionGate::Connection *ConnectionGate::enter(int socket, const std::string &address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connections.emplace_back(socket, address);
    return &m_connections.back();
}

void ConnectionGate::setPending(Connection *connection)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A repeated call keeps the original start time, and a connection already cut off is never
    // marked pending again.
    if (connection->m_pending || connection->m_cutOff)
        return;
    connection->m_pending = true;
    connection->m_pendingSince = Clock::now();
    int ofAddress = 0;
    int inAll = 0;
    // The connection just marked counts too: with pendingPerAddress 2, a third pending connection
    // from one address gives ofAddress 3 and cuts off that address's longest-pending connection.
    for (const Connection &other : m_connections) {
        if (!other.m_pending)
            continue;
        ++inAll;
        if (other.m_address == connection->m_address)
            ++ofAddress;
    }
    // At most one connection is cut per call, and when the address limit is exceeded the total
    // limit is not checked in the same call.
    if (ofAddress > m_limits.pendingPerAddress)
        cutOffOldest(&connection->m_address);
    else if (inAll > m_limits.pendingInAll)
        cutOffOldest(nullptr);
}

void ConnectionGate::setAnswering(Connection *connection)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    connection->m_pending = false;
}

void ConnectionGate::leave(Connection *connection)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (&*it == connection) {
            m_connections.erase(it);
            return;
        }
    }
}

int ConnectionGate::pendingCount(const std::string &address) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int count = 0;
    // The bool adds as 0 or 1.
    for (const Connection &connection : m_connections)
        count += connection.m_pending && connection.m_address == address;
    return count;
}

int ConnectionGate::pendingCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int count = 0;
    for (const Connection &connection : m_connections)
        count += connection.m_pending;
    return count;
}

// Called with the lock held, so the socket is still open: its owner closes
// it only after leave().
void ConnectionGate::cutOffOldest(const std::string *address)
{
    Connection *oldest = nullptr;
    for (Connection &connection : m_connections) {
        if (!connection.m_pending || (address && connection.m_address != *address))
            continue;
        if (!oldest || connection.m_pendingSince < oldest->m_pendingSince)
            oldest = &connection;
    }
    if (!oldest)
        return;
    // m_cutOff blocks a later setPending; the shutdown makes the worker's pending poll or recv
    // return at once.
    oldest->m_pending = false;
    oldest->m_cutOff = true;
    ::shutdown(oldest->m_socket, SHUT_RDWR);
}

} // namespace upgrade_server
