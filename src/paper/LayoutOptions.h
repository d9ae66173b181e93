#pragma once

#include <QString>

/// The rules behind the layout page's options: the subject's title name, which layouts a subject offers,
/// the help document of a mode and whether the strengthening-practice paper can be made.
namespace LayoutOptions {

/// A subject taught in English: a code beginning with "EN" or "ES", or "EVL" or "EAP".
bool isEnglishSubject(const QString& subjCode);

/// The subject as the title line names it: "英語科" for English subjects, "生活課程" for a code beginning
/// with "LI", else the subject's description followed by "科".
QString subjectTitleName(const QString& subjCode, const QString& subjDesc);

/// The layout codes of the four layout radios.
inline const QString kVerticalSingle = QStringLiteral("4"); ///< 直書單欄
inline const QString kVerticalDouble = QStringLiteral("5"); ///< 直書雙欄
inline const QString kHorizontalSingle = QStringLiteral("1"); ///< 橫書單欄
inline const QString kHorizontalDouble = QStringLiteral("2"); ///< 橫書雙欄

/// Which layouts a subject offers and which one a new paper starts with.
struct LayoutRadios
{
    bool verticalEnabled = true;
    bool horizontalEnabled = true;
    QString selected; ///< a layout code; it may stand on a disabled radio (level 1 social studies)

    bool operator==(const LayoutRadios&) const = default;
};

/// The layouts of a subject found in CodeSubject with its number of books per grade (BOOK_NUM).
LayoutRadios layoutRadiosFor(const QString& schoGrd, const QString& subjCode, int bookNum);

/// The help document of the page in a composition mode.
QString helpDocument(const QString& composeMode);

/// Whether the ticked lessons' sources (quoted source characters, '0','2') include one of which no
/// strengthening-practice paper can be made: TASA questions, the mathematics challenge questions, the
/// science drills and the competence reference questions.
bool practiceUnsupported(const QString& subjCode, const QString& checkedLessonSources);

} // namespace LayoutOptions
