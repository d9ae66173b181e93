#pragma once

#include <QtGlobal>

/// A server on the loopback interface that only listens: the addresses a test's documents name point at it, and it
/// tells whether office software reading them tried to fetch anything.
class LoopbackServer
{
public:
    /// Listens on `port` of 127.0.0.1, or on any free port when it is 0 (for documents that name a fixed one).
    explicit LoopbackServer(quint16 port = 0);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// 0 when no port could be had.
    quint16 port() const { return m_port; }
    /// True once anything connected (the connections wait in the system's queue until asked).
    bool heardAnything();

private:
    int m_socket = -1;
    quint16 m_port = 0;
};
