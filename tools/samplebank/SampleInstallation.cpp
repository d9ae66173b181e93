#include "SampleInstallation.h"

#include "BankPlan.h"
#include "BankWriter.h"
#include "InstallationFiles.h"
#include "QuestionDocuments.h"
#include "ReportWorkbooks.h"

#include "common/Database.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/word/DocModel.h"
#include "platform/word/WordApplication.h"
#include "platform/word/WordError.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

/// A table or column name of the database's own catalogue, quoted as an SQL identifier.
QString identifier(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

/// True when `path` names a file inside `root` once "." and ".." are resolved.
bool isInside(const QString& path, const QString& root)
{
    const QString base = QDir::cleanPath(QDir(root).absolutePath()) + QLatin1Char('/');
    return QDir::cleanPath(QDir(root).absoluteFilePath(path)).startsWith(base);
}

/// Every column of every table that holds a NULL.
void checkNulls(db::Connection& connection, QStringList& problems)
{
    db::Query tables(connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    tables.open();
    for (; !tables.eof(); tables.next()) {
        const QString table = tables.fieldString(QStringLiteral("name"));
        db::Query columns(connection, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        columns.addBind(table);
        columns.open();
        for (; !columns.eof(); columns.next()) {
            const QString column = columns.fieldString(QStringLiteral("name"));
            // Names come from the database's own catalogue; quoted as identifiers.
            db::Query nulls(connection,
                QStringLiteral("SELECT count(*) AS c FROM %1 WHERE %2 IS NULL")
                    .arg(identifier(table), identifier(column)));
            nulls.open();
            if (nulls.fieldInt(QStringLiteral("c")) > 0)
                problems << QStringLiteral("%1.%2 有 %3 個 NULL")
                                .arg(table, column)
                                .arg(nulls.fieldInt(QStringLiteral("c")));
        }
    }
}

/// True when bookmark `name` holds exactly one whole paragraph outside tables, its mark included: a
/// paper numbers a question by numbering the paragraphs of its range.
bool isOneParagraph(const DocModel& model, const QString& name)
{
    const auto range = model.bookmark(name);
    const std::vector<int> marks = model.paragraphMarks(range->start, range->end);
    return marks.size() == 1 && model.atom(marks.front()).kind == AtomKind::ParagraphEnd
        && !model.inTable(marks.front()) && range->start == model.paragraphStart(marks.front())
        && range->end == marks.front() + 1;
}

void checkQuestions(db::Connection& connection, const QString& root, QStringList& problems)
{
    db::Query questions(connection,
        QStringLiteral(
            "SELECT M.QUES_NO, M.SCHO_GRD, M.SUBJ_CODE, M.CLASS_TERM, M.LESN_NUM, M.CD_NUM,"
            " (SELECT count(*) FROM QuesDetail D WHERE D.QUES_NO = M.QUES_NO AND D.DATA_SEQ = '0001') AS details,"
            " (SELECT count(*) FROM QuesAnswer A WHERE A.QUES_NO = M.QUES_NO) AS answers"
            " FROM QuesMaster M ORDER BY M.QUES_NO"));
    questions.open();
    WordApplication word;
    for (; !questions.eof(); questions.next()) {
        const QString no = questions.fieldString(QStringLiteral("QUES_NO"));
        if (questions.fieldInt(QStringLiteral("details")) == 0)
            problems << QStringLiteral("%1 沒有 QuesDetail 0001").arg(no);
        if (questions.fieldInt(QStringLiteral("answers")) == 0)
            problems << QStringLiteral("%1 沒有 QuesAnswer").arg(no);
        const QString subject = questions.fieldString(QStringLiteral("SUBJ_CODE"));
        const QString classTerm = questions.fieldString(QStringLiteral("CLASS_TERM"));
        const QString document = root + QStringLiteral("/quesdoc") + questions.fieldString(QStringLiteral("SCHO_GRD"))
            + subject + QStringLiteral("/Single/") + classTerm + questions.fieldString(QStringLiteral("LESN_NUM"))
            + QLatin1Char('/') + no + QStringLiteral(".docx");
        // The path is made of the bank's codes: a code holding "/" or ".." must not lead out of the installation.
        if (!isInside(document, root)) {
            problems << QStringLiteral("%1 的題目檔路徑超出安裝資料夾: %2").arg(no, document);
        } else if (!QFileInfo::exists(document)) {
            problems << QStringLiteral("%1 的題目檔不存在: %2").arg(no, document);
        } else {
            try {
                WordDocument& doc = word.Documents().Open(document);
                for (const QChar letter : { QLatin1Char('Q'), QLatin1Char('A'), QLatin1Char('R') }) {
                    if (!doc.Bookmarks().Exists(letter + no))
                        problems << QStringLiteral("%1 缺少書籤 %2%1: %3").arg(no, letter, document);
                    else if (!isOneParagraph(doc.model(), letter + no))
                        problems << QStringLiteral("%1 的書籤 %2%1 不是一個完整段落: %3").arg(no, letter, document);
                }
                doc.Close();
            } catch (const WordError& e) {
                problems << QStringLiteral("%1 的題目檔無法開啟: %2").arg(no, e.message());
            }
        }
        const QString track = questions.fieldString(QStringLiteral("CD_NUM"));
        if (!track.isEmpty()) {
            const QString nn = QStringLiteral("%1").arg(track.toInt(), 2, 10, QLatin1Char('0'));
            const QString file = root + QStringLiteral("/MP3/") + subject + QLatin1Char('/') + classTerm
                + QLatin1Char('/') + nn + QStringLiteral("-AudioTrack ") + nn + QStringLiteral(".mp3");
            if (!isInside(file, root) || !QFileInfo::exists(file))
                problems << QStringLiteral("%1 的聽力檔不存在: %2").arg(no, file);
        }
    }
}

void checkChapterNames(db::Connection& connection, QStringList& problems)
{
    db::Query lessons(connection,
        QStringLiteral(
            "SELECT C.SUBJ_CODE, C.CLASS_TERM, C.LESN_NUM FROM CodeChapter C"
            " WHERE EXISTS (SELECT 1 FROM QuesMaster Q WHERE Q.SCHO_GRD = C.SCHO_GRD AND Q.SUBJ_CODE = C.SUBJ_CODE"
            "   AND Q.CLASS_TERM = C.CLASS_TERM AND Q.LESN_NUM = C.LESN_NUM)"
            " AND NOT EXISTS (SELECT 1 FROM CodeQuesRange R WHERE R.SCHO_CODE = C.SCHO_GRD AND R.SUBJ_CODE = "
            "C.SUBJ_CODE"
            "   AND R.CLASS_TERM = C.CLASS_TERM AND R.LESN_NUM_0 || R.LESN_NUM_1 || R.LESN_NUM_2 = C.LESN_NUM)"
            " ORDER BY C.SUBJ_CODE, C.CLASS_TERM, C.LESN_NUM"));
    lessons.open();
    for (; !lessons.eof(); lessons.next()) {
        const QString subject = lessons.fieldString(QStringLiteral("SUBJ_CODE"));
        if (BankProfiles::usesChapterTree(subject))
            problems << QStringLiteral("%1 %2%3 沒有 CodeQuesRange 的單元名稱")
                            .arg(subject, lessons.fieldString(QStringLiteral("CLASS_TERM")),
                                lessons.fieldString(QStringLiteral("LESN_NUM")));
    }
}

} // namespace

namespace SampleInstallation {

bool generate(const BankPlan& plan, const QString& root, QString* error)
{
    if (!QDir().mkpath(root)) {
        *error = QStringLiteral("無法建立資料夾:") + root;
        return false;
    }
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        *error = QStringLiteral("無法建立暫存資料夾: ") + scratch.errorString();
        return false;
    }
    try {
        return BankWriter::write(plan, root + QStringLiteral("/database/Examine.db"), error)
            && InstallationFiles::writePictures(root, error) && InstallationFiles::writeTemplates(plan, root, error)
            && ReportWorkbooks::write(root, error)
            && InstallationFiles::writeTracks(plan, root, error) && InstallationFiles::writeHelp(plan, root, error)
            && InstallationFiles::writeFolders(plan, root, error)
            && QuestionDocuments::writeAll(plan, root, scratch.path(), error)
            && QuestionDocuments::writeBooklets(plan, root, error);
    } catch (const WordError& e) {
        // A document the Word stand-in refused to build (a picture it cannot read, ...).
        *error = e.message();
        return false;
    }
}

QStringList check(const QString& root)
{
    QStringList problems;
    const QString path = root + QStringLiteral("/database/Examine.db");
    if (!QFileInfo::exists(path))
        return { QStringLiteral("資料庫不存在: ") + path };
    try {
        db::Connection connection(path);
        connection.open();
        QString versionError;
        if (!CheckSchemaVersion(connection, &versionError))
            return { versionError };
        checkNulls(connection, problems);
        checkQuestions(connection, root, problems);
        checkChapterNames(connection, problems);
    } catch (const db::DbError& e) {
        problems << path + QStringLiteral(": ") + e.message();
    }
    return problems;
}

} // namespace SampleInstallation
