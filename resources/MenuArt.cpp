// Draws the pictures of the main menu (menu panel, start panel), the eight mode banners, the progress
// window's background, and the button and title pictures of every form. The menu's hot spots are read from its
// own form file, so each entry's label is drawn exactly where its clickable area lies; the buttons are read from
// the forms' files: each PictureButton with a caption, and each HotSpot with a text, is drawn at its size in four
// states, and each TitlePicture with its title once, into one sheet with its index (see
// platform/ui/ButtonPictures.h).
//
// Usage: quellon_menuart <TFormMenu2.ui> <output folder> [<form .ui file> ...]

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QXmlStreamReader>

#include "platform/ui/ButtonPictures.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace {

// A hot spot of the menu form as read from its XML: name is the widget's name attribute, panel the
// name of the directly enclosing widget (empty at top level), rect its geometry in that panel's
// coordinates, and hint its tool tip.
struct Spot
{
    QString name;
    QString panel;
    QRect rect;
    QString hint;
    bool ownPicture = false; ///< an entry that is not always there carries its own picture, <name>.png
};

/// The hot spots of the menu form, with the panel that holds each.
std::vector<Spot> readSpots(const QString& uiFile, QString* error)
{
    // A file that cannot be opened gives no spots and an error; main treats either one as fatal.
    QFile file(uiFile);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open ") + uiFile;
        return {};
    }
    std::vector<Spot> spots;
    // Pushed at each widget start and popped at each widget end, so while a widget's start tag is
    // read, back() is its parent.
    std::vector<QString> widgets; // names of the open <widget> elements
    // Names the property being read, so that child elements can be interpreted by it (x under
    // geometry, say); it is cleared at the property's end.
    QString property;
    QXmlStreamReader xml(&file);
    // Points into spots; it is set again right after each push_back, because a push_back can move
    // the elements.
    Spot* current = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("widget")) {
                const QString widgetName = xml.attributes().value(QLatin1String("name")).toString();
                if (xml.attributes().value(QLatin1String("class")) == QLatin1String("HotSpot")) {
                    // The panel is read before this widget's own name is pushed, so it is the
                    // parent's name.
                    spots.push_back({ widgetName, widgets.empty() ? QString() : widgets.back(), {}, {} });
                    current = &spots.back();
                }
                widgets.push_back(widgetName);
            } else if (name == QLatin1String("property")) {
                property = xml.attributes().value(QLatin1String("name")).toString();
            } else if (current && property == QLatin1String("geometry")) {
                const QString text = name.toString();
                if (text == QLatin1String("x") || text == QLatin1String("y") || text == QLatin1String("width")
                    || text == QLatin1String("height")) {
                    const int value = xml.readElementText().toInt();
                    if (text == QLatin1String("x"))
                        current->rect.moveLeft(value);
                    else if (text == QLatin1String("y"))
                        current->rect.moveTop(value);
                    else if (text == QLatin1String("width"))
                        current->rect.setWidth(value);
                    else
                        current->rect.setHeight(value);
                }
            } else if (current && property == QLatin1String("toolTip") && name == QLatin1String("string")) {
                current->hint = xml.readElementText();
            } else if (current && property == QLatin1String("pixmap") && name == QLatin1String("pixmap")) {
                // Any pixmap property marks the spot to be drawn as a picture of its own instead
                // of on the panel.
                current->ownPicture = true;
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("widget")) {
                widgets.pop_back();
                // Closing any widget ends the filling of the current spot.
                current = nullptr;
            } else if (xml.name() == QLatin1String("property")) {
                property.clear();
            }
        }
    }
    // A parse error goes into error, but the spots read before it are still returned; main stops
    // on any error.
    if (xml.hasError())
        *error = xml.errorString();
    return spots;
}

/// The caption drawn on an entry: its hint, or ours for the entries that have none.
QString caption(const Spot& spot)
{
    // Names listed here get the fixed caption; every other spot falls back to its tool tip, which
    // may be empty.
    static const std::map<QString, QString> ownCaptions = {
        { QStringLiteral("LabelVer"), QStringLiteral("版本資訊") },
        { QStringLiteral("Label6"), QStringLiteral("客服信箱") },
        { QStringLiteral("lblInstall"), QStringLiteral("安裝題庫系統到這部電腦") },
        { QStringLiteral("lblRunCD"), QStringLiteral("不安裝，直接執行") },
    };
    const auto own = ownCaptions.find(spot.name);
    return own != ownCaptions.end() ? own->second : spot.hint;
}

QFont uiFont(int pixelSize, bool bold)
{
    // The families are tried in order, so Chinese text gets a face with its glyphs when one of
    // them is installed.
    QFont font(QStringList { QStringLiteral("Noto Sans CJK TC"), QStringLiteral("AR PL UMing TW"),
        QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Sans Serif") });
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

/// Draws `text` centred in `box`, wrapped, with the largest size up to `maxSize` that fits.
void drawFitted(QPainter& painter, const QRect& box, const QString& text, int maxSize, const QColor& color)
{
    // Tries sizes from maxSize down to 10 and stops at the first whose wrapped bounding box fits
    // the box. If none fits, size ends at 9 and the text is drawn at 9. For example, with maxSize
    // 26 and a first fit at 18, the text is drawn at 18.
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    int size = maxSize;
    for (; size > 9; --size) {
        painter.setFont(uiFont(size, true));
        const QRect need = painter.boundingRect(box, flags, text);
        if (need.width() <= box.width() && need.height() <= box.height())
            break;
    }
    painter.setFont(uiFont(size, true));
    // A translucent black copy, one pixel right and down, is drawn first as a shadow, then the
    // text in its colour on top.
    painter.setPen(QColor(0, 0, 0, 70));
    painter.drawText(box.translated(1, 1), flags, text);
    painter.setPen(color);
    painter.drawText(box, flags, text);
}

// The two ends of a vertical gradient: top at the tile's top edge, bottom at its bottom edge.
struct Look
{
    QColor top;
    QColor bottom;
};

Look lookOf(const QString& name)
{
    // Exact names are looked up first, then a few names and prefixes by rule; any other name gets
    // the purple default.
    static const std::map<QString, Look> looks = {
        { QStringLiteral("lblExamAuto"), { QColor(0x2e86de), QColor(0x1b4f9c) } },
        { QStringLiteral("lblExamHand"), { QColor(0x2e86de), QColor(0x1b4f9c) } },
        { QStringLiteral("lblExamMobile"), { QColor(0x2e86de), QColor(0x1b4f9c) } },
        { QStringLiteral("lblQuesList"), { QColor(0x2e86de), QColor(0x1b4f9c) } },
        { QStringLiteral("lblExitMenu"), { QColor(0xe55039), QColor(0xa23520) } },
        { QStringLiteral("lblExit"), { QColor(0xe55039), QColor(0xa23520) } },
        { QStringLiteral("LabelVer"), { QColor(0x7f8c8d), QColor(0x4d5656) } },
        { QStringLiteral("Label6"), { QColor(0x7f8c8d), QColor(0x4d5656) } },
        { QStringLiteral("lblInstall"), { QColor(0x27ae60), QColor(0x1e7d46) } },
        { QStringLiteral("lblRunCD"), { QColor(0x2e86de), QColor(0x1b4f9c) } },
    };
    const auto look = looks.find(name);
    if (look != looks.end())
        return look->second;
    if (name == QLatin1String("lblExamOther_01") || name == QLatin1String("LblIntensify")
        || name == QLatin1String("lblExamAnalysis"))
        return { QColor(0x16a085), QColor(0x0e6655) };
    if (name == QLatin1String("lblRead"))
        return { QColor(0xe74c3c), QColor(0x922b21) };
    // Every name starting with lblGeo shares the orange look.
    if (name.startsWith(QLatin1String("lblGeo")) || name == QLatin1String("lblPicGen")
        || name == QLatin1String("lblQuintaro"))
        return { QColor(0xf39c12), QColor(0xb9770e) };
    return { QColor(0x8e44ad), QColor(0x5b2c6f) };
}

void drawTile(QPainter& painter, const QRect& rect, const QString& text, const Look& look)
{
    // The tile is inset 2.5 pixels on each side, leaving room for the offset shadow and the
    // outline. The radius is capped at 10 and at a quarter of the shorter side: a 100×24 rect
    // gives a 19-high tile and a radius of 4.75.
    const QRectF tile = QRectF(rect).adjusted(2.5, 2.5, -2.5, -2.5);
    const qreal radius = std::min<qreal>(10.0, std::min(tile.width(), tile.height()) / 4.0);
    QPainterPath path;
    path.addRoundedRect(tile, radius, radius);
    painter.fillPath(path.translated(2, 3), QColor(0, 0, 0, 60));
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, look.top);
    fill.setColorAt(1, look.bottom);
    painter.fillPath(path, fill);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
    painter.drawPath(path);
    // A low entry gives its text the whole height of its tile.
    const int inset = rect.height() < 30 ? 0 : 4;
    // The text sits 5 pixels in from the sides and 4 from top and bottom on tiles 30 or more
    // pixels high, at most 26 pixels tall.
    drawFitted(painter, tile.toRect().adjusted(5, inset, -5, -inset), text, 26, Qt::white);
}

void drawBackground(QPainter& painter, const QSize& size)
{
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0xfdfefe));
    sky.setColorAt(1, QColor(0xd6eaf8));
    painter.fillRect(QRect(QPoint(0, 0), size), sky);
}

void drawTitle(QPainter& painter, const QRect& box, const QString& subtitle)
{
    // The name takes the upper part of box at 40 pixels and the subtitle the lower third at 18.
    // For the 86-high box main uses, that is the top 58 rows and the bottom 29.
    painter.setPen(QColor(0x1b4f9c));
    painter.setFont(uiFont(40, true));
    painter.drawText(
        box.adjusted(0, 0, 0, -box.height() / 3), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quellon命題系統"));
    painter.setPen(QColor(0x34495e));
    painter.setFont(uiFont(18, false));
    painter.drawText(box.adjusted(4, box.height() * 2 / 3, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
}

QImage panelPicture(const std::vector<Spot>& spots, const QString& panel, const QSize& size, const QPoint& origin,
    const QString& subtitle)
{
    // RGB32 has no alpha, which fits because the background fills the whole picture.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawBackground(painter, size);
    // Everything is shifted by -origin to turn form coordinates into picture coordinates, so the
    // start panel's origin (1, -12) moves items 1 left and 12 down.
    drawTitle(painter, QRect(QPoint(16, 14) - origin, QSize(560, 86)), subtitle);
    for (const Spot& spot : spots) {
        // Only spots of this panel are drawn; spots with their own picture are left out, because
        // main writes them separately.
        if (spot.panel != panel || spot.ownPicture)
            continue;
        drawTile(painter, spot.rect.translated(-origin), caption(spot), lookOf(spot.name));
    }
    return image;
}

QImage banner(int mode)
{
    // mode must be 1 to 8, since it selects names[mode - 1].
    static const char* const names[]
        = { "自動出卷", "電腦命題", "手動命題", "主題命題", "命題系統", "命題系統", "題本列印", "手機閱卷" };
    QImage image(210, 60, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A horizontal gradient from the darker blue on the left to the lighter on the right.
    QLinearGradient fill(0, 0, 210, 0);
    fill.setColorAt(0, QColor(0x1b4f9c));
    fill.setColorAt(1, QColor(0x2e86de));
    painter.fillRect(image.rect(), fill);
    painter.setPen(QColor(255, 255, 255, 180));
    painter.setFont(uiFont(12, false));
    painter.drawText(QRect(8, 4, 194, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quellon命題系統"));
    // The mode name fills the 38 rows under the small name line, at most 28 pixels tall.
    drawFitted(painter, QRect(8, 20, 194, 38), QString::fromUtf8(names[mode - 1]), 28, Qt::white);
    return image;
}

QImage progressBackground()
{
    // A fixed 400×60 pale yellow gradient with a one-pixel border; the rect is shrunk by one so
    // that the right and bottom lines fall inside the image.
    QImage image(400, 60, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 0, 60);
    fill.setColorAt(0, QColor(0xfef9e7));
    fill.setColorAt(1, QColor(0xf9e79f));
    painter.fillRect(image.rect(), fill);
    painter.setPen(QColor(0xb9770e));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

/// The picture of an entry that carries its own: its tile on a transparent ground.
QImage ownPicture(const Spot& spot)
{
    // Premultiplied ARGB filled with transparency, so the corners outside the rounded tile stay
    // transparent.
    QImage image(spot.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Drawn at (0, 0) at the spot's own size, with the same caption and look the panel would give
    // it.
    drawTile(painter, QRect(QPoint(0, 0), spot.rect.size()), caption(spot), lookOf(spot.name));
    return image;
}

// A failure is reported on standard error and returned; callers go on and fold it into their
// result.
bool save(const QImage& image, const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "quellon_menuart: cannot write %s\n", qPrintable(path));
    return false;
}

/// A button of a form, or a page's title picture: its caption at its size.
struct ButtonSpec
{
    QString caption;
    QSize size;
    bool title = false;
    // The order, and so the set's merging of duplicates, uses title, caption, width and height.
    // The same caption at the same size in several forms gives one picture, and buttons (title
    // false) sort before titles.
    bool operator<(const ButtonSpec& other) const
    {
        return std::tuple(title, caption, size.width(), size.height())
            < std::tuple(other.title, other.caption, other.size.width(), other.size.height());
    }
};

/// The buttons of one form file, every PictureButton with a caption and every HotSpot with a text, and its
/// title pictures, every TitlePicture with a text.
bool readButtons(const QString& uiFile, std::set<ButtonSpec>& buttons, QString* error)
{
    QFile file(uiFile);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open ") + uiFile;
        return false;
    }
    // One entry per open widget, so a caption or size goes to the innermost widget whose start tag
    // was seen last.
    struct Open
    {
        bool drawn = false; ///< a button or a title picture
        bool title = false;
        QString text;
        QSize size;
    };
    std::vector<Open> widgets;
    QString property;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("widget")) {
                const auto kind = xml.attributes().value(QLatin1String("class"));
                const bool title = kind == QLatin1String("TitlePicture");
                // Every widget is pushed, drawn or not, so the stack stays in step with the end
                // tags.
                widgets.push_back({ title || kind == QLatin1String("PictureButton") || kind == QLatin1String("HotSpot"),
                    title, {}, {} });
            } else if (name == QLatin1String("property")) {
                property = xml.attributes().value(QLatin1String("name")).toString();
            } else if (!widgets.empty() && widgets.back().drawn) {
                Open& widget = widgets.back();
                if (property == QLatin1String("text") && name == QLatin1String("string"))
                    widget.text = xml.readElementText();
                else if (property == QLatin1String("geometry") && name == QLatin1String("width"))
                    widget.size.setWidth(xml.readElementText().toInt());
                else if (property == QLatin1String("geometry") && name == QLatin1String("height"))
                    widget.size.setHeight(xml.readElementText().toInt());
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("widget")) {
                // The button enters the set at its widget's end, once both text and size are
                // known; a widget with no text or an empty size is left out.
                if (!widgets.empty() && widgets.back().drawn && !widgets.back().text.isEmpty()
                    && !widgets.back().size.isEmpty())
                    buttons.insert({ widgets.back().text, widgets.back().size, widgets.back().title });
                if (!widgets.empty())
                    widgets.pop_back();
            } else if (xml.name() == QLatin1String("property")) {
                property.clear();
            }
        }
    }
    // A parse error makes the whole file fail, and main stops on it.
    if (xml.hasError()) {
        *error = uiFile + QStringLiteral(": ") + xml.errorString();
        return false;
    }
    return true;
}

/// The colour of a button by what it does: on, back, home, save, the outputs, confirm, cancel; teal otherwise.
Look buttonLook(const QString& caption)
{
    static const std::map<QString, Look> looks = {
        { QStringLiteral("下一步"), { QColor(0x2e86de), QColor(0x1b4f9c) } },
        { QStringLiteral("上一步"), { QColor(0x5d7fa3), QColor(0x34495e) } },
        { QStringLiteral("回主選單"), { QColor(0xf5a623), QColor(0xc0750e) } },
        { QStringLiteral("儲存"), { QColor(0x2ecc71), QColor(0x1e8449) } },
        { QStringLiteral("確定"), { QColor(0x2ecc71), QColor(0x1e8449) } },
        { QStringLiteral("取消"), { QColor(0xe55039), QColor(0xa23520) } },
        { QStringLiteral("快速出卷"), { QColor(0x9b59b6), QColor(0x633974) } },
        { QStringLiteral("直接出題"), { QColor(0x9b59b6), QColor(0x633974) } },
        { QStringLiteral("列印題本"), { QColor(0x9b59b6), QColor(0x633974) } },
        { QStringLiteral("輸出試卷"), { QColor(0x9b59b6), QColor(0x633974) } },
    };
    const auto look = looks.find(caption);
    // Any caption not listed gets teal.
    return look != looks.end() ? look->second : Look { QColor(0x1abc9c), QColor(0x117864) };
}

/// A chevron beside the caption of the wizard's next and back buttons, pointing the way they go.
void drawChevron(QPainter& painter, const QRectF& body, bool forward)
{
    // The chevron's half-height is 28% of the body height, at most 8: a body 30 high gives 8 and
    // one 20 high gives 5.6. It is placed 6 pixels in from the right edge going forward, or from
    // the left going back.
    const qreal size = std::min<qreal>(body.height() * 0.28, 8.0);
    const qreal x = forward ? body.right() - 6 - size : body.left() + 6 + size;
    const qreal y = body.center().y();
    // The sign of tip mirrors the outer points, so forward draws a chevron pointing right and back
    // one pointing left.
    const qreal tip = forward ? size : -size;
    QPainterPath arrow;
    arrow.moveTo(x - tip / 2, y - size);
    arrow.lineTo(x + tip / 2, y);
    arrow.lineTo(x - tip / 2, y + size);
    painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(arrow);
}

QImage buttonPicture(const ButtonSpec& button, ButtonPictures::State state)
{
    using State = ButtonPictures::State;
    QImage image(button.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool pressed = state == State::Pressed;
    // The body leaves 1 pixel at the left and top and 2 and 3 at the right and bottom for the drop
    // shadow. A pressed button moves its body down into that room and loses the shadow, so it
    // looks pushed in.
    QRectF body = QRectF(QPointF(0, 0), QSizeF(button.size)).adjusted(1, 1, -2, -3);
    if (pressed)
        body.translate(0.5, 1.5);
    // The radius is at most 9 and at most the shorter side divided by 3.5.
    const qreal radius = std::min<qreal>(9.0, std::min(body.width(), body.height()) / 3.5);
    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    if (!pressed)
        painter.fillPath(path.translated(1, 2), QColor(0, 0, 0, 70));

    Look look = buttonLook(button.caption);
    // Hover lightens both ends by 18%; pressed darkens them slightly and swaps top and bottom, so
    // the gradient runs the other way.
    if (state == State::Hover)
        look = { look.top.lighter(118), look.bottom.lighter(118) };
    else if (pressed)
        look = { look.bottom.darker(110), look.top.darker(108) };
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, look.top);
    fill.setColorAt(1, look.bottom);
    painter.fillPath(path, fill);
    // A gloss on the upper half, lighter under the mouse.
    QPainterPath gloss;
    // The gloss covers the upper half of the body, 2 pixels in from its sides and top.
    gloss.addRoundedRect(body.adjusted(2, 2, -2, -body.height() / 2), radius * 0.8, radius * 0.8);
    painter.fillPath(gloss, QColor(255, 255, 255, state == State::Hover ? 70 : 45));
    painter.setPen(QPen(QColor(255, 255, 255, state == State::Hover ? 255 : 190), state == State::Hover ? 1.8 : 1.2));
    painter.drawPath(path);

    const bool forward = button.caption == QStringLiteral("下一步");
    const bool back = button.caption == QStringLiteral("上一步");
    QRect textBox = body.toRect().adjusted(4, 1, -4, -1);
    // Chevrons go only on the next and back captions, and only when the body is at least 70 wide;
    // the text box then gives up 14 pixels on the chevron's side.
    if ((forward || back) && body.width() >= 70) {
        drawChevron(painter, body, forward);
        textBox.adjust(back ? 14 : 0, 0, forward ? -14 : 0, 0);
    }
    // The largest text size is half the button height, capped at 22, so a 30-high button gets at
    // most 15.
    drawFitted(painter, textBox, button.caption, std::min(22, button.size.height() / 2), Qt::white);
    // The painter is ended before the pixels are rewritten for the disabled state.
    painter.end();

    if (state == State::Disabled) {
        // Greyed and faded, keeping the shape.
        QImage grey = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < grey.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
            for (int x = 0; x < grey.width(); ++x) {
                // Grey levels are squeezed into 150 to 235: black maps to 150 and white to 235.
                // Alpha is cut to three fifths, so 255 becomes 153.
                const int value = 150 + qGray(line[x]) / 3;
                line[x] = qRgba(value, value, value, qAlpha(line[x]) * 3 / 5);
            }
        }
        image = grey.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return image;
}

/// A page's title: large white letters on a band of the title bars' blue that ends in an arrow pointing on,
/// so the title reads as the continuation of the mode banner beside it; the rest of the picture stays clear.
QImage titlePicture(const ButtonSpec& title)
{
    QImage image(title.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int height = title.size.height();
    // The arrow tip is half the height long, so its edges rise to the middle at 45 degrees.
    const int tip = height / 2;
    constexpr int kInset = 14;
    // The largest size up to 30 pixels whose band fits the picture.
    int size = std::min(30, height / 2);
    int textWidth = 0;
    for (; size > 12; --size) {
        textWidth = QFontMetrics(uiFont(size, true)).horizontalAdvance(title.caption);
        if (kInset + textWidth + kInset + tip <= title.size.width())
            break;
    }
    // The band's straight part never reaches past width minus tip, so the arrow stays in the
    // picture. With width 300, height 40 and text 100 wide, tip is 20, end 128 and the arrow's
    // point 148.
    const qreal end = std::min<qreal>(kInset + textWidth + kInset, title.size.width() - tip);
    QPainterPath band;
    band.moveTo(0, 0);
    band.lineTo(end, 0);
    band.lineTo(end + tip, height / 2.0);
    band.lineTo(end, height);
    band.lineTo(0, height);
    band.closeSubpath();
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0, QColor(0x3f6fc0)); // white on it: a contrast of 4.9 to 1, on the bottom one of 7.3
    fill.setColorAt(1, QColor(0x2b559e));
    painter.fillPath(band, fill);
    QLinearGradient gloss(0, 0, 0, height / 2.0);
    gloss.setColorAt(0, QColor(255, 255, 255, 50));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillPath(band, gloss);

    // The text runs from the inset to the end of the straight part, centred vertically.
    const QRect text(kInset, 0, int(end) - kInset, height);
    painter.setFont(uiFont(size, true));
    // A translucent shadow copy one right and two down goes under the white text.
    painter.setPen(QColor(0, 0, 0, 90));
    painter.drawText(text.translated(1, 2), Qt::AlignLeft | Qt::AlignVCenter, title.caption);
    painter.setPen(Qt::white);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, title.caption);
    return image;
}

/// Lays every button in its four states, and every title in its one, on one sheet, row by row, and writes the
/// sheet and its index.
bool saveButtonSheet(const std::set<ButtonSpec>& buttons, const QDir& folder)
{
    using State = ButtonPictures::State;
    const std::vector<State> states = { State::Normal, State::Hover, State::Pressed, State::Disabled };
    constexpr int kSheetWidth = 1024;
    struct Placed
    {
        QImage image;
        QPoint at;
        QString line;
    };
    std::vector<Placed> placed;
    QPoint cursor(0, 0);
    int rowHeight = 0;
    for (const ButtonSpec& button : buttons) {
        // A title gets only the Title state; a button gets the four states in turn, each as its
        // own picture, side by side.
        for (const State state : button.title ? std::vector<State> { State::Title } : states) {
            // When a picture would pass the 1024-pixel width, it moves to a new row, which starts
            // below the tallest picture of the row before.
            if (cursor.x() + button.size.width() > kSheetWidth) {
                cursor = QPoint(0, cursor.y() + rowHeight);
                rowHeight = 0;
            }
            // An index line holds state name, x, y, width, height and caption, joined by tabs; a
            // 90×30 hover picture at (90, 0) gives its state name, 90, 0, 90, 30 and its caption.
            const QString line = QStringList { ButtonPictures::stateName(state), QString::number(cursor.x()),
                QString::number(cursor.y()), QString::number(button.size.width()),
                QString::number(button.size.height()), button.caption }
                                     .join(QLatin1Char('\t'));
            placed.push_back({ button.title ? titlePicture(button) : buttonPicture(button, state), cursor, line });
            cursor.rx() += button.size.width();
            rowHeight = std::max(rowHeight, button.size.height());
        }
    }
    // The sheet's height is the last row's top plus that row's height, at least 1, so an empty set
    // still gives a valid image.
    QImage sheet(kSheetWidth, std::max(1, cursor.y() + rowHeight), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    QStringList index;
    // The index lines come in the same order the pictures were placed.
    for (const Placed& picture : placed) {
        painter.drawImage(picture.at, picture.image);
        index << picture.line;
    }
    painter.end();
    QFile file(folder.filePath(QStringLiteral("buttons.txt")));
    // The index is written before the sheet, and a failed index returns before the sheet is saved.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write((index.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0) {
        std::fprintf(stderr, "quellon_menuart: cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return save(sheet, folder, QStringLiteral("buttons.png"));
}

} // namespace

int main(int argc, char** argv)
{
    // A QGuiApplication, not just a core application, is needed for fonts and text drawing with
    // QPainter.
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Exit code 2 is kept for wrong usage; every other failure ends with 1.
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: quellon_menuart <TFormMenu2.ui> <output folder> [<form .ui file> ...]\n");
        return 2;
    }
    QString error;
    const std::vector<Spot> spots = readSpots(args.at(1), &error);
    // A file without any hot spots fails just as a parse error does.
    if (!error.isEmpty() || spots.empty()) {
        std::fprintf(
            stderr, "quellon_menuart: %s\n", qPrintable(error.isEmpty() ? QStringLiteral("no hot spots") : error));
        return 1;
    }
    QDir folder(args.at(2));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "quellon_menuart: cannot create %s\n", qPrintable(args.at(2)));
        return 1;
    }
    // The menu picture covers its whole panel; the start picture sits at (1, -12) in a panel at (-1, 0).
    bool ok = save(panelPicture(spots, QStringLiteral("PanelMemu2"), QSize(800, 640), QPoint(0, 0),
                       QStringLiteral("國小題庫 ‧ 主選單")),
        folder, QStringLiteral("menu_panel.png"));
    // Each save is tried even after an earlier one failed, since save comes first in the &&; ok
    // only records that something failed.
    ok = save(panelPicture(spots, QStringLiteral("PanelMenu"), QSize(800, 652), QPoint(1, -12),
                  QStringLiteral("請選擇安裝或直接執行")),
             folder, QStringLiteral("start_panel.png"))
        && ok;
    // One banner per mode, written as banner_1.png to banner_8.png.
    for (int mode = 1; mode <= 8; ++mode)
        ok = save(banner(mode), folder, QStringLiteral("banner_%1.png").arg(mode)) && ok;
    ok = save(progressBackground(), folder, QStringLiteral("outform_back.png")) && ok;
    for (const Spot& spot : spots) {
        if (spot.ownPicture)
            ok = save(ownPicture(spot), folder, spot.name + QStringLiteral(".png")) && ok;
    }
    std::set<ButtonSpec> buttons;
    // All form files after the second argument feed one set, so shared buttons are drawn once. One
    // unreadable file stops the program before the button sheet is written.
    for (const QString& uiFile : args.mid(3)) {
        if (!readButtons(uiFile, buttons, &error)) {
            std::fprintf(stderr, "quellon_menuart: %s\n", qPrintable(error));
            return 1;
        }
    }
    // The sheet and its index go into a buttons subfolder of the output folder.
    QDir buttonFolder(folder.filePath(QStringLiteral("buttons")));
    if (!buttonFolder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "quellon_menuart: cannot create %s\n", qPrintable(buttonFolder.path()));
        return 1;
    }
    ok = saveButtonSheet(buttons, buttonFolder) && ok;
    return ok ? 0 : 1;
}
