#include "SmallPng.h"

#include <QHash>
#include <QImageWriter>

#include <algorithm>
#include <vector>

namespace SmallPng {

QImage lossless(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    // Anti-aliased text and pictures hold far more than 256 colours: a palette would paint some of them in the
    // nearest colour it has, a red button orange, a grey one purple.
    if (counts.size() > 256)
        return rgb.convertToFormat(QImage::Format_RGB888);
    std::vector<std::pair<int, QRgb>> byCount;
    byCount.reserve(size_t(counts.size()));
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byCount.emplace_back(it.value(), it.key());
    // Most frequent first; equal counts by colour, so the same page gives the same file.
    std::sort(byCount.begin(), byCount.end(),
        [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    QList<QRgb> palette;
    for (const auto& entry : byCount)
        palette << entry.second;
    return rgb.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither | Qt::AvoidDither);
}

bool save(const QImage& image, const QString& path, QString* error)
{
    QImageWriter writer(path, "png");
    // For PNG, Qt reads a low quality as strong compression.
    writer.setQuality(0);
    if (writer.write(lossless(image)))
        return true;
    *error = path + QStringLiteral(": ") + writer.errorString();
    return false;
}

} // namespace SmallPng
