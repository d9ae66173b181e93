#pragma once

#include <QImage>
#include <QString>

namespace media {

/// Reads a picture file (JPEG, PNG, BMP, ...) by its content. A null image, with *error set to why, when the
/// file is missing or cannot be decoded.
QImage readPicture(const QString& path, QString* error = nullptr);

/// Writes the image as `format` ("JPEG", "PNG") at `quality` (0 to 100, -1 the format's default), replacing
/// any file of that name. False, with *error set, when it cannot be written.
bool writePicture(
    const QImage& image, const QString& path, const char* format, int quality = -1, QString* error = nullptr);

} // namespace media
