#pragma once

#include <QString>

/// A port on the loopback address that documents under test point their outside addresses at
/// ("http://127.0.0.1:39517/..."): office software that fetched one of them while converting a document
/// connects here, and connected() says so. Listens from construction to destruction.
class LoopbackProbe
{
public:
    static constexpr int kPort = 39517;

    LoopbackProbe();
    ~LoopbackProbe();
    LoopbackProbe(const LoopbackProbe&) = delete;
    LoopbackProbe& operator=(const LoopbackProbe&) = delete;

    /// False, with the reason in error(), when the port could not be taken.
    bool listening() const { return m_socket >= 0; }
    QString error() const { return m_error; }
    /// True when anything has connected since the probe started listening.
    bool connected() const;

private:
    int m_socket = -1;
    QString m_error;
};
