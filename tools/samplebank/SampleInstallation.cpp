#include "SampleInstallation.h"

#include "BankPlan.h"
#include "BankWriter.h"
#include "ConventionCheck.h"
#include "InstallationFiles.h"
#include "QuestionDocuments.h"
#include "ReportWorkbooks.h"

#include "common/Database.h"
#include "common/NarrowTables.h"
#include "common/OverflowingBoxes.h"
#include "common/QuestionDocument.h"
#include "common/UnplacedObjects.h"
#include "common/WideEquations.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/os/FileWriting.h"
#include "platform/word/WordError.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace {

const QString kDatabase = QStringLiteral("/database/Examine.db");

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

void checkQuestions(db::Connection& connection, const QString& root, QStringList& problems)
{
    db::Query questions(connection,
        QStringLiteral(
            "SELECT M.QUES_NO, M.SCHO_GRD, M.SUBJ_CODE, M.CLASS_TERM, M.LESN_NUM, M.CD_NUM,"
            " (SELECT count(*) FROM QuesDetail D WHERE D.QUES_NO = M.QUES_NO AND D.DATA_SEQ = '0001') AS details,"
            " (SELECT count(*) FROM QuesAnswer A WHERE A.QUES_NO = M.QUES_NO) AS answers"
            " FROM QuesMaster M ORDER BY M.QUES_NO"));
    questions.open();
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
            // What an output run says of the question, in its words: a bank edited in a word processor is checked
            // as the program reads it.
            if (const auto problem = QuestionDocument::documentProblem(document, no)) {
                problems << no + QLatin1Char(' ')
                        + problem->message(document).replace(QLatin1Char('\n'), QLatin1Char(' '));
            } else {
                if (auto unplaced = UnplacedObjects::notice(document, no, document))
                    problems << no + QLatin1Char(' ') + unplaced->replace(QLatin1Char('\n'), QLatin1Char(' '));
                // Tables are checked against the narrowest column a paper prints.
                if (auto narrow = NarrowTables::notice(document, no, document, NarrowTables::kNarrowestColumn, true))
                    problems << no + QLatin1Char(' ') + narrow->replace(QLatin1Char('\n'), QLatin1Char(' '));
                // Equations are checked against the narrowest column as well.
                if (auto wide = WideEquations::notice(document, no, document, NarrowTables::kNarrowestColumn))
                    problems << no + QLatin1Char(' ') + wide->replace(QLatin1Char('\n'), QLatin1Char(' '));
                if (auto boxes = OverflowingBoxes::notice(document, no, document))
                    problems << no + QLatin1Char(' ') + boxes->replace(QLatin1Char('\n'), QLatin1Char(' '));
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

void checkTemplatesAndBooklets(db::Connection& connection, const QString& root, QStringList& problems)
{
    db::Query level(connection, QStringLiteral("SELECT SCHO_GRD FROM CodeEducation ORDER BY SCHO_GRD LIMIT 1"));
    level.open();
    const QString schoGrd = level.eof() ? QString() : level.fieldString(QStringLiteral("SCHO_GRD"));
    for (const QString& name : InstallationFiles::templateNames(schoGrd)) {
        const QString file = root + QStringLiteral("/Exe/") + name + QStringLiteral(".docx");
        if (!QFileInfo::exists(file))
            problems << QStringLiteral("範本不存在: ") + file;
    }
    // A question booklet for every lesson of the question bank proper of the subjects that print them.
    db::Query lessons(connection,
        QStringLiteral("SELECT DISTINCT SCHO_GRD || SUBJ_CODE AS code, CLASS_TERM || LESN_NUM AS lesson FROM QuesMaster"
                       " WHERE SUBJ_CODE IN ('CH', 'MA') AND substr(CLASS_TERM, 3, 1) = '0' ORDER BY code, lesson"));
    lessons.open();
    for (; !lessons.eof(); lessons.next()) {
        const QString code = lessons.fieldString(QStringLiteral("code"));
        const QString file = root + QStringLiteral("/quesdoc") + code + QStringLiteral("/QuesList/ql") + code
            + lessons.fieldString(QStringLiteral("lesson")) + QStringLiteral(".docx");
        if (!isInside(file, root) || !QFileInfo::exists(file))
            problems << QStringLiteral("題本不存在: ") + file;
    }
}

/// The name of the marker that stands in an installation while files are moved into it.
const QString kMovingMarker = QStringLiteral("/.samplebank-moving");

/// The staging folders of `target`: beside it, named after it.
QString stagingPattern(const QString& target)
{
    return QLatin1Char('.') + QFileInfo(target).fileName() + QStringLiteral(".partial-");
}

/// When a run was stopped while it moved files into `root`: the sentence that says so, naming the folder under
/// way (its files may be old or new, and the folders after it are old).
std::optional<QString> movingFolder(const QString& root)
{
    QFile marker(root + kMovingMarker);
    if (!marker.exists())
        return std::nullopt;
    const QString folder = marker.open(QIODevice::ReadOnly) ? QString::fromUtf8(marker.readAll()) : QString();
    return QStringLiteral("安裝未完成: 移入 %1 時中斷 (%2)").arg(folder, root + kMovingMarker);
}

/// Says in the installation which folder is being moved into it; a run stopped before the marker is taken away
/// leaves it, and the check reads it.
bool markMoving(const QString& to, const QString& folder, QString* error)
{
    QString reason;
    if (FileWriting::writeAtomically(to + kMovingMarker, folder.toUtf8(), &reason))
        return true;
    *error = FileWriting::failureText(to + kMovingMarker, reason);
    return false;
}

/// The folder of the installation's top level that holds `file` ("/database" for "/database/Examine.db"), "/" for
/// a file of the top level itself.
QString topFolder(const QString& file)
{
    const qsizetype slash = file.indexOf(QLatin1Char('/'), 1);
    return slash < 0 ? QStringLiteral("/") : file.left(slash);
}

/// The folder saved papers are written into. Their names come from the paper numbers of the database's records,
/// which a new bank starts again at 1.
const QString kPaperFolder = QStringLiteral("/試卷管理");

/// Moves whatever the paper folder of `to` holds that `from` does not lay out into a new folder of `to` named for
/// `time`, so that the papers a new bank numbers afresh do not overwrite them. *aside names that folder, empty when
/// there was nothing to move. The marker names the paper folder meanwhile.
bool moveOldPapersAside(const QString& from, const QString& to, const QDateTime& time, QString* aside, QString* error)
{
    aside->clear();
    const QDir papers(to + kPaperFolder);
    QStringList entries;
    for (const QFileInfo& entry :
        papers.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!QFileInfo(from + kPaperFolder + QLatin1Char('/') + entry.fileName()).isFile())
            entries << entry.fileName();
    }
    if (entries.isEmpty())
        return true;
    const QString base
        = to + kPaperFolder + QStringLiteral("-重設前-") + time.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString folder = base;
    for (int n = 2; QFileInfo::exists(folder) || QFileInfo(folder).isSymLink(); ++n)
        folder = base + QStringLiteral("-%1").arg(n);
    if (!markMoving(to, kPaperFolder, error))
        return false;
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("無法建立資料夾:") + folder;
        return false;
    }
    for (const QString& name : entries) {
        std::error_code failure;
        std::filesystem::rename(std::filesystem::path(papers.filePath(name).toStdU16String()),
            std::filesystem::path((folder + QLatin1Char('/') + name).toStdU16String()), failure);
        if (failure) {
            *error = QStringLiteral("無法移開舊的試卷:") + papers.filePath(name) + QStringLiteral(" (")
                + QString::fromLocal8Bit(failure.message()) + QLatin1Char(')');
            return false;
        }
    }
    *aside = folder;
    return true;
}

/// Moves every file of `from` to the same place under `to`, replacing a file of the same name and leaving
/// every other file of `to` alone. The files go one folder of the top level at a time, the marker naming the
/// folder under way; the database's folder goes last, so a bank is in place only with all the rest, and the
/// marker goes with it.
bool moveInto(const QString& from, const QString& to, QString* error)
{
    std::map<QString, QStringList> folders; // top-level folder -> its files
    for (QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next().mid(from.size());
        folders[topFolder(file)] << file;
    }
    const QString databaseFolder = topFolder(kDatabase);
    std::vector<std::pair<QString, QStringList>> order(folders.begin(), folders.end());
    std::stable_partition(
        order.begin(), order.end(), [&](const auto& folder) { return folder.first != databaseFolder; });
    if (!QDir().mkpath(to)) {
        *error = QStringLiteral("無法建立資料夾:") + to;
        return false;
    }
    for (const auto& [folder, files] : order) {
        if (!markMoving(to, folder, error))
            return false;
        for (const QString& file : files) {
            const QString target = to + file;
            if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
                *error = QStringLiteral("無法建立資料夾:") + QFileInfo(target).absolutePath();
                return false;
            }
            if (file == kDatabase) {
                // A log left beside the old bank would be read into the new one.
                for (const QString& suffix :
                    { QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal") }) {
                    if (QFileInfo::exists(target + suffix) && !QFile::remove(target + suffix)) {
                        *error = QStringLiteral("無法刪除舊的資料庫:") + target + suffix;
                        return false;
                    }
                }
            }
            std::error_code failure;
            std::filesystem::rename(std::filesystem::path((from + file).toStdU16String()),
                std::filesystem::path(target.toStdU16String()), failure);
            if (failure) {
                *error = QStringLiteral("無法移入安裝資料夾:") + target + QStringLiteral(" (")
                    + QString::fromLocal8Bit(failure.message()) + QLatin1Char(')');
                return false;
            }
        }
    }
    // Folders the installation makes empty.
    for (QDirIterator it(from, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString folder = to + it.next().mid(from.size());
        if (!QDir().mkpath(folder)) {
            *error = QStringLiteral("無法建立資料夾:") + folder;
            return false;
        }
    }
    if (!QFile::remove(to + kMovingMarker)) {
        *error = QStringLiteral("無法刪除:") + to + kMovingMarker;
        return false;
    }
    return true;
}

} // namespace

namespace SampleInstallation {

bool generate(const BankPlan& plan, const QString& root, QString* error, QString* movedAside)
{
    QString aside;
    if (movedAside)
        movedAside->clear();
    const QString target = QDir::cleanPath(QDir(root).absolutePath());
    const QString parent = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(parent)) {
        *error = QStringLiteral("無法建立資料夾:") + parent;
        return false;
    }
    // A staging folder a stopped run left beside the target is of no use any more.
    for (const QString& left : QDir(parent).entryList(
             { stagingPattern(target) + QLatin1Char('*') }, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!QDir(parent + QLatin1Char('/') + left).removeRecursively()) {
            *error = QStringLiteral("無法刪除上次留下的暫存資料夾:") + parent + QLatin1Char('/') + left;
            return false;
        }
    }
    // Everything is built in a folder beside the target (on the same file system, so moving is renaming)
    // and moved in only when complete: a failure midway leaves the target as it was.
    QTemporaryDir staging(parent + QLatin1Char('/') + stagingPattern(target) + QStringLiteral("XXXXXX"));
    QTemporaryDir scratch;
    if (!staging.isValid() || !scratch.isValid()) {
        *error = QStringLiteral("無法建立暫存資料夾: ") + (staging.isValid() ? scratch : staging).errorString();
        return false;
    }
    const QString built = staging.path();
    try {
        if (!(BankWriter::write(plan, built + kDatabase, error) && InstallationFiles::writePictures(built, error)
                && InstallationFiles::writeTemplates(plan, built, error) && ReportWorkbooks::write(built, error)
                && InstallationFiles::writeTracks(plan, built, error)
                && InstallationFiles::writeHelp(plan, built, error)
                && InstallationFiles::writeFolders(plan, built, error)
                && QuestionDocuments::writeAll(plan, built, scratch.path(), error)
                && QuestionDocuments::writeBooklets(plan, built, error)))
            return false;
    } catch (const WordError& e) {
        // A document the Word stand-in refused to build (a picture it cannot read, ...).
        *error = e.message();
        return false;
    }
    if (!moveOldPapersAside(built, target, QDateTime::currentDateTime(), &aside, error))
        return false;
    if (movedAside)
        *movedAside = aside;
    return moveInto(built, target, error);
}

bool keepsExisting(const QString& root, QString* reason)
{
    if (const auto moving = movingFolder(root)) {
        *reason = *moving;
        return false;
    }
    const QString path = root + kDatabase;
    if (!QFileInfo::exists(path)) {
        *reason = QStringLiteral("資料庫不存在: ") + path;
        return false;
    }
    try {
        db::Connection connection(path);
        connection.setReadOnly(true);
        if (!CheckSchemaVersion(connection, reason))
            return false;
        db::Query rows(connection,
            QStringLiteral("SELECT (SELECT count(*) FROM CodeSubject) AS subjects,"
                           " (SELECT count(*) FROM QuesMaster) AS questions"));
        rows.open();
        if (rows.fieldInt(QStringLiteral("subjects")) == 0 || rows.fieldInt(QStringLiteral("questions")) == 0) {
            *reason = QStringLiteral("資料庫沒有科目或題目: ") + path;
            return false;
        }
    } catch (const db::DbError& e) {
        *reason = path + QStringLiteral(": ") + e.message();
        return false;
    }
    return true;
}

QStringList check(const QString& root)
{
    QStringList problems;
    if (const auto moving = movingFolder(root))
        problems << *moving;
    const QString path = root + kDatabase;
    if (!QFileInfo::exists(path)) {
        problems << QStringLiteral("資料庫不存在: ") + path;
        return problems;
    }
    try {
        // The check only reads: the bank keeps its bytes and gets no journal files.
        db::Connection connection(path);
        connection.setReadOnly(true);
        connection.open();
        QString versionError;
        if (!CheckSchemaVersion(connection, &versionError))
            return { versionError };
        checkNulls(connection, problems);
        checkQuestions(connection, root, problems);
        checkChapterNames(connection, problems);
        checkTemplatesAndBooklets(connection, root, problems);
        ConventionCheck::run(connection, root, problems);
    } catch (const db::DbError& e) {
        problems << path + QStringLiteral(": ") + e.message();
    }
    const QDir help(root + QStringLiteral("/輔助說明"));
    if (help.entryList({ QStringLiteral("*.docx") }, QDir::Files).isEmpty())
        problems << QStringLiteral("沒有輔助說明文件: ") + help.path();
    return problems;
}

} // namespace SampleInstallation
