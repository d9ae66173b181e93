/*
 * Rules of the layout page keyed on subject code, school grade, books per grade and composition
 * mode. Every function works only from its arguments.
 */
#include "paper/LayoutOptions.h"

namespace LayoutOptions {

bool isEnglishSubject(const QString& subjCode)
{
    return subjCode.startsWith(QLatin1String("EN")) || subjCode.startsWith(QLatin1String("ES"))
        || subjCode == QLatin1String("EVL") || subjCode == QLatin1String("EAP");
}

QString subjectTitleName(const QString& subjCode, const QString& subjDesc)
{
    if (isEnglishSubject(subjCode))
        return QStringLiteral("英語科");
    if (subjCode.startsWith(QLatin1String("LI")))
        return QStringLiteral("生活課程");
    return subjDesc + QStringLiteral("科");
}

LayoutRadios layoutRadiosFor(const QString& schoGrd, const QString& subjCode, int bookNum)
{
    const bool social = subjCode == QLatin1String("SO");
    const bool elementary = schoGrd == QLatin1String("1");
    const bool junior = schoGrd == QLatin1String("2");
    LayoutRadios radios;
    // One book a grade starts in vertical. More books disable vertical, and only social studies
    // with exactly two books starts horizontal single.
    if (bookNum == 1) {
        radios.selected = social ? kVerticalSingle : kVerticalDouble;
    } else {
        radios.verticalEnabled = false;
        radios.selected = bookNum == 2 && social ? kHorizontalSingle : kHorizontalDouble;
    }
    if (elementary && subjCode == QLatin1String("CH"))
        radios.horizontalEnabled = false;
    // Uses contains, so any junior code holding "SO" matches, not just "SO" itself.
    if (junior && subjCode.contains(QLatin1String("SO"))) {
        radios.horizontalEnabled = true;
    } else if (elementary && social) {
        radios.verticalEnabled = false;
        radios.horizontalEnabled = true;
    }
    // This override comes last, so it wins over the choice made from the book count.
    if ((elementary && subjCode == QLatin1String("LI"))
        || (junior && (subjCode == QLatin1String("EN") || subjCode == QLatin1String("ES"))))
        radios.selected = kHorizontalSingle;
    return radios;
}

QString helpDocument(const QString& composeMode)
{
    if (composeMode == QLatin1String("3"))
        return QStringLiteral("手動命題4.doc");
    if (composeMode == QLatin1String("4"))
        return QStringLiteral("主題命題4.doc");
    if (composeMode == QLatin1String("8"))
        return QStringLiteral("手機閱卷4.doc");
    return QStringLiteral("電腦命題4.doc");
}

bool practiceUnsupported(const QString& subjCode, const QString& checkedLessonSources)
{
    // The tests are plain character searches over the whole list, so a source character matches
    // wherever it appears.
    const QString sources = QLatin1Char(',') + checkedLessonSources;
    if (subjCode == QLatin1String("NA") && (sources.contains(QLatin1Char('2')) || sources.contains(QLatin1Char('4'))))
        return true;
    if (subjCode == QLatin1String("MA") && sources.contains(QLatin1Char('9')))
        return true;
    // Source '8' blocks the practice paper for every subject.
    return sources.contains(QLatin1Char('8'));
}

} // namespace LayoutOptions
