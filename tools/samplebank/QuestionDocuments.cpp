/*
 * Builds the question documents of a bank plan and the per-lesson booklets. writeAll first writes,
 * one at a time, each question that is its own document source through writeOne, which lays out
 * the question, answer and explanation paragraphs with a DocWriter and bookmarks each. It then
 * opens each needed source document once as an OpcPackage and has between one and four threads
 * write the copies. Each copy is its source's package with the Q/A/R bookmark names changed to the
 * copy's number. The order matters, because copies are read back from the files the first pass
 * wrote. writeBooklets lists source questions only, one booklet per qualifying lesson.
 */
#include "QuestionDocuments.h"

#include "BankPlan.h"
#include "DocWriter.h"
#include "SamplePictures.h"
#include "TypeConventions.h"

#include "platform/opc/OpcPackage.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <thread>

namespace {

// Point size of the question text: tableBox measures tables at this size, and writeOne gives the
// document this font size.
const int kPointSize = 12;

/// What a question's picture or table may take of a line, in points: a column of a two-column A4 paper
/// less the indent its type gives the question's lines.
double figureWidth(const BankPlan& plan, const SampleContent::Question& q)
{
    // The first bank type with the question's subject and type decides the width: whether its
    // lines are bracketed, and its section space, set the indent taken off the column.
    for (const auto& t : plan.content.types) {
        if (t.subject == q.subject && t.type == q.type)
            return TypeConventions::figureWidthPt(
                plan.level, q.subject, TypeConventions::bracketed(t.subject, t.type, t.webMark), t.sectionSpace);
    }
    // A type the bank does not describe is placed without an indent of its own.
    return TypeConventions::figureWidthPt(plan.level, q.subject, false, 0);
}

QString optionsLine(const QStringList& options)
{
    QStringList items;
    for (int k = 0; k < options.size(); ++k)
        items << QStringLiteral("(%1)%2").arg(k + 1).arg(options[k]);
    return items.join(QStringLiteral("　"));
}

/// Writes the figure a question's feature names ("picture:<kind>:<n>") into `scratch`; empty on failure.
QString figureFile(const QString& feature, const QString& scratch)
{
    // QStringList::value gives an empty string for a missing part, so "picture:bar" asks for kind
    // "bar" with number 0.
    const QStringList parts = feature.split(QLatin1Char(':'));
    const QImage image = SamplePictures::figure(parts.value(1), parts.value(2).toInt());
    const QString file = scratch + QStringLiteral("/figure-%1-%2.png").arg(parts.value(1), parts.value(2));
    // A file already in scratch for the same kind and number is used again without saving. Only a
    // null image or a failed save gives the empty result.
    if (image.isNull() || (!QFileInfo::exists(file) && !image.save(file, "PNG")))
        return {};
    return file;
}

/// The rows of a table feature: "table:<cell>,<cell>;<cell>,<cell>".
QList<QStringList> tableRows(const QString& feature)
{
    QList<QStringList> rows;
    // mid(6) drops the six characters of "table:", so "table:1,2;3,4" gives rows {"1","2"} and
    // {"3","4"}.
    for (const QString& row : feature.mid(6).split(QLatin1Char(';')))
        rows << row.split(QLatin1Char(','));
    return rows;
}

bool writeOne(const BankPlan& plan, int index, const QString& root, const QString& scratch, QString* error)
{
    const auto& q = plan.content.questions[size_t(index)];
    const QString& no = plan.numbers[size_t(index)];
    const double maxFigureWidth = figureWidth(plan, q);
    DocWriter doc;
    // The question is one paragraph, its lines, table or picture and choices separated by line breaks:
    // a paper numbers each question by numbering paragraphs.
    const int questionStart = doc.position();
    for (int p = 0; p < q.text.size(); ++p) {
        if (p > 0)
            doc.lineBreak();
        doc.text(q.text[p]);
        // A table or picture always follows the first line of the question on a line of its own,
        // before any further lines.
        if (p == 0 && q.feature.startsWith(QLatin1String("table:"))) {
            doc.lineBreak();
            // The limit is the figure width times 20, for example 4000 for a 200 pt column. A
            // wider table fails the whole run; it is not shrunk.
            if (doc.tableBox(tableRows(q.feature), kPointSize) > maxFigureWidth * 20) {
                *error = QStringLiteral("題目的表格太寬: ") + q.feature;
                return false;
            }
        }
        if (p == 0 && q.feature.startsWith(QLatin1String("picture:"))) {
            const QString file = figureFile(q.feature, scratch);
            if (file.isEmpty()) {
                *error = QStringLiteral("無法畫出題目的圖片: ") + q.feature;
                return false;
            }
            doc.lineBreak();
            doc.inlinePicture(file, maxFigureWidth);
        }
    }
    // The choices stay inside the question paragraph, on one line after a break, so the Q bookmark
    // covers them too.
    if (!q.options.isEmpty()) {
        doc.lineBreak();
        doc.text(optionsLine(q.options));
    }
    doc.endParagraph();
    // Each position is taken just before its paragraph starts, so each bookmark spans exactly one
    // paragraph: question, answer or explanation.
    const int answerStart = doc.position();
    doc.paragraph(QStringLiteral("《答案》") + q.answer);
    const int explanationStart = doc.position();
    doc.paragraph(QStringLiteral("《解析》") + q.explanation);
    const int end = doc.position();
    doc.font(QStringLiteral("新細明體"), kPointSize);
    // The names are the letter and the question number, for example "Q00012", "A00012" and
    // "R00012". writeCopy searches for exactly these names.
    doc.bookmark(QStringLiteral("Q") + no, questionStart, answerStart);
    doc.bookmark(QStringLiteral("A") + no, answerStart, explanationStart);
    doc.bookmark(QStringLiteral("R") + no, explanationStart, end);
    return doc.save(QuestionDocuments::path(plan, index, root), error);
}

/// Writes the document of a copy: its source's package with the bookmark names of the source's number
/// replaced by the copy's.
bool writeCopy(
    const OpcPackage& source, const QString& sourceNo, const QString& no, const QString& target, QString* error)
{
    OpcPackage copy(source);
    const QString main = copy.mainPartName();
    QByteArray xml = copy.part(main);
    for (const char* letter : { "Q", "A", "R" }) {
        // The closing quote is part of the pattern, so renaming "Q12" cannot touch "Q123". The
        // replacement runs over the raw bytes of the main part.
        const QByteArray from = QByteArray("w:name=\"") + letter + sourceNo.toUtf8() + '"';
        const QByteArray to = QByteArray("w:name=\"") + letter + no.toUtf8() + '"';
        xml.replace(from, to);
    }
    copy.setPart(main, xml);
    return copy.save(target, error);
}

} // namespace

namespace QuestionDocuments {

QString path(const BankPlan& plan, int index, const QString& root)
{
    const auto& q = plan.content.questions[size_t(index)];
    // For example, with level "E", subject "MA", class term "510", lesson "01" and number "00012",
    // the path is root/quesdocEMA/Single/51001/00012.docx.
    return root + QStringLiteral("/quesdoc") + plan.level + q.subject + QStringLiteral("/Single/") + q.classTerm
        + q.lesnNum + QLatin1Char('/') + plan.numbers[size_t(index)] + QStringLiteral(".docx");
}

bool writeAll(const BankPlan& plan, const QString& root, const QString& scratch, QString* error)
{
    std::vector<int> copies;
    // A question whose documentSource is itself is written now; every other question is a copy,
    // handled after all sources exist on disk.
    for (int i = 0; i < plan.questionCount(); ++i) {
        if (plan.documentSource[size_t(i)] != i)
            copies.push_back(i);
        else if (!writeOne(plan, i, root, scratch, error))
            return false;
    }
    if (copies.empty())
        return true;

    // Keyed by source index, so a source shared by many copies is opened only once.
    std::map<int, std::unique_ptr<OpcPackage>> sources;
    std::set<QString> folders;
    for (const int i : copies) {
        const int source = plan.documentSource[size_t(i)];
        auto& package = sources[source];
        // Opens the file the first loop wrote for that source. A failed open ends the run before
        // any copy is written.
        if (!package && !(package = OpcPackage::open(path(plan, source, root), error)))
            return false;
        folders.insert(QFileInfo(path(plan, i, root)).absolutePath());
    }
    // All target folders are made here on one thread, so the workers only write files.
    for (const QString& folder : folders) {
        if (!QDir().mkpath(folder)) {
            *error = QStringLiteral("無法建立資料夾:") + folder;
            return false;
        }
    }
    // The copies of a large bank are many small independent files: a few threads write them, each its
    // own share, from the shared (read-only) source packages.
    const int threads = int(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u));
    std::vector<QString> errors(static_cast<size_t>(threads));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            // Thread t takes copies t, t+threads, t+2·threads and so on. It stops its own share
            // once its error slot is filled; the other threads go on.
            for (size_t k = size_t(t); k < copies.size() && errors[size_t(t)].isEmpty(); k += size_t(threads)) {
                const int i = copies[k];
                const int source = plan.documentSource[size_t(i)];
                // The return value is not checked. A failure is seen only through errors[t], which
                // stops this thread's loop and is reported after the join.
                writeCopy(*sources.at(source), plan.numbers[size_t(source)], plan.numbers[size_t(i)],
                    path(plan, i, root), &errors[size_t(t)]);
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    // When several threads failed, only the first message in thread order is returned.
    for (const QString& e : errors) {
        if (!e.isEmpty()) {
            *error = e;
            return false;
        }
    }
    return true;
}

bool writeBooklets(const BankPlan& plan, const QString& root, QString* error)
{
    for (const auto& lesson : plan.content.lessons) {
        // Only Chinese and mathematics lessons whose class term has '0' as its third character get
        // a booklet. at(2) needs a class term of at least three characters.
        if ((lesson.subject != QLatin1String("CH") && lesson.subject != QLatin1String("MA"))
            || lesson.classTerm.at(2) != QLatin1Char('0'))
            continue;
        std::vector<int> members;
        for (int i = 0; i < plan.questionCount(); ++i) {
            const auto& q = plan.content.questions[size_t(i)];
            // Copies are left out, so a booklet lists each source question once, in plan order.
            if (plan.documentSource[size_t(i)] == i && q.subject == lesson.subject && q.classTerm == lesson.classTerm
                && q.lesnNum == lesson.lesnNum)
                members.push_back(i);
        }
        if (members.empty())
            continue;
        QString bookName;
        // If several books match, the last one's description wins. If none matches, the title
        // starts with an empty name.
        for (const auto& book : plan.content.books) {
            if (book.subject == lesson.subject && book.classTerm == lesson.classTerm)
                bookName = book.desc;
        }
        DocWriter doc;
        doc.paragraph(bookName + QStringLiteral("　") + lesson.name + QStringLiteral("　題本"));
        int number = 0;
        for (const int i : members) {
            const auto& q = plan.content.questions[size_t(i)];
            QStringList text = q.text;
            // Numbering restarts at 1 in each booklet and goes on the first line of the question.
            // first() needs the question to have at least one line.
            text.first().prepend(QStringLiteral("%1. ").arg(++number));
            for (const QString& paragraph : text)
                doc.paragraph(paragraph);
            if (!q.options.isEmpty())
                doc.paragraph(optionsLine(q.options));
        }
        doc.font(QStringLiteral("新細明體"), 12);
        const QString code = plan.level + lesson.subject;
        // For example, level "E", subject "CH", class term "510" and lesson "01" give
        // root/quesdocECH/QuesList/qlECH51001.docx.
        const QString file = root + QStringLiteral("/quesdoc") + code + QStringLiteral("/QuesList/ql") + code
            + lesson.classTerm + lesson.lesnNum + QStringLiteral(".docx");
        if (!doc.save(file, error))
            return false;
    }
    return true;
}

} // namespace QuestionDocuments
