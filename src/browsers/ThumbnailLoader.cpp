#include "browsers/ThumbnailLoader.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QSemaphore>

#include <algorithm>
#include <new>

namespace {

/// Room for the decoded pictures, in kilobytes: a few folders of thumbnails.
constexpr int kCacheKilobytes = 64 * 1024;
/// Pictures decoded at once that cannot be decoded at a reduced size (BMP and the like): each lies in memory
/// whole while it is read.
constexpr int kFullSizeDecodes = 2;

QSemaphore& fullSizeDecodes()
{
    static QSemaphore semaphore(kFullSizeDecodes);
    return semaphore;
}

QString cacheKey(const QString& path)
{
    const QFileInfo info(path);
    return path + QLatin1Char('\n') + QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char('\n')
        + QString::number(info.size());
}

int costOf(const QImage& image) { return std::max<qsizetype>(1, image.sizeInBytes() / 1024); }

} // namespace

ThumbnailLoader::ThumbnailLoader(QSize size, QObject* parent)
    : QObject(parent)
    , m_size(size)
{
    m_cache.setMaxCost(kCacheKilobytes);
    // One core is left to the window's own thread, which makes the cells and shows the pictures as they come.
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
}

ThumbnailLoader::~ThumbnailLoader()
{
    m_pool.clear();
    m_pool.waitForDone();
}

QImage ThumbnailLoader::decode(const QString& path, QSize size, QString* error)
{
    QImageReader reader(path);
    // The reader decides by content; a picture named .jpg that is a BMP still shows.
    reader.setDecideFormatFromContent(true);
    // JPEG decodes straight at (nearly) this size, so a 3000 x 2000 photo never lies in memory whole; the
    // faster decoding of a lower quality cannot be seen at thumbnail size.
    reader.setScaledSize(size);
    reader.setQuality(49);
    const bool scalesWhileDecoding = reader.format() == "jpeg";
    if (!scalesWhileDecoding)
        fullSizeDecodes().acquire();
    QImage image;
    try {
        image = reader.read();
    } catch (const std::bad_alloc&) {
        image = QImage();
    }
    if (!scalesWhileDecoding)
        fullSizeDecodes().release();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_RGB32);
}

void ThumbnailLoader::request(int ticket, const QString& path)
{
    const QString key = cacheKey(path);
    if (const QImage* cached = m_cache.object(key)) {
        emit loaded(ticket, *cached, QString());
        return;
    }
    ++m_pending;
    const int generation = m_generation;
    const QSize size = m_size;
    m_pool.start([this, generation, ticket, key, path, size] {
        QString error;
        const QImage image = decode(path, size, &error);
        QMetaObject::invokeMethod(
            this, [=, this] { deliver(generation, ticket, key, image, error); }, Qt::QueuedConnection);
    });
}

void ThumbnailLoader::cancel()
{
    m_pool.clear();
    ++m_generation;
    m_pending = 0;
}

void ThumbnailLoader::deliver(int generation, int ticket, const QString& key, const QImage& image, const QString& error)
{
    if (!image.isNull())
        m_cache.insert(key, new QImage(image), costOf(image));
    if (generation != m_generation)
        return;
    --m_pending;
    emit loaded(ticket, image, error);
}
