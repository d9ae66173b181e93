#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <optional>

class DocModel;

/// The list numbers and bullets of a document as its numbering part defines them, counted paragraph by
/// paragraph in the order they are asked for. Lengths are in points.
class PreviewNumbering
{
public:
    explicit PreviewNumbering(DocModel& model);

    /// What stands before a numbered paragraph.
    struct Label
    {
        QString text; ///< the number or bullet as it prints ("1.", "(2)", "一、", "•")
        /// 0 a tab, 1 a space, 2 nothing between the label and the text
        int suffix = 0;
        /// The level's indents (nullopt where the level sets none).
        std::optional<double> left;
        std::optional<double> firstLine; ///< negative for a hanging indent
        QString font; ///< the Latin font the level names for its label, empty for the paragraph's
    };

    /// The label of the next paragraph of list `numId` at level `level` (0 to 8): the level's text with each
    /// "%n" replaced by the count of level n; nullopt for no list (numId 0, or one the part does not define).
    std::optional<Label> next(const QString& numId, int level);

    /// `n` written in Word's number format `format` (decimal, upperRoman, taiwaneseCountingThousand, ...).
    static QString format(int n, const QString& format);

private:
    struct Level
    {
        int start = 1;
        QString format = QStringLiteral("decimal");
        QString text;
        int suffix = 0;
        std::optional<double> left;
        std::optional<double> firstLine;
        QString font;
    };
    using Levels = std::array<Level, 9>;
    struct List
    {
        QString counterKey; ///< lists of one abstract definition count on together, unless one restarts
        Levels levels;
    };
    struct Counter
    {
        std::array<int, 9> counts {};
        std::array<bool, 9> started {};
    };

    QHash<QString, List> m_lists;
    QHash<QString, Counter> m_counters;
};
