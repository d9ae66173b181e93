#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

/// Decodes pictures at thumbnail size on worker threads, so that a folder of large photos never blocks the
/// window, and keeps what it decoded by path and modification time, so that a folder listed again shows
/// at once. Requests are served in the order they were made.
class ThumbnailLoader : public QObject
{
    Q_OBJECT

public:
    explicit ThumbnailLoader(QSize size, QObject* parent = nullptr);
    /// Waits for the pictures being decoded; their results are dropped.
    ~ThumbnailLoader() override;

    QSize size() const { return m_size; }

    /// Asks for the picture of `path`. `loaded` follows with the same ticket: at once for a picture already
    /// decoded, through the event loop otherwise.
    void request(int ticket, const QString& path);
    /// Forgets every request: those not started are dropped, those being decoded fill the cache but are not
    /// reported.
    void cancel();
    /// Requests made and not reported yet.
    int pending() const { return m_pending; }

    /// Reads `path` decoded at `size` (the picture stretched to it), or a null image and *error.
    static QImage decode(const QString& path, QSize size, QString* error);

signals:
    /// A null image when the picture could not be read; `error` then says why.
    void loaded(int ticket, const QImage& image, const QString& error);

private:
    void deliver(int generation, int ticket, const QString& key, const QImage& image, const QString& error);

    QSize m_size;
    QThreadPool m_pool;
    QCache<QString, QImage> m_cache;
    int m_generation = 0;
    int m_pending = 0;
};
