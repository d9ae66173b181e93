#include "paper/OutputNaming.h"

#include "common/FileHelpers.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace OutputNaming {

namespace {

const QString kWord = QStringLiteral("docx");
const QString kExcel = QStringLiteral("xlsx");

bool listed(const QStringList& runFiles, const QString& name) { return runFiles.contains(name, Qt::CaseInsensitive); }

bool isForbiddenCharacter(QChar c)
{
    return c.category() == QChar::Other_Control || QStringLiteral("\\/:*?\"<>|").contains(c);
}

/// Characters that show nothing and yet change the name: format characters (zero-width spaces and joiners, the
/// byte order mark, direction marks, embeddings, overrides and isolates, ...) and the line and paragraph
/// separators. They hide text or turn its order, and make two names that look alike differ.
bool isHidingCharacter(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

/// Letters and marks that are drawn as nothing: the Hangul fillers, the blank braille pattern, the combining
/// grapheme joiner, the Khmer inherent vowels and the variation selectors.
bool isBlankLooking(char32_t c)
{
    return c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0 || c == 0x2800 || c == 0x034F || c == 0x17B4
        || c == 0x17B5 || (c >= 0x180B && c <= 0x180F) || (c >= 0xFE00 && c <= 0xFE0F)
        || (c >= 0xE0100 && c <= 0xE01EF);
}

bool isVisible(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return false;
    default:
        return !QChar::isSpace(c) && !isBlankLooking(c);
    }
}

/// A name that cannot be a file name here: a character Windows refuses in names or a control character, a broken
/// UTF-16 sequence, or a leading "." (the files would be hidden; "." and ".." name folders).
bool hasForbiddenCharacter(const QString& name)
{
    return name.startsWith(QLatin1Char('.')) || !name.isValidUtf16()
        || std::any_of(name.begin(), name.end(), isForbiddenCharacter);
}

bool hasHidingCharacter(const QString& name)
{
    const QList<uint> characters = name.toUcs4();
    return std::any_of(characters.begin(), characters.end(), isHidingCharacter);
}

bool hasVisibleCharacter(const QString& name)
{
    const QList<uint> characters = name.toUcs4();
    return std::any_of(characters.begin(), characters.end(), isVisible);
}

} // namespace

NamePart namePart(OutputFile file, const QString& composeMode)
{
    const bool mobile = composeMode == QLatin1String("8");
    switch (file) {
    case OutputFile::QuestionPaper:
        return { QStringLiteral("題目卷"), kWord };
    case OutputFile::QuestionAnswerPaper:
        return { QStringLiteral("題目答案卷"), kWord };
    case OutputFile::QuestionCardPaper:
        return { mobile ? QStringLiteral("題目卷_答案卡") : QStringLiteral("題目卷"), kWord };
    case OutputFile::QuestionAnswerCardPaper:
        return { mobile ? QStringLiteral("題目答案卷_答案卡") : QStringLiteral("題目答案卷"), kWord };
    case OutputFile::BriefAnswers:
        return { QStringLiteral("簡答卷"), kWord };
    case OutputFile::DetailedAnswers:
        return { QStringLiteral("詳解卷"), kWord };
    case OutputFile::AnswerSheet:
        return { QStringLiteral("作答卷"), kWord };
    case OutputFile::QuizCsv:
        return { QString(), QStringLiteral("csv"), true };
    case OutputFile::ItemAnalysis:
        return { QStringLiteral("試題分析表"), kExcel, true };
    case OutputFile::TwoWaySpec:
        return { QStringLiteral("雙向細目表"), kExcel, true };
    }
    Q_UNREACHABLE();
}

OutputFile questionPaperFile(const QString& outputKind)
{
    if (outputKind == QLatin1String("2"))
        return OutputFile::QuestionAnswerPaper;
    if (outputKind == QLatin1String("3"))
        return OutputFile::QuestionCardPaper;
    if (outputKind == QLatin1String("4"))
        return OutputFile::QuestionAnswerCardPaper;
    return OutputFile::QuestionPaper;
}

QString reportFolder(const QString& tempDir, const QString& timestamp) { return QDir(tempDir).filePath(timestamp); }

QString outputBase(OutputFile file, const QString& outputPrefix, const QString& composeMode, const QString& tempDir,
    const QString& timestamp, const QString& schoGrd, const QString& subjCode)
{
    const bool saved = !outputPrefix.isEmpty();
    const NamePart part = namePart(file, composeMode);
    if (saved)
        return outputPrefix + part.suffix;
    const QString folder = part.report ? reportFolder(tempDir, timestamp) : tempDir;
    return QDir(folder).filePath(schoGrd + subjCode + QStringLiteral("000001")) + part.suffix;
}

QString makeUniqueOutputName(const QStringList& runFiles, const QString& base, const QString& ext)
{
    int n = 0;
    auto nameOf = [&] {
        return n == 0 ? base + QLatin1Char('.') + ext
                      : base + QLatin1Char('_') + QString::number(n) + QLatin1Char('.') + ext;
    };
    QString name = nameOf();
    // A name of this run is never reused; a file left by an earlier run is replaced unless it is still open.
    while (listed(runFiles, name) || !DeleteClosedFile(name)) {
        ++n;
        name = nameOf();
    }
    return name;
}

QString blankAnswerCardPath(const QString& tempDir, bool seventyQuestions)
{
    return QDir(tempDir).filePath(
        seventyQuestions ? QStringLiteral("70題空白答案卡.docx") : QStringLiteral("40題空白答案卡.docx"));
}

// Beyond the characters and names a file system refuses, a leading "." is refused (the files would be hidden), and so
// is any character that shows nothing yet changes the name: every format character (Unicode category Cf: the byte
// order mark, the word joiner, the Arabic letter mark, zero-width and direction marks, embeddings, overrides and
// isolates, tag characters, ...) and the line and paragraph separators. Blank-looking letters (the Hangul fillers,
// the blank braille pattern, ...) count as blanks: a name of only them shows nothing.
bool isValidPaperName(const QString& name)
{
    if (name.isEmpty())
        return true;
    return !hasForbiddenCharacter(name) && !hasHidingCharacter(name) && hasVisibleCharacter(name);
}

QString invalidPaperNameMessage(const QString& name)
{
    if (hasForbiddenCharacter(name))
        return QStringLiteral("試卷名稱不可包含下列字元: \\ / : * ? \" < > |");
    if (hasHidingCharacter(name))
        return QStringLiteral("試卷名稱不可包含看不見的字元(零寬字元或文字方向控制字元)!");
    return QStringLiteral("試卷名稱必須包含看得見的文字!");
}

} // namespace OutputNaming
