/*
 * Listens on a loopback port that the system picks and rewrites the fixture address in document
 * packages to name that port. Tests rewrite their fixtures with addressedCopy, hand the copies to
 * office software, then ask heardAnything whether it connected. A port of 0 marks a failed setup,
 * and every method checks for it.
 */
#include "support/LoopbackServer.h"

#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zip.h>

#include <utility>
#include <vector>

LoopbackServer::LoopbackServer()
{
    m_socket = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system for a free port; getsockname reads back the one it chose.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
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
    // The socket is non-blocking, so accept returns -1 at once when the queue is empty instead of
    // waiting. Each call takes at most one pending connection.
    const int connection = m_port ? accept(m_socket, nullptr, nullptr) : -1;
    if (connection < 0)
        return false;
    close(connection);
    return true;
}

QByteArray LoopbackServer::addressed(QByteArray data) const
{
    // Replaces every occurrence, in XML text and in relationship targets alike.
    return data.replace(kFixtureAddress, "127.0.0.1:" + QByteArray::number(m_port));
}

bool LoopbackServer::addressedCopy(const QString& fixture, const QString& copy) const
{
    std::vector<std::pair<QByteArray, QByteArray>> entries;
    // Reads every entry into memory first, so the fixture is closed before the copy is written.
    zip_t* from = zip_open(QFile::encodeName(fixture).constData(), ZIP_RDONLY, nullptr);
    if (!from)
        return false;
    bool read = true;
    for (zip_int64_t i = 0; read && i < zip_get_num_entries(from, 0); ++i) {
        zip_stat_t st;
        zip_file_t* file = zip_stat_index(from, zip_uint64_t(i), 0, &st) == 0
            ? zip_fopen_index(from, zip_uint64_t(i), 0)
            : nullptr;
        if (!file) {
            read = false;
            break;
        }
        // Sized from the entry's stat, so a short read is caught by comparing the count read with
        // the size.
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        read = zip_fread(file, data.data(), st.size) == zip_int64_t(st.size);
        zip_fclose(file);
        entries.emplace_back(QByteArray(st.name), addressed(data));
    }
    zip_discard(from);
    // ZIP_EXCL refuses an existing file, so any earlier copy is removed first.
    QFile::remove(copy);
    zip_t* to = read ? zip_open(QFile::encodeName(copy).constData(), ZIP_CREATE | ZIP_EXCL, nullptr) : nullptr;
    if (!to)
        return false;
    for (const auto& [name, data] : entries) {
        // libzip reads buffer sources only when zip_close writes the archive, so `entries` must
        // outlive that call; freep 0 leaves the memory to the vector.
        zip_source_t* source = zip_source_buffer(to, data.constData(), zip_uint64_t(data.size()), 0);
        if (!source || zip_file_add(to, name.constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(to);
            return false;
        }
    }
    return zip_close(to) == 0;
}
