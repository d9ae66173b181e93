#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace media {

/// One QR Code symbol (ISO/IEC 18004): its modules row by row, without the quiet zone.
struct QrSymbol
{
    int version = 0; ///< 1 to 40
    char level = 'L'; ///< error correction: 'L', 'M', 'Q' or 'H'
    int size = 0; ///< modules per side: 17 + 4 x version
    std::vector<bool> dark; ///< size x size, row by row

    bool isDark(int x, int y) const { return dark[size_t(y) * size_t(size) + size_t(x)]; }
};

/// Encodes the text (as UTF-8) in the smallest version that holds it at level L, then raises the level as far
/// as that version allows. The text is split into numeric, alphanumeric and 8-bit segments as suits it (no Kanji
/// mode, no ECI). Null, with *error set, when the text is empty or does not fit version 40.
std::optional<QrSymbol> encodeQr(const QString& text, QString* error = nullptr);

/// The symbol drawn with `quietZone` light modules on every side, stretched to `size` pixels: dark modules
/// black, the rest white.
QImage renderQr(const QrSymbol& symbol, QSize size, int quietZone = 4);

} // namespace media
