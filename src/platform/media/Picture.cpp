/*
 * Reads and writes picture files through Qt's image reader and writer, reporting why a read or
 * write failed through the optional error.
 */
#include "platform/media/Picture.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace media {

QImage readPicture(const QString& path, QString* error)
{
    // Checked first so a missing file gets its own message instead of the reader's.
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("檔案不存在");
        return {};
    }
    QImageReader reader(path);
    // A file whose suffix does not match its content still decodes.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

bool writePicture(const QImage& image, const QString& path, const char* format, int quality, QString* error)
{
    QImageWriter writer(path, format);
    writer.setQuality(quality);
    if (writer.write(image))
        return true;
    if (error)
        *error = writer.errorString();
    return false;
}

} // namespace media
