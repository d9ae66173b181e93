/*
 * Listens on a fixed loopback port for as long as the object lives. The constructor records why
 * listening failed. connected() looks at the listen queue without accepting anything.
 */
#include "support/LoopbackProbe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

LoopbackProbe::LoopbackProbe()
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int reuse = 1;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(kPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // SO_REUSEADDR lets bind take the fixed port again while connections from an earlier run still
    // linger on it.
    if (m_socket < 0 || ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0
        || ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_socket, 16) != 0) {
        m_error = QStringLiteral("cannot listen on 127.0.0.1:%1: %2")
                      .arg(kPort)
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
    }
}

LoopbackProbe::~LoopbackProbe()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

bool LoopbackProbe::connected() const
{
    // The system completes a connection into the listening queue whether or not it is taken from there.
    pollfd waiting { m_socket, POLLIN, 0 };
    // A zero timeout makes poll return at once. A pending connection counts even though it is
    // never accepted.
    return m_socket >= 0 && ::poll(&waiting, 1, 0) > 0 && (waiting.revents & POLLIN);
}
