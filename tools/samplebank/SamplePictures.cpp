/*
 * Draws the sample installation's pictures with QPainter alone. All text comes from a built-in 5 x
 * 7 pixel font, drawn as filled squares, so no system font is involved. answerCard places its
 * bubbles by CardGeometry with antialiasing off, so every edge falls on whole pixels. placeholder,
 * figure and material draw fixed shapes whose size, count or colour depend only on their
 * arguments. Each function paints into a fresh RGB32 image and ends its painter before returning
 * the image.
 */
#include "SamplePictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <map>

namespace {

/// A 5 x 7 pixel font for the few characters the pictures print.
const std::map<QChar, const char*>& glyphs()
{
    // Each entry is 35 characters: the glyph's 7 rows of 5 pixels, read left to right and top to
    // bottom, where '1' marks a filled pixel.
    static const std::map<QChar, const char*> kGlyphs = {
        { QLatin1Char('0'), "01110100011001110101110011000101110" },
        { QLatin1Char('1'), "00100011000010000100001000010001110" },
        { QLatin1Char('2'), "01110100010000100010001000100011111" },
        { QLatin1Char('3'), "11111000100010000010000011000101110" },
        { QLatin1Char('4'), "00010001100101010010111110001000010" },
        { QLatin1Char('5'), "11111100001111000001000011000101110" },
        { QLatin1Char('6'), "00110010001000011110100011000101110" },
        { QLatin1Char('7'), "11111000010001000100010000100001000" },
        { QLatin1Char('8'), "01110100011000101110100011000101110" },
        { QLatin1Char('9'), "01110100011000101111000010001001100" },
        { QLatin1Char('A'), "01110100011000111111100011000110001" },
        { QLatin1Char('B'), "11110100011000111110100011000111110" },
        { QLatin1Char('C'), "01110100011000010000100001000101110" },
        { QLatin1Char('D'), "11100100101000110001100011001011100" },
        { QLatin1Char('F'), "11111100001000011110100001000010000" },
        { QLatin1Char('M'), "10001110111010110101100011000110001" },
        { QLatin1Char('P'), "11110100011000111110100001000010000" },
        { QLatin1Char('W'), "10001100011000110101101011010101010" },
    };
    return kGlyphs;
}

/// Draws `text` with the pixel font, each font pixel a square of `scale` pixels, centred on `centre`.
void drawText(QPainter& painter, const QString& text, QPoint centre, int scale, QColor colour)
{
    // Each character takes 5 pixels plus one pixel of gap, and the total width drops the last gap.
    // For "40" at scale 4: advance is 24 and width is 44, so x0 starts 22 left of the centre and
    // y0 starts 7 * 4 / 2 = 14 above it.
    const int advance = 6 * scale;
    const int width = text.size() * advance - scale;
    int x0 = centre.x() - width / 2;
    const int y0 = centre.y() - 7 * scale / 2;
    for (const QChar c : text) {
        const auto it = glyphs().find(c);
        if (it != glyphs().end()) {
            for (int row = 0; row < 7; ++row) {
                for (int col = 0; col < 5; ++col) {
                    if (it->second[row * 5 + col] == '1')
                        painter.fillRect(x0 + col * scale, y0 + row * scale, scale, scale, colour);
                }
            }
        }
        // The advance is kept even for a character with no glyph, so it leaves a blank cell and
        // the characters after it stay in place.
        x0 += advance;
    }
}

} // namespace

namespace SamplePictures {

QImage answerCard(int questions, bool filled)
{
    using G = CardGeometry;
    // Any count up to 40 gives the 20-row card and anything more gives the 35-row card. The title
    // prints rows * 2, so 30 questions still give a card headed 40.
    const int rows = questions <= 40 ? 20 : 35;
    // With the geometry, the card is 112 + 245 + 3 * 49 + 39 + 60 = 603 pixels wide. It is 103 +
    // 19 * 35 + 29 + 50 = 847 high with 20 rows, and 1372 high with 35.
    const int width = G::kBubbleLeft + G::kColumnStep + 3 * G::kChoiceStep + G::kBubbleWidth + 60;
    const int height = G::kBubbleTop + (rows - 1) * G::kRowStep + G::kBubbleHeight + 50;
    QImage image(width, height, QImage::Format_RGB32);
    // The resolution makes the card's natural size fit the text area of an A4 page (120 and 150 dpi).
    const int dotsPerMetre = rows == 20 ? 4724 : 5906;
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink(40, 40, 40);
    // Title band with the card's size.
    painter.fillRect(20, 20, width - 40, 50, QColor(230, 230, 230));
    painter.setPen(QPen(ink, 2));
    painter.drawRect(20, 20, width - 40, 50);
    drawText(painter, QString::number(rows * 2), QPoint(width / 2, 45), 4, ink);
    // Corner marks for the scanner.
    for (const QPoint corner :
        { QPoint(4, 4), QPoint(width - 18, 4), QPoint(4, height - 18), QPoint(width - 18, height - 18) })
        painter.fillRect(corner.x(), corner.y(), 14, 14, Qt::black);
    const char* letters = "ABCD";
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < rows; ++row) {
            const int number = column * rows + row + 1;
            const int top = G::kBubbleTop + row * G::kRowStep;
            drawText(painter, QString::number(number),
                QPoint(G::kBubbleLeft + column * G::kColumnStep - 30, top + G::kBubbleHeight / 2), 2, ink);
            for (int choice = 0; choice < 4; ++choice) {
                // The ellipse is drawn in bubble.adjusted(1, 1, -2, -2), a 36 x 26 box inside the
                // 39 x 29 geometry rectangle.
                const QRect bubble(G::kBubbleLeft + column * G::kColumnStep + choice * G::kChoiceStep, top,
                    G::kBubbleWidth, G::kBubbleHeight);
                painter.setPen(QPen(ink, 2));
                // A filled card has every bubble black and no letters; a blank card has outlined
                // bubbles with grey choice letters at their centres.
                if (filled) {
                    painter.setBrush(Qt::black);
                    painter.drawEllipse(bubble.adjusted(1, 1, -2, -2));
                } else {
                    painter.setBrush(Qt::NoBrush);
                    painter.drawEllipse(bubble.adjusted(1, 1, -2, -2));
                    drawText(painter, QString(QLatin1Char(letters[choice])), bubble.center(), 2, QColor(150, 150, 150));
                }
            }
        }
    }
    painter.end();
    return image;
}

QImage placeholder(const QString& label, QRgb colour)
{
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(10, 10, 100, 100, QColor(colour));
    // Labels longer than one character get scale 5, so "MP3" is 3 * 30 - 5 = 85 pixels wide and
    // fits the 100-pixel panel. A single letter gets scale 8 and is 40 pixels wide.
    drawText(painter, label, QPoint(60, 60), label.size() > 1 ? 5 : 8, Qt::white);
    painter.end();
    return image;
}

QImage figure(const QString& kind, int n)
{
    if (kind == QLatin1String("circles")) {
        const int perRow = 6;
        // Rows round up: 7 circles on rows of 6 need 2 rows, giving a 310 x 110 image. An n of 0
        // gives a blank 310 x 10 strip.
        const int rows = (n + perRow - 1) / perRow;
        QImage image(perRow * 50 + 10, rows * 50 + 10, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(QColor(255, 210, 80));
        for (int i = 0; i < n; ++i)
            painter.drawEllipse(QRect(10 + (i % perRow) * 50, 10 + (i / perRow) * 50, 40, 40));
        painter.end();
        return image;
    }
    if (kind == QLatin1String("pie") && n > 0) {
        QImage image(220, 220, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(QColor(150, 200, 255));
        const QRectF circle(10, 10, 200, 200);
        painter.drawEllipse(circle);
        for (int i = 0; i < n; ++i) {
            // Subtracting a quarter turn starts the first cut straight up from the centre, because
            // y grows downwards. The cuts then go round at equal angles of 2π / n.
            const double angle = 2 * M_PI * i / n - M_PI / 2;
            painter.drawLine(circle.center(), circle.center() + QPointF(100 * std::cos(angle), 100 * std::sin(angle)));
        }
        painter.end();
        return image;
    }
    return {};
}

QImage material(int seed)
{
    static const QRgb kColours[] = { 0xE57373, 0x64B5F6, 0x81C784, 0xFFD54F, 0xBA68C8, 0x4DB6AC };
    QImage image(240, 160, QImage::Format_RGB32);
    // seed % 6 picks the background colour, and seed % 4 + 1 gives the number of white circles (1
    // to 4), which alternate between two heights.
    image.fill(QColor(kColours[seed % 6]));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (int i = 0; i <= seed % 4; ++i)
        painter.drawEllipse(QRect(20 + i * 50, 50 + (i % 2) * 30, 40, 40));
    painter.end();
    return image;
}

} // namespace SamplePictures
