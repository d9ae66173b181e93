/*
 * Runs the question_preview executable as a child process and parses the TSV it writes beside the
 * document into Drawn runs. find then picks one run by its exact text. Every failure is reported
 * through GoogleTest and becomes nullopt.
 */
#include "PreviewRuns.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace PreviewRuns {

namespace {

// The outputs sit beside the document with a suffix appended, so q.docx yields q.docx.tsv and
// q.docx.png.
QString tsvOf(const QString& document) { return document + QStringLiteral(".tsv"); }

} // namespace

QString pngOf(const QString& document) { return document + QStringLiteral(".png"); }

std::optional<std::vector<Drawn>> draw(const QString& document, const QStringList& options, double* seconds)
{
    QProcess command;
    // Merged channels let one readAll carry both output and errors into the failure message.
    command.setProcessChannelMode(QProcess::MergedChannels);
    // The command's own screen: the test's offscreen configuration is the test's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The inherited value names the offscreen configuration file, which the test main deletes once
    // its application has started.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    command.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    command.start(
        QStringLiteral(QUESTION_PREVIEW_EXE), options + QStringList { document, pngOf(document), tsvOf(document) });
    // Waits at most 120 seconds; seconds is filled in even when the command failed.
    const bool finished = command.waitForFinished(120000);
    if (seconds)
        *seconds = timer.nsecsElapsed() / 1e9;
    const QString said = QString::fromUtf8(command.readAll());
    if (!finished || command.exitStatus() != QProcess::NormalExit || command.exitCode() != 0) {
        ADD_FAILURE() << "question_preview " << document.toStdString() << " failed: " << said.toStdString();
        return std::nullopt;
    }
    QFile tsv(tsvOf(document));
    if (!tsv.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no TSV of " << document.toStdString();
        return std::nullopt;
    }
    // Skipping empty parts drops the piece after a trailing newline; the first line must be the
    // header.
    const QStringList lines = QString::fromUtf8(tsv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(0), QStringLiteral("page\tx\ty\twidth\theight\tsize\ttext"));
    std::vector<Drawn> runs;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(QLatin1Char('\t'));
        // The text is the last field, so a tab inside it gives more than seven fields and fails
        // the whole parse.
        if (fields.size() != 7) {
            ADD_FAILURE() << "a TSV line of " << fields.size() << " fields: " << lines[i].toStdString();
            return std::nullopt;
        }
        EXPECT_EQ(fields[0], QStringLiteral("1"));
        runs.push_back({ fields[1].toDouble(), fields[2].toDouble(), fields[3].toDouble(), fields[4].toDouble(),
            fields[5].toDouble(), fields[6] });
    }
    return runs;
}

std::optional<Drawn> find(const std::vector<Drawn>& runs, const QString& text)
{
    std::optional<Drawn> found;
    for (const Drawn& drawn : runs) {
        if (drawn.text != text)
            continue;
        if (found) {
            ADD_FAILURE() << "more than one run reads " << text.toStdString();
            return std::nullopt;
        }
        found = drawn;
    }
    // When nothing matches, every run's text is listed, joined by bars, to show what was drawn
    // instead.
    if (!found) {
        QStringList all;
        for (const Drawn& drawn : runs)
            all << drawn.text;
        ADD_FAILURE() << "no run reads " << text.toStdString()
                      << "; the runs: " << all.join(QStringLiteral(" | ")).toStdString();
    }
    return found;
}

} // namespace PreviewRuns
