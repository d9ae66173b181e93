#include "platform/excel/CellFormats.h"

#include "platform/opc/OpcXml.h"

#include <QStringList>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace {

/// Width of a character in digits of its font: East Asian characters are as wide as two.
int units(QChar c) { return c.unicode() < 0x1100 ? 1 : 2; }

} // namespace

CellFormats CellFormats::parse(const QByteArray& stylesXml)
{
    CellFormats formats;
    pugi::xml_document doc;
    if (stylesXml.isEmpty() || !OpcXml::load(doc, stylesXml))
        return formats;
    const pugi::xml_node root = doc.document_element();
    std::vector<double> fontSizes;
    for (pugi::xml_node font : root.child("fonts").children("font"))
        fontSizes.push_back(font.child("sz").attribute("val").as_double(11));
    if (!fontSizes.empty())
        formats.m_defaultFontSize = fontSizes.front();
    for (pugi::xml_node xf : root.child("cellXfs").children("xf")) {
        const size_t font = xf.attribute("fontId").as_uint(0);
        Style style;
        style.wrap = xf.child("alignment").attribute("wrapText").as_bool(false);
        style.fontSize = font < fontSizes.size() ? fontSizes[font] : formats.m_defaultFontSize;
        formats.m_styles.push_back(style);
    }
    return formats;
}

bool CellFormats::wraps(int styleIndex) const
{
    return styleIndex >= 0 && size_t(styleIndex) < m_styles.size() && m_styles[size_t(styleIndex)].wrap;
}

double CellFormats::fontSize(int styleIndex) const
{
    if (styleIndex < 0 || size_t(styleIndex) >= m_styles.size())
        return m_defaultFontSize;
    return m_styles[size_t(styleIndex)].fontSize;
}

int CellFormats::lineCount(const QString& text, double widthChars, double fontSize) const
{
    // A cell keeps a little room on either side of its text: about one digit.
    const double capacity = std::max(1.0, (widthChars - 1) * m_defaultFontSize / std::max(1.0, fontSize));
    int lines = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        ++lines;
        double used = 0;
        auto place = [&](double width) {
            if (used > 0 && used + width > capacity) {
                ++lines;
                used = 0;
            }
            used += width;
        };
        // Latin words break after a space or a hyphen; East Asian characters break anywhere.
        for (qsizetype i = 0; i < paragraph.size();) {
            const QChar c = paragraph.at(i);
            if (c == QLatin1Char(' ')) {
                used = std::min(capacity, used + 1);
                ++i;
                continue;
            }
            if (units(c) == 2) {
                place(2);
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < paragraph.size() && paragraph.at(end) != QLatin1Char(' ') && units(paragraph.at(end)) == 1) {
                ++end;
                if (paragraph.at(end - 1) == QLatin1Char('-'))
                    break;
            }
            const double word = double(end - i);
            if (word <= capacity) {
                place(word);
            } else {
                // A word wider than the line is cut where the line ends.
                for (qsizetype k = i; k < end; ++k)
                    place(1);
            }
            i = end;
        }
    }
    return std::max(lines, 1);
}
