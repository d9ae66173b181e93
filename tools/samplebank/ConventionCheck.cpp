/*
 * Checks a written bank against the conventions the program relies on, appending one readable
 * message per problem instead of stopping at the first. For each described question type it tests
 * the section_space indent range and, from the answers of its questions, whether they are of one
 * kind and whether export, mobile marking and the answer bracket agree with that kind. It also
 * reports types that questions use but CodeQuesType lacks, lesson names without a two-digit
 * ordinal, and report templates whose headings differ. run calls the four checks in a fixed order,
 * sharing only the connection and the problems list.
 */
#include "ConventionCheck.h"

#include "ReportWorkbooks.h"
#include "TypeConventions.h"

#include "common/Database.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/excel/ExcelApplication.h"
#include "platform/excel/ExcelError.h"
#include "platform/excel/ExcelWorkbook.h"
#include "platform/excel/ExcelWorksheet.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace ConventionCheck {

namespace {

using TypeConventions::Answer;

/// What a type's questions are, told by their answers: "(3)" a choice, ○ or ╳ a true/false question.
Answer answerKind(const QString& answer)
{
    // Matches one digit 1–6 or letter A–F, half- or full-width, inside half- or full-width
    // parentheses, so "(3)" and "（Ｂ）" are choices while "(7)" and "(3)(4)" are not.
    static const QRegularExpression choice(QStringLiteral("^[(（][1-6A-F１-６Ａ-Ｆ][)）]$"));
    static const QStringList trueFalse
        = { QStringLiteral("○"), QStringLiteral("╳"), QStringLiteral("×"), QStringLiteral("O"), QStringLiteral("X") };
    // Surrounding whitespace is ignored; an answer that is neither a choice nor one of the five
    // true/false marks counts as Answer::None.
    const QString trimmed = answer.trimmed();
    if (choice.match(trimmed).hasMatch())
        return Answer::Choice;
    return trueFalse.contains(trimmed) ? Answer::TrueFalse : Answer::None;
}

QString kindName(Answer kind)
{
    switch (kind) {
    case Answer::Choice:
        return QStringLiteral("選擇題");
    case Answer::TrueFalse:
        return QStringLiteral("是非題");
    case Answer::None:
        break;
    }
    return QStringLiteral("非選擇、是非題");
}

/// The kind of a type's questions; nullopt when it has none, and *mixed when they are of several kinds.
std::optional<Answer> typeKind(
    db::Connection& connection, const QString& level, const QString& subject, const QString& type, bool* mixed)
{
    db::Query answers(connection,
        QStringLiteral("SELECT A.QUES_ANSW FROM QuesMaster Q JOIN QuesAnswer A ON A.QUES_NO = Q.QUES_NO"
                       " WHERE Q.SCHO_GRD = ? AND Q.SUBJ_CODE = ? AND Q.QUES_TYPE = ? ORDER BY Q.QUES_NO"));
    answers.addBind(level);
    answers.addBind(subject);
    answers.addBind(type);
    answers.open();
    // The first answer fixes kind; mixed turns true once any later answer differs from it and
    // stays true, so answers "(1)", "○", "(2)" give Choice with mixed set. A type without
    // questions returns nullopt with mixed false.
    std::optional<Answer> kind;
    *mixed = false;
    for (; !answers.eof(); answers.next()) {
        const Answer k = answerKind(answers.fieldStringAt(0));
        *mixed = *mixed || (kind && *kind != k);
        kind = kind.value_or(k);
    }
    return kind;
}

/// Whether a mobile-marking paper may hold the type, by the program's own filter.
bool mobileMarkable(db::Connection& connection, const QString& level, const QString& subject, const QString& type)
{
    // filter.text is appended to the query and filter.bindTo binds what it needs after the three
    // named values, so this check follows the program's own filter; a count above zero means the
    // type passes it.
    const SqlFragment filter = MobileMarkTypeFilter(subject, QStringLiteral("A."));
    db::Query marked(connection,
        QStringLiteral("SELECT count(*) FROM CodeQuesType A WHERE A.SCHO_GRD = :level AND A.SUBJ_CODE = :subject"
                       " AND A.QUES_TYPE = :type")
            + filter.text);
    marked.bind(QStringLiteral(":level"), level);
    marked.bind(QStringLiteral(":subject"), subject);
    marked.bind(QStringLiteral(":type"), type);
    filter.bindTo(marked);
    marked.open();
    return marked.fieldInt64At(0) > 0;
}

void checkTypes(db::Connection& connection, QStringList& problems)
{
    // mainTypes tells whether any type of the same level and subject has a non-empty
    // MAIN_QUES_TYPE and is passed to TypeConventions::exported; the ordering makes messages
    // follow the types' sequence within each subject.
    db::Query types(connection,
        QStringLiteral("SELECT T.SCHO_GRD, T.SUBJ_CODE, T.QUES_TYPE, T.QUES_TYPE_DESC, T.WEB_MARK, T.section_space,"
                       " EXISTS (SELECT 1 FROM CodeQuesType M WHERE M.SCHO_GRD = T.SCHO_GRD"
                       "   AND M.SUBJ_CODE = T.SUBJ_CODE AND M.MAIN_QUES_TYPE <> '') AS mainTypes"
                       " FROM CodeQuesType T ORDER BY T.SCHO_GRD, T.SUBJ_CODE, T.QUES_TYPE_SEQ, T.QUES_TYPE"));
    types.open();
    for (; !types.eof(); types.next()) {
        const QString level = types.fieldString(QStringLiteral("SCHO_GRD"));
        const QString subject = types.fieldString(QStringLiteral("SUBJ_CODE"));
        const QString type = types.fieldString(QStringLiteral("QUES_TYPE"));
        const QString webMark = types.fieldString(QStringLiteral("WEB_MARK"));
        const double space = types.fieldDouble(QStringLiteral("section_space"));
        const QString name = QStringLiteral("%1 題型 %2「%3」")
                                 .arg(subject, type, types.fieldString(QStringLiteral("QUES_TYPE_DESC")));
        const bool isBracketed = TypeConventions::bracketed(subject, type, webMark);

        const TypeConventions::IndentRange range = TypeConventions::indentRange(isBracketed);
        // The 1e-9 margin keeps a space stored exactly at a bound from being reported through
        // floating-point rounding.
        if (space < range.minCm - 1e-9 || space > range.maxCm + 1e-9)
            problems << QStringLiteral("%1的 section_space %2 公分不在 %3–%4 公分之間%5")
                            .arg(name)
                            .arg(space)
                            .arg(range.minCm)
                            .arg(range.maxCm)
                            .arg(isBracketed ? QStringLiteral("（題號前有作答括號）") : QString());

        bool mixed = false;
        const std::optional<Answer> kind = typeKind(connection, level, subject, type, &mixed);
        // A type with no questions has no kind to compare, so only its indent is checked.
        if (!kind)
            continue;
        // A mixed type is reported once and skips the later checks, which each need a single kind.
        if (mixed) {
            problems << QStringLiteral("%1混合了選擇題、是非題和其他題目").arg(name);
            continue;
        }
        const Answer exported
            = TypeConventions::exported(subject, type, types.fieldInt(QStringLiteral("mainTypes")) != 0);
        if (exported != *kind)
            problems << QStringLiteral("%1是%2，測驗匯出卻把這個代碼當成%3")
                            .arg(name, kindName(*kind),
                                exported == Answer::None ? QStringLiteral("不匯出的題型") : kindName(exported));
        // Choice and true/false questions must be mobile-markable and, in subjects with a bracket
        // rule, carry the answer bracket; other questions must be neither.
        const bool answerable = *kind != Answer::None;
        if (mobileMarkable(connection, level, subject, type) != answerable)
            problems << (answerable ? QStringLiteral("%1是%2，卻不能行動閱卷（代碼不在清單上，WEB_MARK 也不是 Y）")
                                    : QStringLiteral("%1是%2，卻可以行動閱卷"))
                            .arg(name, kindName(*kind));
        if (TypeConventions::hasBracketRule(subject) && isBracketed != answerable)
            problems << (answerable ? QStringLiteral("%1是%2，題號前卻沒有作答括號")
                                    : QStringLiteral("%1是%2，題號前卻有作答括號"))
                            .arg(name, kindName(*kind));
    }
}

/// Question types the bank does not describe: the paper places them without indent or bracket and the
/// reports cannot name them.
void checkUndescribedTypes(db::Connection& connection, QStringList& problems)
{
    // Questions are grouped by subject and type and kept only when no CodeQuesType row of their
    // own level has that type, giving one message per pair with its question count.
    db::Query types(connection,
        QStringLiteral("SELECT Q.SUBJ_CODE, Q.QUES_TYPE, count(*) AS questions FROM QuesMaster Q"
                       " WHERE NOT EXISTS (SELECT 1 FROM CodeQuesType T WHERE T.SCHO_GRD = Q.SCHO_GRD"
                       "   AND T.SUBJ_CODE = Q.SUBJ_CODE AND T.QUES_TYPE = Q.QUES_TYPE)"
                       " GROUP BY Q.SUBJ_CODE, Q.QUES_TYPE ORDER BY Q.SUBJ_CODE, Q.QUES_TYPE"));
    types.open();
    for (; !types.eof(); types.next())
        problems << QStringLiteral("%1 題型 %2 有 %3 題，CodeQuesType 卻沒有這個題型")
                        .arg(types.fieldString(QStringLiteral("SUBJ_CODE")),
                            types.fieldString(QStringLiteral("QUES_TYPE")))
                        .arg(types.fieldInt(QStringLiteral("questions")));
}

void checkLessonNames(db::Connection& connection, QStringList& problems)
{
    db::Query lessons(connection,
        QStringLiteral("SELECT SUBJ_CODE, CLASS_TERM, LESN_NUM, LESN_NAME, LESN_DESC FROM CodeChapter"
                       " ORDER BY SCHO_GRD, SUBJ_CODE, CLASS_TERM, LESN_NUM"));
    lessons.open();
    for (; !lessons.eof(); lessons.next()) {
        const QString name = lessons.fieldString(QStringLiteral("LESN_NAME"));
        const QString desc = lessons.fieldString(QStringLiteral("LESN_DESC"));
        const QString classTerm = lessons.fieldString(QStringLiteral("CLASS_TERM"));
        const QString text = desc.isEmpty() ? name : desc;
        // Exam ranges hold no questions of their own; the TASA source's lessons and the texts below are
        // shown whole.
        if ((!name.isEmpty() && QStringLiteral("★◆●■").contains(name.at(0))) || classTerm.mid(2, 1) == u"8"
            || text.contains(u"統整活動") || text.contains(u"學習地圖") || text.contains(u"年度"))
            continue;
        if (!hasOrdinalPrefix(text))
            problems << QStringLiteral("%1 %2%3 的課名「%4」開頭沒有兩位數的序號（雙向細目表去掉前兩個字）")
                            .arg(lessons.fieldString(QStringLiteral("SUBJ_CODE")), classTerm,
                                lessons.fieldString(QStringLiteral("LESN_NUM")), text);
    }
}

void checkReportForms(const QString& root, QStringList& problems)
{
    // Each form names its template below root, the row of its headings, the column of the first
    // heading and the step between heading columns: the two-way table reads row 8 at columns 3, 5,
    // 7 and so on, the item-analysis table row 1 at columns 1, 2, 3.
    struct Form
    {
        QString file;
        int row;
        int firstColumn;
        int step;
        const QStringList& headings;
    };
    const Form forms[] = {
        { QStringLiteral("/Exe/雙向細目表.xlsx"), 8, 3, 2, ReportWorkbooks::twoWayLevelHeadings() },
        { QStringLiteral("/Exe/試題分析表.xlsx"), 1, 1, 1, ReportWorkbooks::itemAnalysisHeadings() },
    };
    for (const Form& form : forms) {
        const QString path = root + form.file;
        if (!QFileInfo::exists(path)) {
            problems << QStringLiteral("報表範本不存在: ") + path;
            continue;
        }
        try {
            // Each template opens in its own Excel instance inside the try, so a failure to open
            // one becomes a message and the loop goes on to the next.
            ExcelApplication excel;
            ExcelWorksheet& sheet = excel.Workbooks().Open(QFileInfo(path).absoluteFilePath()).ActiveSheet();
            QStringList found;
            for (int i = 0; i < form.headings.size(); ++i)
                found << sheet.Cells(form.row, form.firstColumn + i * form.step).Value();
            // Headings must match exactly and in order; the message shows both lists joined by
            // '|'.
            if (found != form.headings)
                problems << QStringLiteral("報表範本的標題是「%1」，應為「%2」: %3")
                                .arg(found.join(QLatin1Char('|')), form.headings.join(QLatin1Char('|')), path);
        } catch (const ExcelError& e) {
            problems << QStringLiteral("報表範本無法開啟: %1 (%2)").arg(path, QString::fromUtf8(e.what()));
        }
    }
}

} // namespace

bool hasOrdinalPrefix(const QString& text)
{
    // Two digits, optionally a hyphen and two more, then one character that is not a digit,
    // hyphen, whitespace or ideographic space: "01認識" and "01-02分數" pass, while "1認識", "012", "01
    // 認識" and "01" alone fail.
    static const QRegularExpression ordinal(QStringLiteral("^\\d\\d(-\\d\\d)?(?![\\d\\-\\s\\x{3000}])."));
    return ordinal.match(text).hasMatch();
}

void run(db::Connection& connection, const QString& root, QStringList& problems)
{
    // The checks run in this order, so messages come grouped by check; problems is only appended
    // to, never cleared.
    checkTypes(connection, problems);
    checkUndescribedTypes(connection, problems);
    checkLessonNames(connection, problems);
    checkReportForms(root, problems);
}

} // namespace ConventionCheck
