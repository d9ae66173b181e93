#include "platform/media/QrCode.h"

#include <qrencode.h>

#include <cerrno>
#include <memory>

namespace media {

namespace {

struct QrFree
{
    void operator()(QRcode* code) const { QRcode_free(code); }
};
using QrPtr = std::unique_ptr<QRcode, QrFree>;

QrPtr encode(const QByteArray& utf8, int version, QRecLevel level)
{
    // 8-bit hint: characters outside the alphanumeric set go into byte segments, never Kanji.
    return QrPtr(QRcode_encodeString(utf8.constData(), version, level, QR_MODE_8, 1));
}

} // namespace

std::optional<QrSymbol> encodeQr(const QString& text, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty() || utf8.contains('\0'))
        return fail(QStringLiteral("QR Code 的內容是空的"));
    errno = 0;
    QrPtr code = encode(utf8, 0, QR_ECLEVEL_L);
    if (!code || code->version > 40)
        return fail(errno == ERANGE ? QStringLiteral("QR Code 的內容太長") : QStringLiteral("QR Code 無法編碼"));
    const int version = code->version;
    char level = 'L';
    // The highest level whose symbol keeps the version (the library moves to a larger version when the data
    // does not fit the one asked for).
    const std::pair<QRecLevel, char> higher[] = { { QR_ECLEVEL_H, 'H' }, { QR_ECLEVEL_Q, 'Q' }, { QR_ECLEVEL_M, 'M' } };
    for (const auto& [candidate, name] : higher) {
        QrPtr raised = encode(utf8, version, candidate);
        if (raised && raised->version == version) {
            code = std::move(raised);
            level = name;
            break;
        }
    }

    QrSymbol symbol;
    symbol.version = version;
    symbol.level = level;
    symbol.size = code->width;
    symbol.dark.resize(size_t(code->width) * size_t(code->width));
    for (size_t i = 0; i < symbol.dark.size(); ++i)
        symbol.dark[i] = (code->data[i] & 1) != 0;
    return symbol;
}

QImage renderQr(const QrSymbol& symbol, QSize size, int quietZone)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(255);
    const int modules = symbol.size + 2 * quietZone;
    if (symbol.size <= 0 || size.isEmpty())
        return image;
    // Each pixel takes the module under its own position, so the modules stretch over the whole picture.
    std::vector<int> column(size_t(size.width()));
    for (int px = 0; px < size.width(); ++px)
        column[size_t(px)] = int(qint64(px) * modules / size.width()) - quietZone;
    for (int py = 0; py < size.height(); ++py) {
        const int my = int(qint64(py) * modules / size.height()) - quietZone;
        if (my < 0 || my >= symbol.size)
            continue;
        uchar* line = image.scanLine(py);
        for (int px = 0; px < size.width(); ++px) {
            const int mx = column[size_t(px)];
            if (mx >= 0 && mx < symbol.size && symbol.isDark(mx, my))
                line[px] = 0;
        }
    }
    return image;
}

} // namespace media
