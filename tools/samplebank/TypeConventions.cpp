/*
 * Answers the type-code questions of TypeConventions.h by looking codes up in fixed lists, chosen
 * first by subject code: "CH" alone, the five subjects of kBracketSubjects, the English series,
 * and all others. The indent functions build on each other: figureWidthPt takes the column width
 * less textIndentCm converted to points.
 */
#include "TypeConventions.h"

#include <QStringList>

namespace TypeConventions {

namespace {

// 72 points per inch divided by 2.54 cm per inch.
constexpr double kPointsPerCm = 28.34646;

// The quiz export's lists.
const QStringList kEnglishExported
    = { QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("34"), QStringLiteral("36"), QStringLiteral("40"),
          QStringLiteral("48"), QStringLiteral("55"), QStringLiteral("56"), QStringLiteral("57"), QStringLiteral("58"),
          QStringLiteral("68"), QStringLiteral("75"), QStringLiteral("76"), QStringLiteral("87") };
const QStringList kEnglishTrueFalse = { QStringLiteral("22"), QStringLiteral("58"), QStringLiteral("76") };
const QStringList kMainTypeExported = { QStringLiteral("11"), QStringLiteral("55"), QStringLiteral("56"),
    QStringLiteral("57"), QStringLiteral("58"), QStringLiteral("59"), QStringLiteral("60"), QStringLiteral("61"),
    QStringLiteral("62"), QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3"), QStringLiteral("b4"),
    QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3"), QStringLiteral("B4") };
const QStringList kOtherExported = { QStringLiteral("37"), QStringLiteral("38") };

// The answer bracket: Chinese has a list of its own, the subjects below share one.
const QStringList kChineseBracketed = { QStringLiteral("11"), QStringLiteral("55"), QStringLiteral("56"),
    QStringLiteral("57"), QStringLiteral("58"), QStringLiteral("59"), QStringLiteral("60"), QStringLiteral("91"),
    QStringLiteral("92"), QStringLiteral("93") };
const QStringList kOtherBracketed = { QStringLiteral("37"), QStringLiteral("38"), QStringLiteral("96") };
const QStringList kBracketSubjects
    = { QStringLiteral("MA"), QStringLiteral("LI"), QStringLiteral("SO"), QStringLiteral("NA"), QStringLiteral("PE") };
const QStringList kEnglishSeries = { QStringLiteral("GGS"), QStringLiteral("EFM"), QStringLiteral("EZI"),
    QStringLiteral("EYH"), QStringLiteral("EVL"), QStringLiteral("ENZ"), QStringLiteral("ESZ"), QStringLiteral("EAP"),
    QStringLiteral("ESS") };

bool isChinese(const QString& subject) { return subject == u"CH"; }

} // namespace

Answer exported(const QString& subject, const QString& type, bool hasMainTypes)
{
    // Subjects starting with "E" or "GG" never reach the lists below. Every listed English type
    // that is not true/false counts as a choice.
    if (subject.startsWith(u'E') || subject.startsWith(u"GG")) {
        if (!kEnglishExported.contains(type))
            return Answer::None;
        return kEnglishTrueFalse.contains(type) ? Answer::TrueFalse : Answer::Choice;
    }
    const QStringList& list = hasMainTypes ? kMainTypeExported : kOtherExported;
    if (!list.contains(type))
        return Answer::None;
    // In the other lists only "37" and Chinese "11" are true/false. So "MA" with main types
    // exports "11" as a choice, while "CH" exports it as true/false.
    const bool trueFalse = type == u"37" || (isChinese(subject) && type == u"11");
    return trueFalse ? Answer::TrueFalse : Answer::Choice;
}

bool hasBracketRule(const QString& subject)
{
    return isChinese(subject) || kBracketSubjects.contains(subject) || kEnglishSeries.contains(subject);
}

bool bracketed(const QString& subject, const QString& type, const QString& webMark)
{
    const bool web = webMark == u"Y";
    // For Chinese, "02" and "06" are never bracketed, even with the web mark "Y". Any other type
    // is bracketed when it is listed or marked.
    if (isChinese(subject))
        return type != u"02" && type != u"06" && (kChineseBracketed.contains(type) || web);
    if (kBracketSubjects.contains(subject))
        return kOtherBracketed.contains(type) || web;
    // English series subjects are bracketed only by the web mark. Subjects outside all three
    // groups never are.
    return kEnglishSeries.contains(subject) && web;
}

IndentRange indentRange(bool isBracketed)
{
    if (isBracketed)
        return { kBracketWidthCm, 2.5 };
    return { 0.5, 1.5 };
}

double textIndentCm(const QString& level, const QString& subject, bool isBracketed, double sectionSpace)
{
    const bool shifted = isChinese(subject) || (level == u"1" && subject == u"SO");
    // For "MA" unbracketed with a section_space of 1.0, this gives 1.5. For a bracketed type, or
    // any "CH" type, it gives the section_space itself.
    return isBracketed || shifted ? sectionSpace : sectionSpace + 0.5;
}

double figureWidthPt(const QString& level, const QString& subject, bool isBracketed, double sectionSpace)
{
    // Example: 244.55 - 1.5 * 28.34646 ≈ 202.0 points for the unbracketed "MA" case above.
    return kColumnWidthPt - textIndentCm(level, subject, isBracketed, sectionSpace) * kPointsPerCm;
}

} // namespace TypeConventions
