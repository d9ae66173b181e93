/*
 * Loads the bundled question bank's tab-separated sources into a SampleContent and turns fraction
 * markup into plain text. TsvFile reads one file into a header and rows, keeping each row's line
 * number; forEach then gives each row to a fill function, with a getter that looks up cells by
 * column name. load chains one fill function per file with &&, so the first failing file stops the
 * load. The error it leaves names the path and, for a bad row, the line.
 */
#include "SampleContent.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <functional>

namespace {

/// One tab-separated file with a header line; rows are read by column name.
class TsvFile
{
public:
    bool read(const QString& path, QString* error)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("無法開啟檔案:") + path;
            return false;
        }
        m_path = path;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // split always returns at least one element, so an empty file shows up as an empty first
        // line.
        if (lines.isEmpty() || lines.first().isEmpty()) {
            *error = path + QStringLiteral(": 缺少欄位名稱");
            return false;
        }
        m_header = lines.first().split(QLatin1Char('\t'));
        for (int i = 1; i < lines.size(); ++i) {
            if (lines[i].isEmpty())
                continue;
            QStringList cells = lines[i].split(QLatin1Char('\t'));
            if (cells.size() != m_header.size()) {
                *error = QStringLiteral("%1:%2: 欄位數 %3，應為 %4")
                             .arg(path)
                             .arg(i + 1)
                             .arg(cells.size())
                             .arg(m_header.size());
                return false;
            }
            m_rows.push_back({ i + 1, std::move(cells) });
        }
        return true;
    }

    /// Calls `fill` for each row with a getter by column name; a missing column is an error.
    bool forEach(const std::function<bool(const std::function<QString(const char*)>&, QString*)>& fill, QString* error)
    {
        for (const Row& row : m_rows) {
            QString missing;
            // The column is looked up again on each call. An unknown name is remembered and yields
            // an empty string, so the fill function runs to its end first. A literal backslash-n
            // in a cell becomes a real newline, which lets one cell hold several paragraphs.
            auto cell = [&](const char* name) {
                const int col = m_header.indexOf(QLatin1String(name));
                if (col < 0) {
                    missing = QLatin1String(name);
                    return QString();
                }
                QString value = row.cells[col];
                return value.replace(QLatin1String("\\n"), QLatin1String("\n"));
            };
            QString rowError;
            const bool ok = fill(cell, &rowError);
            // A missing column is checked before the row's own result. It is a fault of the
            // header, so it is reported without a line number and takes precedence over any row
            // error.
            if (!missing.isEmpty()) {
                *error = QStringLiteral("%1: 缺少欄位 %2").arg(m_path, missing);
                return false;
            }
            if (!ok) {
                *error = QStringLiteral("%1:%2: %3").arg(m_path).arg(row.line).arg(rowError);
                return false;
            }
        }
        return true;
    }

private:
    struct Row
    {
        int line;
        QStringList cells;
    };
    QString m_path;
    QStringList m_header;
    std::vector<Row> m_rows;
};

// Parses text as an integer. On failure it sets an error naming the column and the text; *value is
// still assigned QString::toInt's result.
bool toInt(const QString& text, int* value, const char* column, QString* error)
{
    bool ok = false;
    *value = text.toInt(&ok);
    if (!ok)
        *error = QStringLiteral("%1 不是整數: %2").arg(QLatin1String(column), text);
    return ok;
}

// QString::split on an empty string gives one empty element; an empty cell here gives an empty
// list instead.
QStringList splitNonEmpty(const QString& text, QChar separator)
{
    return text.isEmpty() ? QStringList() : text.split(separator);
}

} // namespace

QString SampleContent::plainText(const QString& marked)
{
    // Built once per process. "{f:3/4}" becomes "3/4"; any other text is left unchanged.
    static const QRegularExpression fraction(QStringLiteral("\\{f:(\\d+)/(\\d+)\\}"));
    QString text = marked;
    text.replace(fraction, QStringLiteral("\\1/\\2"));
    return text;
}

std::optional<SampleContent> SampleContent::load(const QString& folder, QString* error)
{
    const QString dir = folder.isEmpty() ? QStringLiteral(":/samplebank/data") : folder;
    QString localError;
    // When the caller passes no error pointer, the messages go to a local string, so the loaders
    // can always write *err.
    QString* err = error ? error : &localError;
    SampleContent content;

    // Each file gets its own TsvFile. forEach runs only if read succeeded, and both write to the
    // same err.
    auto readFile
        = [&](const char* name, const std::function<bool(const std::function<QString(const char*)>&, QString*)>& fill) {
              TsvFile file;
              return file.read(dir + QLatin1Char('/') + QLatin1String(name), err) && file.forEach(fill, err);
          };

    // The && chain stops at the first file that fails, so later files are not read and the error
    // describes only that file.
    const bool ok = readFile("subjects.tsv", [&](const auto& cell, QString* e) {
        Subject s { cell("SUBJ_CODE"), cell("SUBJ_DESC"), 0 };
        if (!toInt(cell("BOOK_NUM"), &s.bookNum, "BOOK_NUM", e))
            return false;
        content.subjects.push_back(s);
        return true;
    }) && readFile("books.tsv", [&](const auto& cell, QString* e) {
        Book b { cell("SUBJ_CODE"), cell("CLASS_TERM"), cell("CLASS_TERM_DESC"), cell("CLAS_GRD") };
        // CLASS_TERM must be exactly four characters; a longer or shorter code fails the row.
        if (b.classTerm.size() != 4) {
            *e = QStringLiteral("CLASS_TERM 必須是四個字元: ") + b.classTerm;
            return false;
        }
        content.books.push_back(b);
        return true;
    }) && readFile("lessons.tsv", [&](const auto& cell, QString*) {
        content.lessons.push_back({ cell("SUBJ_CODE"), cell("CLASS_TERM"), cell("LESN_NUM"), cell("LESN_NAME"),
            cell("LESN_DESC"), cell("CHAPTER_NAME") });
        return true;
    }) && readFile("examranges.tsv", [&](const auto& cell, QString*) {
        content.examRanges.push_back({ cell("SUBJ_CODE"), cell("CLASS_TERM"), cell("RANGE_CODE"), cell("RANGE_ST") });
        return true;
    }) && readFile("topics.tsv", [&](const auto& cell, QString*) {
        content.topics.push_back({ cell("SUBJ_CODE"), cell("QUES_TOPIC"), cell("QUES_TOPIC_NAME") });
        return true;
    }) && readFile("types.tsv", [&](const auto& cell, QString* e) {
        QuestionType t;
        t.subject = cell("SUBJ_CODE");
        t.type = cell("QUES_TYPE");
        t.seq = cell("QUES_TYPE_SEQ");
        t.desc = cell("QUES_TYPE_DESC");
        t.mainType = cell("MAIN_QUES_TYPE");
        t.mainTypeDesc = cell("MAIN_QUES_TYPE_DESC");
        t.webMark = cell("WEB_MARK");
        bool spaceOk = false;
        t.sectionSpace = cell("section_space").toDouble(&spaceOk);
        if (!spaceOk) {
            *e = QStringLiteral("section_space 不是數字");
            return false;
        }
        if (!toInt(cell("ans_cols"), &t.ansCols, "ans_cols", e)
            || !toInt(cell("ans_lines"), &t.ansLines, "ans_lines", e))
            return false;
        // QUES_PERC is optional: an empty cell leaves autoShare unset, while any other value must
        // parse as an integer.
        const QString share = cell("QUES_PERC");
        if (!share.isEmpty()) {
            int value = 0;
            if (!toInt(share, &value, "QUES_PERC", e))
                return false;
            t.autoShare = value;
        }
        content.types.push_back(t);
        return true;
    }) && readFile("questions.tsv", [&](const auto& cell, QString* e) {
        Question q;
        q.subject = cell("SUBJ_CODE");
        q.classTerm = cell("CLASS_TERM");
        q.lesnNum = cell("LESN_NUM");
        q.type = cell("QUES_TYPE");
        q.difficulty = cell("DIFC_CODE");
        q.cognition = cell("QUES_CATE");
        if (!toInt(cell("ANS_NUM"), &q.ansNum, "ANS_NUM", e))
            return false;
        q.topic = cell("QUES_TOPIC");
        q.remark = cell("REMK");
        q.cdNum = cell("CD_NUM");
        q.date = cell("QUES_DATE");
        q.feature = cell("FEATURE");
        // The getter has already turned escaped newlines into real ones, so each newline starts a
        // new paragraph.
        q.text = cell("TEXT").split(QLatin1Char('\n'));
        q.options = splitNonEmpty(cell("OPTIONS"), QLatin1Char('|'));
        q.answer = cell("ANSWER");
        q.explanation = cell("EXPLANATION");
        q.part2 = cell("PART2");
        q.also = splitNonEmpty(cell("ALSO"), QLatin1Char(','));
        // Joining the paragraphs rejects a question whose paragraphs are all empty, as well as one
        // with no answer.
        if (q.text.join(QString()).isEmpty() || q.answer.isEmpty()) {
            *e = QStringLiteral("題目或答案是空的");
            return false;
        }
        content.questions.push_back(q);
        return true;
    }) && readFile("help.tsv", [&](const auto& cell, QString*) {
        content.help.push_back({ cell("NAME"), cell("TITLE"), cell("BODY").split(QLatin1Char('\n')) });
        return true;
    });
    // The failing step has already written its message to *err.
    if (!ok)
        return std::nullopt;
    return content;
}
