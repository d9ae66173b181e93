#pragma once

#include <QString>
#include <QStringList>

struct BankPlan;

/// Everything beside the question bank that the system opens: the Word templates under Exe, the
/// answer-card and placeholder pictures, the listening tracks, the help documents, the empty working
/// folders and the browsers' small folder trees.
namespace InstallationFiles {

/// The template documents, by their names under Exe (a score-range document carries the bookmark
/// "TitleRange", a choice-answer document its digit's mark, a card document its card picture).
bool writeTemplates(const BankPlan& plan, const QString& root, QString* error);
/// The names under Exe (without ".docx") of every template writeTemplates writes for school level `level`.
QStringList templateNames(const QString& level);
bool writePictures(const QString& root, QString* error);
/// One short silent MP3 per listening track of the plan: MP3/<subject>/<CLASS_TERM>/NN-AudioTrack NN.mp3.
bool writeTracks(const BankPlan& plan, const QString& root, QString* error);
bool writeHelp(const BankPlan& plan, const QString& root, QString* error);
/// The working folders, the remedial application's folders with one sample ".cor" file, and (when the
/// plan asks for them) the browser trees and the reading-series folder.
bool writeFolders(const BankPlan& plan, const QString& root, QString* error);

/// Bytes of a short silent MPEG-1 Layer III stream.
QByteArray silentMp3();
/// Bytes of a one-page PDF that shows nothing but is valid.
QByteArray blankPdf();

} // namespace InstallationFiles
