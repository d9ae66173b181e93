/*
 * Chooses the fonts a preview draws runs with, by mapping a document's font names to faces the
 * screen has and asking fontconfig which face a name resolves to. screenFamilies builds a fallback
 * list, and font() puts printedLatinFamily's fontconfig match in front of that list for Latin
 * text. faceWithLetters searches fontconfig's sorted faces for one covering letters the matched
 * face lacks. Both fontconfig lookups keep a static cache behind their own mutex, so each key is
 * matched once and callers on any thread share the result.
 */
#include "platform/preview/PreviewFonts.h"

#include "platform/preview/PreviewContent.h"

#include <QHash>
#include <QList>
#include <QMutex>

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace PreviewFonts {

QStringList screenFamilies(const QString& documentFamily)
{
    static const QStringList ming = { QStringLiteral("AR PL UMing TW"), QStringLiteral("Noto Serif CJK TC") };
    static const QStringList kai = { QStringLiteral("AR PL UKai TW"), QStringLiteral("Noto Serif CJK TC") };
    static const QStringList hei = { QStringLiteral("Noto Sans CJK TC"), QStringLiteral("AR PL UMing TW") };
    static const QHash<QString, const QStringList*> known = {
        { QStringLiteral("新細明體"), &ming },
        { QStringLiteral("細明體"), &ming },
        { QStringLiteral("pmingliu"), &ming },
        { QStringLiteral("mingliu"), &ming },
        { QStringLiteral("標楷體"), &kai },
        { QStringLiteral("dfkai-sb"), &kai },
        { QStringLiteral("biaukai"), &kai },
        { QStringLiteral("微軟正黑體"), &hei },
        { QStringLiteral("microsoft jhenghei"), &hei },
    };
    // Lookup is by the lower-cased name, so "PMingLiU" and "pmingliu" map alike.
    const QStringList* mapped = known.value(documentFamily.toLower());
    QStringList families = mapped ? *mapped : QStringList();
    families << documentFamily;
    // An unknown name such as "Arial" yields ["Arial", "AR PL UMing TW", "Noto Serif CJK TC"],
    // with the Ming faces as a fallback for East Asian letters.
    if (!mapped)
        families << ming;
    return families;
}

bool isEastAsian(char32_t c)
{
    // A lone UTF-16 surrogate (0xD800–0xDFFF) falls outside every range, so callers must pass
    // whole code points for the supplementary planes to count.
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F)
        || (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE10 && c <= 0xFE1F)
        || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

QString printedLatinFamily(const QString& documentFamily)
{
    static QMutex mutex;
    static QHash<QString, QString> matched;
    // The lock covers the fontconfig call too, so concurrent callers for one name wait instead of
    // matching it twice.
    const QMutexLocker lock(&mutex);
    const auto found = matched.constFind(documentFamily);
    if (found != matched.constEnd())
        return *found;
    QString family = documentFamily;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(documentFamily.toUtf8().constData()));
    // Asking for language "en" steers fontconfig toward a face for Latin text rather than one for
    // the locale's language.
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("en"));
    // Config substitutions and then defaults must be applied before FcFontMatch, as fontconfig
    // expects.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
            family = QString::fromUtf8(reinterpret_cast<const char*>(name));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    matched.insert(documentFamily, family);
    return family;
}

QString faceWithLetters(const QString& documentFamily, const QString& letters)
{
    static QMutex mutex;
    static QHash<QString, QString> found;
    // The NUL separator keeps ("ab", "c") and ("a", "bc") apart as keys.
    const QString key = documentFamily + QChar(0) + letters;
    const QMutexLocker lock(&mutex);
    if (const auto known = found.constFind(key); known != found.constEnd())
        return *known;
    const QList<uint> needed = letters.toUcs4();
    const auto hasAll = [&needed](FcPattern* face) {
        FcCharSet* charset = nullptr;
        return FcPatternGetCharSet(face, FC_CHARSET, 0, &charset) == FcResultMatch && charset
            && std::all_of(needed.begin(), needed.end(), [charset](uint c) { return FcCharSetHasChar(charset, c); });
    };
    QString face;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(documentFamily.toUtf8().constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Without trimming, the set lists faces in preference order, the first being the face a plain
    // match gives.
    if (FcFontSet* faces = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
        for (int i = 0; i < faces->nfont; ++i) {
            if (!hasAll(faces->fonts[i]))
                continue;
            FcChar8* name = nullptr;
            // A hit at index 0 leaves `face` empty because the matched face already has every
            // letter; the empty answer is cached as well.
            if (i > 0 && FcPatternGetString(faces->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch && name)
                face = QString::fromUtf8(reinterpret_cast<const char*>(name));
            break;
        }
        FcFontSetDestroy(faces);
    }
    FcPatternDestroy(pattern);
    found.insert(key, face);
    return face;
}

QFont font(const RunStyle& style, bool eastAsian)
{
    QFont f;
    QStringList families = screenFamilies(eastAsian ? style.eastAsiaFamily : style.latinFamily);
    // Latin letters fall back to the CJK faces only where the printed face lacks them.
    if (!eastAsian)
        families.prepend(printedLatinFamily(style.latinFamily));
    f.setFamilies(families);
    f.setPointSizeF(style.pointSize);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setStrikeOut(style.strike);
    // Every underline style from 1 to 6 becomes a single underline in the font.
    f.setUnderline(style.underline != 0);
    return f;
}

} // namespace PreviewFonts
