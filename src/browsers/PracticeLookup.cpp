/*
 * Helpers behind the practice lookup page that need no window. They check and classify a paper
 * code and build the document path from it. They read a paper's questions in one of two ways: from
 * the bank tables through a db::Query, or from the "Q" bookmarks of a document opened in a
 * WordApplication. Questions found by bookmark are then completed from the bank one at a time.
 * Each returned Question carries an order value, and sortByOrder uses it to put document questions
 * into their place in the paper.
 */
#include "browsers/PracticeLookup.h"

#include "browsers/FolderListing.h"
#include "platform/db/Query.h"
#include "platform/word/WordApplication.h"

#include <QFileInfo>

#include <utility>

namespace PracticeLookup {

bool isValidCode(const QString& code)
{
    if (code.isEmpty())
        return false;
    for (const QChar c : code) {
        // Anything above 0x7F is refused before isLetterOrNumber is asked, so only ASCII letters
        // and digits pass. "A2B01" is valid; a code with a space, a dot or a CJK or full-width
        // character is not.
        if (c.unicode() > 0x7F || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

bool isBankCode(const QString& code) { return code.startsWith(QLatin1String("A2")); }

QString documentPath(const QString& folder, const QString& code)
{
    // Callers must validate the code first: this check runs only in debug builds, and the code
    // goes into the path unchanged.
    Q_ASSERT(isValidCode(code));
    return FolderListing::withSlash(folder) + code + QStringLiteral(".docx");
}

QString rangeText(const QString& description, const QString& name)
{
    return description.isEmpty() ? name : description;
}

void sortByOrder(std::vector<Question>& questions)
{
    // An exchange sort: after pass k the smallest remaining order sits at index k. For example,
    // orders 30, 10, 20 become 10, 30, 20 after k = 0, and 10, 20, 30 after k = 1.
    for (size_t k = 0; k + 1 < questions.size(); ++k) {
        for (size_t l = k + 1; l < questions.size(); ++l) {
            if (questions[l].order < questions[k].order)
                std::swap(questions[k], questions[l]);
        }
    }
}

QString updaterArgument(const QString& exeFolder)
{
    for (int n = 1; n <= 6; ++n) {
        // The first existing folder wins: with E11 missing and both E12 and E13 present, the
        // result is "L2".
        if (QFileInfo(FolderListing::withSlash(exeFolder) + QStringLiteral("E1%1").arg(n)).isDir())
            return QStringLiteral("L%1").arg(n);
    }
    return {};
}

std::vector<Question> documentQuestions(WordApplication& word, const QString& path)
{
    word.Visible(false);
    WordDocument& document = word.Documents().Open(path);
    const WordBookmarks bookmarks = document.Bookmarks();
    std::vector<Question> questions;
    // Bookmarks are indexed from 1 to Count(). Only names starting with "Q" are kept; "Q1234"
    // gives number "1234" and takes the bookmark's start position as its order.
    for (int j = 1; j <= bookmarks.Count(); ++j) {
        const WordBookmark mark = bookmarks.Item(j);
        if (!mark.Name().startsWith(QLatin1Char('Q')))
            continue;
        Question q;
        q.number = mark.Name().mid(1);
        q.order = mark.Start();
        questions.push_back(std::move(q));
    }
    document.Close(wdDoNotSaveChanges);
    return questions;
}

QString bankPaperSql()
{
    return QStringLiteral(
        "select a.ques_no, a.ques_detl, a.subj_code, a.class_term, a.lesn_num, c.lesn_name, c.lesn_desc "
        "from intensify a, codechapter c "
        "where a.inten_no = :code "
        "and a.subj_code = c.subj_code and a.class_term = c.class_term and a.lesn_num = c.lesn_num "
        "order by val(a.ques_seq)");
}

QString questionSql()
{
    // :number is used for both the master and the detail table. The statement yields one row per
    // detail part, ordered by data_seq, and findQuestion reads only the first of them.
    return QStringLiteral(
        "select a.ques_no, a.class_term, a.lesn_num, a.subj_code, b.ques_detl, c.lesn_name, c.lesn_desc "
        "from quesmaster a, quesdetail b, codechapter c "
        "where a.ques_no = :number and b.ques_no = :number "
        "and a.subj_code = c.subj_code and a.class_term = c.class_term and a.lesn_num = c.lesn_num "
        "order by b.data_seq");
}

std::vector<Question> bankPaper(db::Query& query, const QString& code)
{
    // Closing first lets the same query object be reused whatever statement it held before; it is
    // closed again once the rows are read.
    query.close();
    query.setSql(bankPaperSql());
    query.bind(QStringLiteral(":code"), code);
    query.open();
    std::vector<Question> questions;
    for (; !query.eof(); query.next()) {
        Question q;
        q.number = query.fieldString(QStringLiteral("ques_no"));
        q.text = query.fieldString(QStringLiteral("ques_detl"));
        q.range
            = rangeText(query.fieldString(QStringLiteral("lesn_desc")), query.fieldString(QStringLiteral("lesn_name")));
        q.classTerm = query.fieldString(QStringLiteral("class_term"));
        q.lesnNum = query.fieldString(QStringLiteral("lesn_num"));
        q.subjCode = query.fieldString(QStringLiteral("subj_code"));
        // Rows are numbered 1, 2, 3 in the statement's sort order, so sortByOrder leaves a bank
        // paper as it came.
        q.order = qint64(questions.size()) + 1;
        questions.push_back(std::move(q));
    }
    query.close();
    return questions;
}

bool findQuestion(db::Query& query, Question& question)
{
    query.close();
    query.setSql(questionSql());
    query.bind(QStringLiteral(":number"), question.number);
    query.open();
    const bool found = !query.eof();
    if (found) {
        question.text = query.fieldString(QStringLiteral("ques_detl"));
        question.range
            = rangeText(query.fieldString(QStringLiteral("lesn_desc")), query.fieldString(QStringLiteral("lesn_name")));
        question.classTerm = query.fieldString(QStringLiteral("class_term"));
        question.lesnNum = query.fieldString(QStringLiteral("lesn_num"));
        question.subjCode = query.fieldString(QStringLiteral("subj_code"));
    }
    query.close();
    return found;
}

} // namespace PracticeLookup
