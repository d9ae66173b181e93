/*
 * Turns a question's text into one line of the quiz import CSV, whose columns are author, score,
 * seconds, stem, correct answer and options 1 to 6. `exportedTypes` and `isTrueFalse` pick the
 * question types and how each is written. `databaseText` and `readsDocument` judge whether the
 * stored text can supply the options and answer. `markOptionNumbers` and `normalize` rewrite text
 * taken from a document so that its option markers read like "(1)". `line` then finds the marker
 * family, cuts the stem, answer and options, and reads a true/false answer through
 * `readTrueFalse`.
 */
#include "paper/reports/QuizCsv.h"

#include <QList>

#include <algorithm>
#include <array>
#include <optional>

namespace {

const QString kAnswerMark = QStringLiteral("《答案》");

/// The option markers of one family, for options 1 to 6.
using Family = std::array<QString, 6>;

// Each marker is the opener, then one mark, then the closer. For example, family(u"(", u")",
// u"123456") gives "(1)" to "(6)".
Family family(const char16_t* first, const char16_t* last, const char16_t* marks)
{
    Family f;
    for (int i = 0; i < 6; ++i)
        f[size_t(i)] = QString::fromUtf16(first) + QChar(marks[i]) + QString::fromUtf16(last);
    return f;
}

/// The families in the order they are looked for. The sixth, full-width letters with a full stop, lays its
/// options out on one line with four characters of spacing before the next marker, which the option leaves out.
const std::array<Family, 6>& families()
{
    // Built once, on the first call; `line` relies on the index of each family.
    static const std::array<Family, 6> all = {
        family(u"(", u")", u"123456"),
        family(u"(", u")", u"ABCDEF"),
        family(u"（", u"）", u"１２３４５６"),
        family(u"（", u"）", u"ＡＢＣＤＥＦ"),
        family(u"(", u")", u"１２３４５６"),
        family(u"", u"．", u"ＡＢＣＤＥＦ"),
    };
    return all;
}

// `kSpacedFamily` is the index of the last family in `families()`. `kSpacing` is the number of
// characters trimmed from an option before the next marker.
constexpr int kSpacedFamily = 5;
constexpr int kSpacing = 4;

// Returns the whole text when `mark` is absent; for example, before("ab", "x") gives "ab".
QString before(const QString& text, const QString& mark)
{
    const qsizetype at = text.indexOf(mark);
    return at < 0 ? text : text.left(at);
}

QString removeFieldMarks(QString text)
{
    for (char16_t mark : { u'\x13', u'\x14', u'\x15' })
        text.remove(QChar(mark));
    return text;
}

} // namespace

namespace QuizCsv {

QString header() { return QStringLiteral("作者,分數,秒數,題幹,正確答案,選項1,選項2,選項3,選項4,選項5,選項6"); }

QStringList exportedTypes(const QString& subjCode, bool hasMainQuesType)
{
    QString list;
    // Subjects whose code starts with E or GG share one list. For other subjects, the list depends
    // on whether the subject has main question types.
    if (subjCode.startsWith(QLatin1Char('E')) || subjCode.startsWith(QLatin1String("GG")))
        list = QStringLiteral("22,24,34,36,40,48,55,56,57,58,68,75,76,87");
    else if (hasMainQuesType)
        list = QStringLiteral("11,55,56,57,58,59,60,61,62,b1,b2,b3,b4,B1,B2,B3,B4");
    else
        list = QStringLiteral("37,38,");
    // SkipEmptyParts drops the empty piece after the trailing comma, so the third list holds two
    // types.
    return list.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

bool isTrueFalse(const QString& subjCode, const QString& type)
{
    if (subjCode.startsWith(QLatin1Char('E')) || subjCode.startsWith(QLatin1String("GG")))
        return type == QLatin1String("22") || type == QLatin1String("58") || type == QLatin1String("76");
    // Outside the E and GG subjects, type 11 is true/false only in CH.
    return type == QLatin1String("37") || (subjCode == QLatin1String("CH") && type == QLatin1String("11"));
}

QString databaseText(const QString& quesDetl) { return before(quesDetl, QStringLiteral("詳解：")); }

bool readsDocument(const QString& databaseText)
{
    // True when the database text lacks the "(1)" marker or the answer mark, since it then cannot
    // supply both the options and the answer.
    return !databaseText.contains(QLatin1String("(1)")) || !databaseText.contains(kAnswerMark);
}

QString markOptionNumbers(const QString& documentText)
{
    QString text = documentText;
    // The two bases cover circled digits ①–⑥ (0x2460 on) and parenthesized digits ⑴–⑹ (0x2474 on).
    // Only the first occurrence of each character is replaced, because `indexOf` finds one
    // position per digit.
    for (char16_t base : { char16_t(0x2473), char16_t(0x245F) }) {
        for (int n = 1; n <= 6; ++n) {
            const qsizetype at = text.indexOf(QChar(char16_t(base + n)));
            if (at >= 0)
                text.replace(at, 1, QStringLiteral("(%1)").arg(n));
        }
    }
    return text;
}

QString normalize(QString text)
{
    // Line breaks and vertical tabs are removed first, so a field split over lines joins up before
    // the patterns below are matched.
    for (char16_t c : { u'\r', u'\n', u'\x0B' })
        text.remove(QChar(c));
    text.replace(QStringLiteral("\\o\\ac"), QStringLiteral("\\o"));
    text.replace(QStringLiteral("eq \\o"), QStringLiteral("eq\\o"));
    text.replace(QStringLiteral("EQ \\o"), QStringLiteral("eq\\o"));
    // Spaces beside the 0x13 and 0x15 characters go first, so removing the characters themselves
    // leaves no stray space.
    for (const char16_t* pair : { u"\x13 ", u"\x15 ", u" \x13", u" \x15" })
        text.remove(QString::fromUtf16(pair));
    text.remove(QChar(u'\x13'));
    text.remove(QChar(u'\x15'));
    // The upper-case form becomes lower case, so the circled-digit patterns below need only the
    // lower-case spelling.
    text.replace(QStringLiteral("EQ\\o"), QStringLiteral("eq\\o"));
    const QString fullWidth = QStringLiteral("１２３４５６");
    // An equation field that draws a digit inside ○ becomes a plain marker; for example, both
    // eq\o(○,１) and eq\o(○,1) give "(1)".
    for (int n = 1; n <= 6; ++n)
        text.replace(
            QStringLiteral("eq\\o(○,") + fullWidth.at(n - 1) + QLatin1Char(')'), QStringLiteral("(%1)").arg(n));
    for (int n = 1; n <= 6; ++n)
        text.replace(QStringLiteral("eq\\o(○,%1)").arg(n), QStringLiteral("(%1)").arg(n));
    for (const char* code : { "EMBED Word.Picture.8", "EMBED Word.Document.8", "EMBED Word.Document.12" })
        text.remove(QLatin1String(code));
    return text;
}

TrueFalseAnswer readTrueFalse(const QString& answer)
{
    using enum TrueFalseAnswer;
    struct Word
    {
        const char16_t* text;
        TrueFalseAnswer meaning;
    };
    // Latin words count as whole words only; a lone letter counts only where no other Latin word stands beside
    // it ("N/A" is not a no).
    static const std::array<Word, 5> latinWords
        = { { { u"true", True }, { u"yes", True }, { u"false", False }, { u"no", False }, { u"not", False } } };
    static const std::array<Word, 6> letters
        = { { { u"o", True }, { u"t", True }, { u"y", True }, { u"x", False }, { u"f", False }, { u"n", False } } };
    // Marks and words of the other scripts, longest first, so a word is never read by a shorter one it begins with.
    static const std::array<Word, 12> marks = { {
        { u"正確", True },
        { u"錯誤", False },
        { u"○", True },
        { u"〇", True },
        { u"◯", True },
        { u"對", True },
        { u"是", True },
        { u"×", False },
        { u"╳", False },
        { u"✕", False },
        { u"錯", False },
        { u"否", False },
    } };
    const auto opposite = [](TrueFalseAnswer meaning) { return meaning == True ? False : True; };
    const auto latinAt = [](const QString& text, qsizetype at) {
        return at < text.size() && text.at(at).isLetter() && text.at(at).script() == QChar::Script_Latin;
    };

    // NFKC turns full-width Latin into ASCII and case folding lowers it, so "ＹＥＳ" reads the same
    // as "yes".
    const QString text = answer.normalized(QString::NormalizationForm_KC).toCaseFolded();
    bool saysTrue = false;
    bool saysFalse = false;
    const auto say = [&](TrueFalseAnswer meaning) { (meaning == True ? saysTrue : saysFalse) = true; };
    QList<TrueFalseAnswer> letterMarks;
    bool otherLatinWord = false;
    // The Latin word that starts at `at` and its meaning (Unread for a word that is none of them).
    const auto latinWord = [&](qsizetype at) {
        qsizetype end = at;
        while (latinAt(text, end))
            ++end;
        const QString word = text.mid(at, end - at);
        for (const Word& w : latinWords)
            if (word == QString::fromUtf16(w.text))
                return std::pair { end, w.meaning };
        return std::pair { end, Unread };
    };
    // Tries the marks in array order at `at` and returns the position just after the first one
    // that matches.
    const auto markAt = [&](qsizetype at) -> std::optional<std::pair<qsizetype, TrueFalseAnswer>> {
        for (const Word& w : marks) {
            const QString mark = QString::fromUtf16(w.text);
            if (QStringView(text).mid(at).startsWith(mark))
                return std::pair { at + mark.size(), w.meaning };
        }
        return std::nullopt;
    };

    qsizetype at = 0;
    while (at < text.size()) {
        const QChar c = text.at(at);
        // Spaces and punctuation only separate words and are skipped one at a time.
        if (c.isSpace() || c.isPunct()) {
            ++at;
        } else if (latinAt(text, at)) {
            auto [end, meaning] = latinWord(at);
            const QString word = text.mid(at, end - at);
            // "not true" is one false answer, "not false" one true answer.
            if (word == QLatin1String("not")) {
                qsizetype next = end;
                // The word after "not" may follow spaces or punctuation; for example, "not, true"
                // reads as one false answer.
                while (next < text.size() && (text.at(next).isSpace() || text.at(next).isPunct()))
                    ++next;
                if (latinAt(text, next)) {
                    const auto [after, negated] = latinWord(next);
                    // When "not" is followed by a word that is not an answer, it stays a plain
                    // false "not".
                    if (negated != Unread) {
                        end = after;
                        meaning = opposite(negated);
                    }
                }
            }
            if (meaning != Unread) {
                say(meaning);
            } else {
                // An unread Latin word that is one of the single letters is held back until the
                // whole answer has been read.
                const auto letter = std::find_if(letters.begin(), letters.end(),
                    [&word](const Word& w) { return word == QString::fromUtf16(w.text); });
                if (letter != letters.end())
                    letterMarks << letter->meaning;
                else
                    otherLatinWord = true;
            }
            at = end;
        } else if (const auto mark = markAt(at)) {
            say(mark->second);
            at = mark->first;
        } else if (c == u'不' && markAt(at + 1)) {
            // 不對, 不是, 不正確 say the opposite of the word they deny.
            const auto denied = markAt(at + 1);
            say(opposite(denied->second));
            at = denied->first;
        } else {
            ++at;
        }
    }
    // Held-back letters count only if no other unread Latin word appeared. In "n/a", the "a" is
    // not in `letters`, so "n" is ignored.
    if (!otherLatinWord)
        for (const TrueFalseAnswer meaning : letterMarks)
            say(meaning);
    // An answer that says both (正確答案是×, ○×, Yes/No) cannot be keyed either way.
    if (saysTrue == saysFalse)
        return Unread;
    // For example, "○" sets only `saysTrue` and gives True, while an empty answer sets neither
    // flag and gives Unread.
    return saysTrue ? True : False;
}

QString answerText(const QString& text)
{
    const qsizetype at = text.indexOf(kAnswerMark);
    // Everything after the first answer mark, or an empty string when there is none.
    return at < 0 ? QString() : text.mid(at + kAnswerMark.size());
}

QString quoted(const QString& text)
{
    QString doubled = text;
    // Doubles each double quote for CSV and wraps the text in quotes; for example, a"b becomes
    // "a""b".
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString line(const QString& text, bool trueFalse)
{
    int found = -1;
    // The first family whose "(1)" marker appears in the text wins. When none appears, family 0
    // supplies the markers.
    for (int f = 0; f < int(families().size()) && found < 0; ++f)
        if (text.contains(families()[size_t(f)][0]))
            found = f;
    const Family& markers = families()[size_t(found < 0 ? 0 : found)];

    // Author, score and seconds stay empty.
    QStringList fields { QString(), QString(), QString() };
    // A multiple-choice stem ends before its first marker. A true/false stem, or text with no
    // marker, ends at the first 《.
    fields << quoted(found >= 0 && !trueFalse ? before(text, markers[0]) : before(text, QStringLiteral("《")));

    const qsizetype answerAt = text.indexOf(kAnswerMark);
    const QString answer = answerText(text);
    if (trueFalse) {
        // Any answer not read as True, Unread included, is keyed "2".
        const bool isTrue = readTrueFalse(answer) == TrueFalseAnswer::True;
        fields << quoted(isTrue ? QStringLiteral("1") : QStringLiteral("2"));
    } else {
        // Parentheses are stripped from the answer; for example, "(3)" gives 3.
        fields << quoted(QString(answer).remove(QLatin1Char('(')).remove(QLatin1Char(')')));
    }

    // The options lie between the first marker and the answer.
    QString rest = answerAt < 0 ? QString() : text.left(answerAt);
    if (const qsizetype first = rest.indexOf(markers[0]); first >= 0)
        rest = rest.mid(first);
    for (int i = 0; i < 6; ++i) {
        if (trueFalse) {
            // A true/false question gets ○ and × unquoted, then four empty options.
            fields << (i == 0 ? QStringLiteral("○") : i == 1 ? QStringLiteral("×") : QString());
            continue;
        }
        const qsizetype at = rest.indexOf(markers[size_t(i)]);
        if (at < 0) {
            fields << QString();
            continue;
        }
        // `rest` now starts just after marker i, so the option's text is read from there.
        rest = rest.mid(at + markers[size_t(i)].size());
        qsizetype end = rest.size();
        if (i < 5) {
            const qsizetype next = rest.indexOf(markers[size_t(i + 1)]);
            if (next >= 0)
                end = found == kSpacedFamily ? std::max<qsizetype>(0, next - kSpacing) : next;
            fields << quoted(rest.left(end));
            // `rest` keeps the next marker at its start, so the next pass finds it at position 0.
            rest = rest.mid(next >= 0 ? next : rest.size());
        } else {
            // The sixth option runs on to the answer mark, which `rest` already excludes.
            fields << quoted(rest);
        }
    }
    // The control characters are removed from the joined line, including any inside quoted fields.
    return removeFieldMarks(fields.join(QLatin1Char(',')));
}

} // namespace QuizCsv
