#pragma once

#include "ConnectionGate.h"

#include <httplib.h>

#include <chrono>

namespace upgrade_server {

// The HTTP server of the upgrade server, hardened against clients that
// hold connections open without finishing a request: a whole request (head
// and body) must arrive within `requestLimit` of its first byte, an idle
// connection waits `idleLimit` for its next request, and the connection
// gate bounds how many unfinished requests one address, and all together,
// may keep waiting on workers.
class GuardedServer : public httplib::Server {
public:
    struct Limits {
        std::chrono::milliseconds requestLimit;
        std::chrono::milliseconds idleLimit;
        std::chrono::milliseconds writeLimit;
        ConnectionGate::Limits gate;
    };

    explicit GuardedServer(Limits limits);

    const ConnectionGate &gate() const { return m_gate; }

private:
    // Replaces the library's connection loop: the library reads a request
    // with a time-out per read, so a client sending a line now and then
    // holds its worker for ever.
    bool process_and_close_socket(socket_t sock) override;
    bool waitForRequest(socket_t sock) const;
    bool requestWaiting(socket_t sock) const;

    Limits m_limits;
    ConnectionGate m_gate;
};

} // namespace upgrade_server
