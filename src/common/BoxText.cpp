#include "paper/BoxText.h"

#include "platform/word/WordMeasures.h"

#include <algorithm>
#include <cmath>

BoxText::BoxText(const XmlElement& box)
{
    int halfPoints = 0;
    if (const XmlElement* text = box.child(u"wps:txbx"))
        text->forEach([&](const XmlElement& e) {
            if (e.name == u"w:sz")
                halfPoints = std::max(halfPoints, WordMeasures::twips(e.attribute(u"w:val")));
        });
    if (halfPoints > 0)
        size = halfPoints / 2.0;
    if (const XmlElement* text = box.child(u"wps:txbx"))
        length = lengthOf(text->innerText());
    const XmlElement* body = box.child(u"wps:bodyPr");
    const auto inset = [body](QStringView side, qint64 fallback) {
        return double(body && body->hasAttribute(side) ? WordMeasures::emu(body->attribute(side)).value_or(0)
                                                       : fallback)
            / 12700;
    };
    insetsAcross = inset(u"tIns", kTopInset) + inset(u"bIns", kTopInset);
    insetsAlong = inset(u"lIns", kSideInset) + inset(u"rIns", kSideInset);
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
    return std::max(1.0, std::ceil(lengthOf(text) / std::max(size, width))) * (chinese ? line() : size * 1.2);
}

double BoxText::linesIn(double room) const { return std::max(1.0, std::ceil(length / std::max(size, room))); }
