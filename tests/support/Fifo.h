#pragma once

#include <QString>

#include <atomic>
#include <thread>

/// A FIFO for a test that checks that a FIFO is not read. Opening one to read waits for a writer for ever, so a
/// regression would hang the test: while the object lives, a thread opens the FIFO to write whenever a reader waits
/// on it and closes it at once, so the reader reads an empty file and the test fails instead.
class Fifo
{
public:
    /// Makes the FIFO at `path`; made() says whether that worked.
    explicit Fifo(const QString& path);
    ~Fifo();
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    bool made() const { return m_made; }

private:
    bool m_made = false;
    std::atomic<bool> m_done { false };
    std::thread m_writer;
};
