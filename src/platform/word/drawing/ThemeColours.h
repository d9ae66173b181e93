#pragma once

#include "platform/word/charts/ChartStyleDefaults.h"
#include "platform/word/model/XmlElement.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QString>

#include <map>
#include <optional>

#include <pugixml.hpp>

class DocModel;

/// A document's theme as what its content takes from it: the colours of its colour scheme (as its settings map
/// text and background onto them), the fills and lines of its shape styles and its fonts. resolve() writes content
/// coloured from the theme in the colours the theme gives, so the content prints the same in a document of
/// another theme or of none (a paper holds questions of many documents).
///
/// The theme is read when content first asks for it.
class ThemeColours
{
public:
    explicit ThemeColours(const DocModel& model)
        : m_model(model)
    {
    }

    /// The colour a scheme colour stands for: a DrawingML name ("accent1", "tx1", "bg2", "dk1", "hlink") or a
    /// WordprocessingML one ("accent1", "text1", "background2", "dark1", "hyperlink"); nullopt when the theme
    /// does not give it. Dark 1 and light 1 are black and white where the theme gives none, as in Word's themes.
    std::optional<QColor> scheme(const QString& name) const;

    /// Writes every colour under `element` that comes from the theme as the colour it stands for: DrawingML
    /// scheme colours with their changes (lumMod, lumOff, tint, shade, satMod; alpha and others stay with the
    /// colour), the fill and line a shape takes from its style (wps:style) where its own properties give none,
    /// the theme's fonts that DrawingML text names ("+mn-lt"), and WordprocessingML theme colours with their tint
    /// and shade (text, underline, shading, borders). A colour the theme does not give stays as it is. Returns
    /// whether anything changed.
    bool resolve(XmlElement& element) const;

    /// Writes the colour that the style of `shape` (wps:style's font reference) gives the text it holds on the runs
    /// of `content` (its text, or a copy of it) that give no colour of their own: Word shows the label of a shape of
    /// its default style white on the fill, which a reader of the text alone prints black. Returns whether anything
    /// changed.
    bool colourText(XmlElement& content, const XmlElement& shape) const;

    /// resolve() on the XML of a whole part (a chart, a diagram's drawing); empty when nothing changed or the part
    /// is no XML.
    QByteArray resolvePart(const QByteArray& bytes) const;

    /// The chart at `chartPart` of the document's package as the document shows it: what its series, points,
    /// gridlines, axes and areas take from its style and colour parts by default written into it
    /// (ChartStyleDefaults), its caches each saying how many points they hold (ChartCaches), then resolve()d. Empty
    /// when the part is no XML. Throws WordError (chartFault()'s reason) where the style would write more into the
    /// chart than a chart may take.
    QByteArray resolveChart(const QString& chartPart) const;
    /// Why resolveChart() refuses the chart at `chartPart`: what its style and colour parts give its points comes to
    /// more than ChartStyleDefaults::kMaxWrittenElements. Empty when it does not.
    QString chartFault(const QString& chartPart) const;

private:
    ChartStyleDefaults::Outcome styleChart(const QString& chartPart, pugi::xml_document& chart) const;
    void load() const;
    bool resolveDrawingColour(XmlElement& colour) const;
    bool applyStyle(XmlElement& shape) const;
    /// The theme's fill or line style (1001 on: background fill) that a shape's style names by index, holding no
    /// relationship of the theme's (a picture fill becomes one of the placeholder colour); null when the theme has
    /// none. Each entry is read once.
    const XmlElement* themeEntry(int index, bool line) const;
    bool resolveWordColours(XmlElement& element) const;
    bool resolveTypeface(XmlElement& font) const;

    const DocModel& m_model;
    mutable bool m_loaded = false;
    mutable pugi::xml_document m_theme;
    mutable QHash<QString, QColor> m_colours; ///< by the scheme's element names ("accent1", "dk1", "lt2", ...)
    mutable QHash<QString, QString> m_mapping; ///< "bg1", "tx1", "bg2", "tx2" -> the scheme's names
    mutable QHash<QString, QString> m_fonts; ///< theme font values ("minorHAnsi") -> font names
    mutable std::map<int, std::optional<XmlElement>> m_entries; ///< themeEntry()'s, lines by negative index
};
