#pragma once

#include <QImage>
#include <QString>

/// Pictures of the pages for the documentation, kept small: a page holds few colours besides the edges of its
/// text, so the 256 most frequent ones (each pixel drawn in the nearest of them) lose nothing a reader sees.
namespace SmallPng {

/// The image with a palette of its most frequent colours (at most 256), every pixel in the nearest of them.
QImage reducedPalette(const QImage& image);

/// Writes the image, its palette reduced, as a PNG at the strongest compression. False, with *error set, when
/// the file cannot be written.
bool save(const QImage& image, const QString& path, QString* error);

} // namespace SmallPng
