/*
 * Measures Word text boxes, DrawingML through the constructor and VML through ofVml. Both take the
 * largest size and the text's length from measure, then the insets, in points. The line methods
 * divide that length by a line's room.
 */
#include "common/BoxText.h"

#include "platform/word/model/WordMeasures.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

BoxText::BoxText(const XmlElement& box)
{
    if (const XmlElement* text = box.child(u"wps:txbx"))
        measure(*text);
    const XmlElement* body = box.child(u"wps:bodyPr");
    const auto inset = [body](QStringView side, qint64 fallback) {
        return double(body && body->hasAttribute(side) ? WordMeasures::emu(body->attribute(side)).value_or(0)
                                                       : fallback)
            / 12700;
    };
    // Insets are in EMU, 12700 to a point: with none written, above and below give 45720 / 12700 =
    // 3.6 each, 7.2 in all. An inset written but unreadable counts as 0, not as the default.
    insetsAcross = inset(u"tIns", kTopInset) + inset(u"bIns", kTopInset);
    insetsAlong = inset(u"lIns", kSideInset) + inset(u"rIns", kSideInset);
}

BoxText BoxText::ofVml(const XmlElement& textbox)
{
    BoxText text;
    if (const XmlElement* content = textbox.child(u"w:txbxContent"))
        text.measure(*content);
    // VML's insets: left, top, right, bottom, each 0.1 inch either side and 0.05 inch above and below where left out.
    const QStringList written = textbox.attribute(u"inset").split(QLatin1Char(','));
    const auto inset = [&written](int i, qint64 fallback) {
        const QString value = i < written.size() ? written[i].trimmed() : QString();
        return value.isEmpty() ? fallback / 12700.0 : WordMeasures::vmlPoints(value, 0.75).value_or(fallback / 12700.0);
    };
    text.insetsAlong = inset(0, kSideInset) + inset(2, kSideInset);
    text.insetsAcross = inset(1, kTopInset) + inset(3, kTopInset);
    return text;
}

void BoxText::measure(const XmlElement& content)
{
    int halfPoints = 0;
    content.forEach([&](const XmlElement& e) {
        if (e.name == u"w:sz")
            halfPoints = std::max(halfPoints, WordMeasures::twips(e.attribute(u"w:val")));
    });
    // w:sz is in half points, so a largest w:sz of 24 gives 12 points; text with no w:sz keeps the
    // default size of 12.
    if (halfPoints > 0)
        size = halfPoints / 2.0;
    length = lengthOf(content.innerText());
}

bool BoxText::runsAcross(const XmlElement& box)
{
    const XmlElement* body = box.child(u"wps:bodyPr");
    const QString vert = body ? body->attribute(u"vert") : QString();
    return vert.isEmpty() || vert == u"horz";
}

double BoxText::lengthOf(const QString& text) const
{
    double points = 0;
    for (const QChar c : text)
        points += (c.unicode() >= 0x2E80 ? 1.0 : c.isUpper() ? 0.8 : 0.6) * size;
    return points;
}

double BoxText::depthIn(const QString& text, double width) const
{
    const bool chinese = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x2E80; });
    // max(size, width) keeps a line at least one character long, so a zero or negative width
    // cannot divide by zero. "Ab" (16.8) at width 10: ceil(16.8 / 12) = 2 lines of 14.4, so 28.8
    // points.
    return std::max(1.0, std::ceil(lengthOf(text) / std::max(size, width))) * (chinese ? line() : size * 1.2);
}

double BoxText::linesIn(double room) const { return std::max(1.0, std::ceil(length / std::max(size, room))); }
