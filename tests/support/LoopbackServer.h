#pragma once

#include <QByteArray>
#include <QString>

/// A server on the loopback interface that only listens, on a port the system gives it, so that test runs side by
/// side never share one: the addresses a test's documents name point at it, and it tells whether office software
/// reading them tried to fetch anything.
class LoopbackServer
{
public:
    /// The address the fixtures of tests/data/docx-corpus name for the server; a test names its own server in a
    /// copy of one (addressedCopy).
    static constexpr const char* kFixtureAddress = "127.0.0.1:39517";

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// 0 when no port could be had.
    quint16 port() const { return m_port; }
    /// True once anything connected (the connections wait in the system's queue until asked).
    bool heardAnything();

    /// `data` naming this server wherever it names kFixtureAddress.
    QByteArray addressed(QByteArray data) const;
    /// Writes the package `fixture` to `copy` with every entry addressed(); false when either cannot be had.
    bool addressedCopy(const QString& fixture, const QString& copy) const;

private:
    int m_socket = -1;
    quint16 m_port = 0;
};
