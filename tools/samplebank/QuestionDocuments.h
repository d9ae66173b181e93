#pragma once

#include <QString>

struct BankPlan;

/// The question documents of a plan, one .docx per question at
/// quesdoc<level><subject>/Single/<CLASS_TERM><LESN_NUM>/<QUES_NO>.docx, and the booklet documents at
/// quesdoc<level><subject>/QuesList/ql<level><subject><lesson key>.docx.
///
/// A question document holds three paragraphs, each under its bookmark from the paragraph's start to its
/// mark (included): the question under "Q" + QUES_NO (its lines, picture or table and choices separated by
/// line breaks; a table stands in an inline text box), the answer under "A" + QUES_NO and the explanation
/// under "R" + QUES_NO; then the final empty paragraph.
namespace QuestionDocuments {

/// The document path of question `index` of the plan under the installation folder `root`.
QString path(const BankPlan& plan, int index, const QString& root);

/// Writes every question document. Copies of a source question (the large bank) get the source's
/// document with the bookmarks renamed to their own number. `scratch` is a folder for figure pictures.
bool writeAll(const BankPlan& plan, const QString& root, const QString& scratch, QString* error);

/// Writes the booklet of every bank-proper lesson of Chinese and mathematics that holds questions.
bool writeBooklets(const BankPlan& plan, const QString& root, QString* error);

} // namespace QuestionDocuments
