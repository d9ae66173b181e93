#pragma once

#include <QImage>
#include <QString>

/// Pictures of the pages for the documentation, small without losing a colour: a picture of few colours is kept
/// with a palette of exactly those, any other in true colour, both at the strongest compression.
namespace SmallPng {

/// The image with a palette of its own colours when it has at most 256 of them (ordered most frequent first, so
/// the same page gives the same file), else the image in 24-bit colour; every pixel keeps its colour.
QImage lossless(const QImage& image);

/// Writes the image, in its lossless form above, as a PNG at the strongest compression. False, with *error set,
/// when the file cannot be written.
bool save(const QImage& image, const QString& path, QString* error);

} // namespace SmallPng
