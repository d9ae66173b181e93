#pragma once

#include <QString>

#include <vector>

class WordApplication;

namespace db {
class Query;
}

/// The strengthening-practice lookup without its window: the practice code, where a produced paper lies,
/// the questions of a paper and the argument of the update program.
namespace PracticeLookup {

/// One question of a practice paper as the lookup lists it.
struct Question
{
    QString number; ///< QUES_NO
    QString text; ///< the question's text
    QString range; ///< the lesson's description, or its name when it has none
    QString classTerm; ///< CLASS_TERM
    QString lesnNum; ///< LESN_NUM
    QString subjCode; ///< SUBJ_CODE
    qint64 order = 0; ///< position in the bank's paper, or the question's place in the paper's document
};

/// A practice code is letters and digits only (it is used as a file name and as a database value).
bool isValidCode(const QString& code);
/// A paper of the question bank: the code begins "A2" (letter case counts).
bool isBankCode(const QString& code);
/// The document of a produced paper: the code as a bare file name in `folder`, ".docx" appended.
QString documentPath(const QString& folder, const QString& code);

/// The lesson as the list shows it: its description, or its name when the description is empty.
QString rangeText(const QString& description, const QString& name);

/// Sorts the questions by `order`, ascending, exchanging two rows whenever a later one comes first.
void sortByOrder(std::vector<Question>& questions);

/// The argument of the update program: "L1" to "L6" for the first of the folders E11 to E16 that exists in
/// `exeFolder`, empty when none does.
QString updaterArgument(const QString& exeFolder);

/// The questions of a bank paper, in the paper's order; a question whose lesson is not in CodeChapter is
/// not listed. Throws db::DbError.
std::vector<Question> bankPaper(db::Query& query, const QString& code);
/// Fills in the text, lesson and range of one question (its first text part); false, leaving it as it is,
/// when the bank does not hold it. Throws db::DbError.
bool findQuestion(db::Query& query, Question& question);

/// The questions marked in a produced paper's document, by its bookmarks "Q" + QUES_NO, with the place of
/// each mark as their order (in the bookmarks' order, which is not the paper's). The document is opened in
/// `word` unseen and closed again unsaved. Throws WordError when it cannot be read.
std::vector<Question> documentQuestions(WordApplication& word, const QString& path);

/// The statements, for the statement catalogue.
QString bankPaperSql();
QString questionSql();

} // namespace PracticeLookup
