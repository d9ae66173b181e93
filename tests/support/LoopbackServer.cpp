#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

LoopbackServer::LoopbackServer(quint16 port)
{
    m_socket = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int reuse = 1;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    if (m_socket < 0 || setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(m_socket, 64) != 0 || getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    m_port = ntohs(address.sin_port);
}

LoopbackServer::~LoopbackServer()
{
    if (m_socket >= 0)
        close(m_socket);
}

bool LoopbackServer::heardAnything()
{
    const int connection = m_port ? accept(m_socket, nullptr, nullptr) : -1;
    if (connection < 0)
        return false;
    close(connection);
    return true;
}
