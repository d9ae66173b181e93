#pragma once

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QTimer>

/// Watches for the message boxes the program puts up while it runs a step, as the teacher would meet them: the
/// box whose text is awaited is photographed and closed with its default button; any other box is noted and
/// closed with its escape button, so that a changed page never leaves the pictures waiting.
class NoticeCatcher : public QObject
{
public:
    explicit NoticeCatcher(QString awaited);

    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }

    /// The awaited box as it was shown; null until it came.
    const QImage& picture() const { return m_picture; }
    /// The texts of the other boxes, in order.
    const QStringList& others() const { return m_others; }

private:
    void look();

    QString m_awaited;
    QTimer m_timer;
    QImage m_picture;
    QStringList m_others;
};
