/*
 * Builds one question booklet in Word. print() makes a uniquely named, writable working copy of
 * the subject's template in the temp folder and opens it in Word. It inserts every existing
 * booklet file named by the range's keys and then shows Word. Separate helpers compute the keys
 * and paths, Result reports the outcome and the inserted files, and the optional pump runs between
 * the Word steps.
 */
#include "range/BookletPrinter.h"

#include "common/TextHelpers.h"
#include "platform/opc/OpenFileRegistry.h"
#include "platform/word/WordApplication.h"
#include "platform/word/format/WordFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace BookletPrinter
{

namespace
{

/// Deletes a file unless Word holds it open; true when no file is left at the path.
bool removeFile(const QString& path)
{
    // A missing path already counts as free; a path Word has open is left alone and reported as
    // taken.
    if (!QFileInfo::exists(path))
        return true;
    if (OpenFileRegistry::isOpen(path))
        return false;
    return QFile::remove(path);
}

} // namespace

QStringList bookletKeys(const QString& lessonList, const QStringList& tickedSources)
{
    QStringList keys;
    QString key;
    QString previous;
    // An entry becomes a key only when its third character is a ticked source and it differs from
    // the last key kept. With "1" ticked, "'011A','011A','012B'" gives only "011A". A skipped key
    // does not reset previous, so 011A, 022B, 011A also gives one key.
    auto finish = [&] {
        if (!key.isEmpty()) {
            const QString source = key.mid(2, 1);
            if (!source.isEmpty() && tickedSources.contains(source) && key != previous) {
                keys << key;
                previous = key;
            }
        }
        key.clear();
    };
    for (QChar c : lessonList) {
        if (c == u'\'' || c == u',')
            finish();
        else
            key += c;
    }
    finish();
    return keys;
}

QString templatePath(const QString& appDir, const QString& schoGrd, const QString& subjCode)
{
    const QString letter = subjCode == QLatin1String("CH") ? QStringLiteral("b") : QStringLiteral("a");
    return appDir + QStringLiteral("/Exe/ql") + schoGrd + letter + QStringLiteral(".docx");
}

std::optional<QString> bookletPath(const QString& appDir, const QString& folderName, const QString& schoGrd,
                                   const QString& subjCode, const QString& key)
{
    const QString folder = QDir::cleanPath(appDir + QStringLiteral("/quesdoc") + schoGrd + subjCode + QLatin1Char('/')
                                           + folderName);
    const QString path = QDir::cleanPath(folder + QStringLiteral("/ql") + schoGrd + subjCode + key
                                         + QStringLiteral(".docx"));
    // Keys come from the bank: a key with a separator must not name a file outside the booklet folder.
    if (QFileInfo(path).absolutePath() != QFileInfo(folder).absoluteFilePath())
        return std::nullopt;
    return path;
}

QString workingCopyBase(const QString& tempDir, const QDate& today)
{
    // Subtracting 1911 gives the Republic of China year, so the year 2000 yields "ql89" followed
    // by the month and day as four digits.
    return tempDir + QStringLiteral("/ql") + QString::number(today.year() - 1911) + today.toString(QStringLiteral("MMdd"));
}

Result print(const Request& request)
{
    Result result;
    const auto pump = [&] {
        if (request.pump)
            request.pump();
    };

    const QString base = workingCopyBase(request.tempDir, request.today);
    QString copy = base + QStringLiteral(".docx");
    // Tries base.docx, then base_1.docx, base_2.docx and so on, taking the first name that is free
    // or could be deleted; a copy Word still has open is not touched.
    for (int n = 1; !removeFile(copy); ++n)
        copy = base + QLatin1Char('_') + QString::number(n) + QStringLiteral(".docx");

    const QString source = templatePath(request.appDir, request.schoGrd, request.subjCode);
    // QFile::copy fails when the target exists, which the loop above rules out; a missing or
    // uncopyable template ends the run before Word starts.
    if (!QFileInfo::exists(source) || !QFile::copy(source, copy)) {
        result.outcome = Result::Outcome::MissingTemplate;
        result.missingPath = source;
        return result;
    }
    QFile(copy).setPermissions(QFile(copy).permissions() | QFileDevice::WriteOwner);

    std::unique_ptr<WordApplication> word = WordApplication::Create();
    if (!word) {
        result.outcome = Result::Outcome::NoWord;
        QFile::remove(copy);
        return result;
    }
    word->Documents().Open(copy);
    word->Options().CheckSpellingAsYouType(false);
    word->Options().SuggestSpellingCorrections(false);
    pump();

    bool found = false;
    for (const QString& key : bookletKeys(request.lessonList, request.tickedSources)) {
        const std::optional<QString> path =
            bookletPath(request.appDir, request.folderName, request.schoGrd, request.subjCode, key);
        if (!path || !QFileInfo::exists(*path))
            continue;
        found = true;
        // bookletKeys drops only a key equal to the one before it, so a file can be named again
        // later; inserted keeps each file to one insertion.
        if (!result.inserted.contains(*path)) {
            word->Selection().InsertFile(*path);
            result.inserted << *path;
        }
    }
    pump();

    if (!found) {
        result.outcome = Result::Outcome::NoBooklet;
        // Marks the normal template as saved so quitting has no pending change to ask about; the
        // working copy stays on disk and is reported.
        word->NormalTemplate().Saved(true);
        word->Quit();
        result.workingCopy = copy;
        return result;
    }

    // Only CH booklets get this page setup, with margins given in centimetres and converted to
    // points.
    if (request.subjCode == QLatin1String("CH")) {
        word->Selection().HomeKey(wdStory);
        WordDocument& document = word->ActiveDocument();
        document.Content().Orientation(1);
        WordPageSetup setup = document.PageSetup();
        setup.TopMargin(CmToPoints(2.5f));
        setup.BottomMargin(CmToPoints(1.8f));
        setup.LeftMargin(CmToPoints(1.8f));
        setup.RightMargin(CmToPoints(1.8f));
        setup.HeaderDistance(CmToPoints(1.5f));
        setup.FooterDistance(CmToPoints(1.0f));
    }
    word->Selection().HomeKey(wdStory);
    // Making Word visible saves the document and hands it to the desktop, where the teacher prints it.
    word->Visible(true);
    result.outcome = Result::Outcome::Printed;
    result.workingCopy = copy;
    return result;
}

} // namespace BookletPrinter
