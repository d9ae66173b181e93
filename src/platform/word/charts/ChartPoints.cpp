/*
 * Flags a chart part whose points exceed kMaxPoints by index, by stated count or by c:pt children
 * under one element, returning a message naming the part; XML that fails to load gives an empty
 * string.
 */
#include "platform/word/charts/ChartPoints.h"

#include "platform/opc/OpcXml.h"

#include <cstring>

namespace ChartPoints {

QString fault(const QByteArray& xml, const QString& partName)
{
    pugi::xml_document doc;
    if (!OpcXml::load(doc, xml))
        return {};
    bool beyond = false;
    OpcXml::walk(
        doc.document_element(),
        [&](const pugi::xml_node& node) {
            const char* name = node.name();
            if (std::strcmp(name, "c:pt") == 0) {
                // Indices start at 0, so idx 500 is the 501st point and too many, while a
                // c:ptCount of 500 still passes.
                beyond = beyond || node.attribute("idx").as_llong() >= kMaxPoints;
            } else if (std::strcmp(name, "c:ptCount") == 0) {
                beyond = beyond || node.attribute("val").as_llong() > kMaxPoints;
            } else if (!beyond && node.child("c:pt")) {
                // A cache without its count, or one whose points repeat their numbers, is counted as written.
                qint64 points = 0;
                // Counting stops at kMaxPoints + 1, enough to decide, so millions of points cost
                // at most 501 steps.
                for (pugi::xml_node pt = node.child("c:pt"); pt && points <= kMaxPoints; pt = pt.next_sibling("c:pt"))
                    ++points;
                beyond = points > kMaxPoints;
            }
        },
        [](const pugi::xml_node&) {});
    return beyond ? QStringLiteral("圖表資料點超過 %1 個: %2").arg(kMaxPoints).arg(partName) : QString();
}

} // namespace ChartPoints
