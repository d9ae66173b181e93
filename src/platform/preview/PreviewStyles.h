#pragma once

#include "platform/word/model/XmlElement.h"

#include <QHash>
#include <QString>

class DocModel;

/// The formatting a paragraph or run gets from the document's defaults and styles, with the direct
/// formatting laid over it: later levels replace a property element, except the attributes of w:rFonts,
/// w:ind and w:spacing, which are merged one by one (a style may set the East Asian font alone; a font set
/// later replaces the theme font of its slot).
class PreviewStyles
{
public:
    explicit PreviewStyles(DocModel& model);

    /// The paragraph properties of a paragraph with the direct properties `pPr` (w:pPr).
    XmlElement paragraphProps(const XmlElement& pPr) const;
    /// The run properties of a run with the direct properties `rPr` in a paragraph whose w:pPr is `pPr`.
    XmlElement runProps(const XmlElement& pPr, const XmlElement& rPr) const;
    /// The table properties of a table with the direct properties `tblPr` (borders and cell margins of its
    /// table style included).
    XmlElement tableProps(const XmlElement& tblPr) const;
    /// The font a theme font attribute value stands for ("minorEastAsia" ...), read once.
    QString themeFont(const QString& value) const;

    /// Lays `over` on `base` as described above.
    static void merge(XmlElement& base, const XmlElement& over);

private:
    struct Style
    {
        QString type;
        QString basedOn;
        XmlElement pPr { QStringLiteral("w:pPr") };
        XmlElement rPr { QStringLiteral("w:rPr") };
        XmlElement tblPr { QStringLiteral("w:tblPr") };
    };
    /// The style and its ancestors, the farthest first.
    std::vector<const Style*> chain(const QString& styleId, const QString& type) const;

    DocModel& m_model;
    QHash<QString, Style> m_styles;
    QHash<QString, QString> m_defaults; ///< style type -> id of the default style of that type
    XmlElement m_defaultPPr { QStringLiteral("w:pPr") };
    XmlElement m_defaultRPr { QStringLiteral("w:rPr") };
    mutable QHash<QString, QString> m_themeFonts;
};
