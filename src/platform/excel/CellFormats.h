#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

/// What the stand-in needs of a workbook's cell formats (xl/styles.xml) to size rows as Excel does: per
/// cell style, whether its text wraps and the size of its font.
class CellFormats
{
public:
    /// The formats of a styles part; an empty or unreadable part gives Excel's defaults (no wrapping, 11 pt).
    static CellFormats parse(const QByteArray& stylesXml);

    bool wraps(int styleIndex) const;
    /// Points; the workbook's default font size for a style it does not have.
    double fontSize(int styleIndex) const;
    /// The size of the workbook's default font, which the column widths are measured in.
    double defaultFontSize() const { return m_defaultFontSize; }

    /// The number of lines a wrapping cell shows `text` in, in a column `widthChars` wide (Excel's width unit,
    /// one digit of the default font) at `fontSize`: words stay whole unless wider than the line, East Asian
    /// characters take two digits and may break anywhere, a line break starts a new line.
    int lineCount(const QString& text, double widthChars, double fontSize) const;

private:
    struct Style
    {
        bool wrap = false;
        double fontSize = 11;
    };
    std::vector<Style> m_styles;
    double m_defaultFontSize = 11;
};
