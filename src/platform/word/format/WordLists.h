#pragma once

#include "platform/word/format/WordFormat.h"

#include <QString>

#include <array>
#include <memory>

class WordDocument;
struct LiveRange;

/// One level of a list template of the application's galleries. It lives as long as the application and
/// is edited in place: what a caller does not set keeps its earlier value. Positions are points.
class WordListLevel
{
public:
    explicit WordListLevel(int level);

    /// WdListNumberStyle: 0 arabic, 1 upper roman, 2 lower roman, 3 upper letter, 4 lower letter,
    /// 5 ordinal, 14 full-width arabic, 22 arabic with a leading zero, 23 bullet.
    void NumberStyle(int value);
    int NumberStyle() const { return m_numberStyle; }
    /// "%1." and the like: %1 is the level's number.
    void NumberFormat(const QString& value) { m_numberFormat = value; }
    QString NumberFormat() const { return m_numberFormat; }
    /// WdTrailingCharacter: 0 tab, 1 space, 2 nothing.
    void TrailingCharacter(int value);
    /// WdListLevelAlignment: 0 left, 1 center, 2 right.
    void Alignment(int value);
    void NumberPosition(double points) { m_numberPosition = points; }
    double NumberPosition() const { return m_numberPosition; }
    /// May be negative (text left of the margin).
    void TextPosition(double points) { m_textPosition = points; }
    double TextPosition() const { return m_textPosition; }
    /// 9999999 (wdUndefined) sets no tab stop.
    void TabPosition(double points) { m_tabPosition = points; }
    void ResetOnHigher(int value) { m_resetOnHigher = value; }
    void StartAt(int value) { m_startAt = value; }
    int StartAt() const { return m_startAt; }
    /// The paragraph style linked to the level; empty for none.
    void LinkedStyle(const QString& value) { m_linkedStyle = value; }
    WordFont Font();

    /// The level as a w:lvl element of an abstract numbering definition.
    XmlElement toXml() const;

private:
    int m_level; ///< 0-based (w:ilvl)
    int m_numberStyle = 0;
    QString m_numberFormat;
    int m_trailingCharacter = 0;
    int m_alignment = 0;
    double m_numberPosition = 0;
    double m_textPosition = 0;
    double m_tabPosition = 9999999;
    int m_resetOnHigher = 0;
    int m_startAt = 1;
    QString m_linkedStyle;
    XmlElement m_runProps { QStringLiteral("w:rPr") };
};

/// A list template of a gallery: nine levels.
class WordListTemplate
{
public:
    WordListTemplate(int gallery, int index);
    /// 1 to 9; WordError otherwise.
    WordListLevel& ListLevels(int index);
    const WordListLevel& level(int index) const { return *m_levels[size_t(index)]; }
    /// The code written as w:tmpl of the lists made from this template: it tells them apart in a document.
    QString code() const;

private:
    int m_gallery;
    int m_index;
    std::array<std::unique_ptr<WordListLevel>, 9> m_levels;
};

/// A list gallery: seven list templates.
class WordListGallery
{
public:
    explicit WordListGallery(int gallery);
    /// 1 to 7; WordError otherwise.
    WordListTemplate& ListTemplates(int index);

private:
    std::array<std::unique_ptr<WordListTemplate>, 7> m_templates;
};

/// The application's three galleries (bullets 1, numbers 2, outline numbers 3).
class WordListGalleries
{
public:
    WordListGalleries();
    WordListGallery& item(int index);

private:
    std::array<std::unique_ptr<WordListGallery>, 3> m_galleries;
};

/// Word's ListFormat of a range: list numbering of the paragraphs the range touches.
class WordListFormat
{
public:
    WordListFormat(WordDocument& document, std::shared_ptr<LiveRange> span);

    /// With continuePreviousList false: a new list (w:num with a start override over an abstract
    /// definition holding a snapshot of the template's levels; equal snapshots share one definition)
    /// numbers the touched paragraphs and the paragraphs after them that belonged to the first touched
    /// paragraph's list. True joins the list of the nearest earlier paragraph numbered from this template
    /// (as false when there is none). applyTo 1 (wdListApplyToSelection) and 0 (whole list) both number
    /// the touched paragraphs; other values are refused.
    void ApplyListTemplate(const WordListTemplate& listTemplate, bool continuePreviousList = false, int applyTo = 0,
        int defaultListBehavior = 1);
    /// Takes the numbering off the touched paragraphs.
    void RemoveNumbers(int numberType = 1);

private:
    WordDocument* m_document;
    std::shared_ptr<LiveRange> m_span;
};
