#pragma once

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// Clients on 127.0.0.1 that start a request to the upgrade server and then
// send one header line every 3 s, never finishing it. A connection the
// server closes is opened again at once, so the siege keeps its size.
class SlowClients {
public:
    SlowClients(int port, int count);
    ~SlowClients();

    bool waitUntilConnected(std::chrono::seconds limit) const;
    int cutOffCount() const { return m_cutOff; }
    int openCount() const { return m_open; }

private:
    void run();
    int connectOne() const;

    int m_port;
    int m_count;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_open{0};
    std::atomic<int> m_cutOff{0};
    std::thread m_thread;
};
