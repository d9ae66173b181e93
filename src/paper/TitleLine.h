#pragma once

#include <QString>

/// The title line of a paper and the tags of its variants.
namespace TitleLine {

/// The texts of the page's title edits.
struct TitleEdits
{
    QString school; ///< EditT1, before "國小"
    QString subject; ///< EditSubjDesc, before "考試卷"
    QString grade; ///< EditT2, before "年"
    QString classNo; ///< EditT3, before "班"
    QString trailer; ///< EditT4: the seat and name line
};

/// Same-questions variants (Ａ卷 to Ｅ卷) and partial-replacement variants (第１卷 to 第５卷).
inline const QString kSameQuestions = QStringLiteral("1");
inline const QString kPartialReplacement = QStringLiteral("2");

/// The tag a variant adds to the title line: " Ａ卷 " ... " Ｅ卷 " for style "1", " 第１卷 " ... " 第５卷 " for
/// style "2", variants 1 to 5; empty otherwise.
QString variantTag(int variant, const QString& style);

/// The label of a variant in the paper's record and the progress window: " Ａ卷" ... for style "1",
/// " 第" + the number + "卷" for style "2"; empty without a style.
QString variantLabel(int variant, const QString& style);

/// The title line: school and "國小", subject and "考試卷", the variant tag, grade and class (a whole number
/// in full-width digits, any other text as typed, blanks to fill in when empty), then the trailer.
QString buildTitle(const TitleEdits& edits, int variant, const QString& style);

} // namespace TitleLine
