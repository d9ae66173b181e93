#pragma once

#include "platform/ui/MessageService.h"

#include <QStringList>

/// The message service of a benchmark, current while it lives: the benchmark runs without a desktop, so no box
/// shows. The question whether to record a paper (flags 68) is answered No, every other box OK. What was said is
/// kept, once each, but the texts the benchmark expects.
class QuietMessages : public MessageService
{
public:
    explicit QuietMessages(QStringList expected = {});
    ~QuietMessages() override;
    QuietMessages(const QuietMessages&) = delete;
    QuietMessages& operator=(const QuietMessages&) = delete;

    int show(const MessageRequest& request) override;
    /// What was said that the benchmark does not expect, in the order first said.
    const QStringList& unexpected() const { return m_unexpected; }

private:
    QStringList m_expected;
    QStringList m_unexpected;
};
