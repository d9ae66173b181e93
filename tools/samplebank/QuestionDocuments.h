#pragma once

#include <QString>

struct BankPlan;

/// The question documents of a plan, one .docx per question at
/// quesdoc<level><subject>/Single/<CLASS_TERM><LESN_NUM>/<QUES_NO>.docx, and the booklet documents at
/// quesdoc<level><subject>/QuesList/ql<level><subject><lesson key>.docx.
///
/// A question document holds the question's paragraphs under bookmark "Q" + QUES_NO (from a paragraph
/// start to the mark of its last paragraph, that mark included), the answer paragraph under "A" + QUES_NO,
/// the explanation paragraph under "R" + QUES_NO, and then the final empty paragraph.
namespace QuestionDocuments {

/// The document path of question `index` of the plan under the installation folder `root`.
QString path(const BankPlan& plan, int index, const QString& root);

/// Writes every question document. Copies of a source question (the large bank) get the source's
/// document with the bookmarks renamed to their own number. `scratch` is a folder for figure pictures.
bool writeAll(const BankPlan& plan, const QString& root, const QString& scratch, QString* error);

/// Writes the booklet of every bank-proper lesson of Chinese and mathematics that holds questions.
bool writeBooklets(const BankPlan& plan, const QString& root, QString* error);

} // namespace QuestionDocuments
