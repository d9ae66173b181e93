/*
 * Builds a paper's title line from the page's title edits, and the tags that mark a paper's
 * variants. buildTitle joins school, subject, the variant tag, grade and class, then the trailer;
 * gradePart fills each of grade and class.
 */
#include "paper/TitleLine.h"

#include "common/TextHelpers.h"

namespace TitleLine {

namespace {

const QString kIdeographicSpace = QStringLiteral("\u3000");

/// Grade or class: "___" + unit when empty; a whole number in full-width digits; other text as typed.
QString gradePart(const QString& text, const QString& unit)
{
    if (text.isEmpty())
        return QStringLiteral("___") + unit + QLatin1Char(' ');
    // Only text toInt accepts as a whole number is converted; "3" becomes a full-width three, "3甲"
    // stays as typed.
    bool number = false;
    text.toInt(&number);
    const QString shown = number ? NumberToChineseText(text, QStringLiteral("1")) : text;
    return shown + QLatin1Char(' ') + unit + QLatin1Char(' ');
}

} // namespace

QString variantTag(int variant, const QString& style)
{
    // The tag letter or digit is an offset from the first: variant 3 gives "Ｃ" or "３"; variants
    // outside 1 to 5 get no tag.
    if (variant < 1 || variant > 5)
        return {};
    if (style == kSameQuestions)
        return QStringLiteral(" ") + QChar(u'Ａ' + variant - 1) + QStringLiteral("卷 ");
    if (style == kPartialReplacement)
        return QStringLiteral(" 第") + QChar(u'１' + variant - 1) + QStringLiteral("卷 ");
    return {};
}

QString variantLabel(int variant, const QString& style)
{
    if (style == kSameQuestions && variant >= 1 && variant <= 5)
        return QStringLiteral(" ") + QChar(u'Ａ' + variant - 1) + QStringLiteral("卷");
    // Not bounded to 1 to 5, with ASCII digits: variant 7 gives " 第7卷".
    if (style == kPartialReplacement)
        return QStringLiteral(" 第") + QString::number(variant) + QStringLiteral("卷");
    return {};
}

QString buildTitle(const TitleEdits& edits, int variant, const QString& style)
{
    // An empty school leaves two ideographic spaces, a blank to fill in by hand.
    QString title = edits.school.isEmpty() ? kIdeographicSpace.repeated(2) : edits.school;
    title += QStringLiteral(" 國小 ");
    if (edits.subject.isEmpty())
        title += kIdeographicSpace.repeated(3) + QStringLiteral("考試卷 ");
    else
        title += edits.subject + QStringLiteral(" 考試卷 ");
    title += variantTag(variant, style);
    title += gradePart(edits.grade, QStringLiteral("年"));
    title += gradePart(edits.classNo, QStringLiteral("班"));
    return title + edits.trailer;
}

} // namespace TitleLine
