#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

struct RunStyle;

/// The fonts a preview draws with: the documents name Windows fonts, the screen has their Linux
/// counterparts (新細明體 as AR PL UMing TW or Noto Serif CJK TC, 標楷體 as AR PL UKai TW).
namespace PreviewFonts {

/// The families to draw a document's font name with, best first; the name itself comes last.
QStringList screenFamilies(const QString& documentFamily);

/// Whether the character is drawn with the East Asian font of a run (CJK ideographs, kana, hangul,
/// full-width forms and CJK punctuation).
bool isEastAsian(char32_t c);

/// The face the papers print `documentFamily`'s Latin letters in: office software draws a font it does not have in
/// the face fontconfig matches for its name (DejaVu Serif for Times New Roman), not in a Chinese face whose "l" looks
/// like "1".
QString printedLatinFamily(const QString& documentFamily);

/// The face to name for `letters` set in `documentFamily` where the face fontconfig matches for that name has not
/// every one of them (Times New Roman printed in Liberation Serif, which has no Arabic): the nearest face fontconfig
/// sorts after it that has them all. Empty where the matched face has them, or where no face has them all.
QString faceWithLetters(const QString& documentFamily, const QString& letters);

/// The screen font of a run's Latin or East Asian text, in points: Latin text in the face the papers print it in.
QFont font(const RunStyle& style, bool eastAsian);

} // namespace PreviewFonts
