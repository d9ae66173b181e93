#pragma once

#include <QString>

#include <functional>
#include <memory>

class ExcelApplication;
class WordApplication;

/// Starts Word for the system: the in-process stand-in by default. Returning null means Word could not be
/// found; throwing means it could not be started or automated.
using WordFactory = std::function<std::unique_ptr<WordApplication>()>;

/// Replaces how Word is started (tests use it to reach the failure paths); an empty factory restores the
/// stand-in.
void SetWordFactory(WordFactory factory);

/// The address named in the notice shown when no full Word can be automated.
QString WordStarterHelpAddress();

/// Whether a full Word can be started, used and quit. Starts Word in `word`, marks its normal template saved,
/// quits it and empties `word` again. Shows "找不到Microsoft Word!" when no Word is found, and the notice on
/// Word Starter when starting or quitting fails; returns false after either.
bool CheckFullWord(std::unique_ptr<WordApplication>& word);

/// Starts Word into `word` for a run. Shows "Unable to find Word application." and returns false when no
/// Word is found; errors raised while starting it reach the caller.
bool GetWordApp(std::unique_ptr<WordApplication>& word);
/// The same as GetWordApp: how each output run starts its Word.
bool ConnectWord(std::unique_ptr<WordApplication>& word);

/// Starts Excel for the system: the in-process stand-in by default. Returning null means Excel could not be
/// found; throwing means it could not be started.
using ExcelFactory = std::function<std::unique_ptr<ExcelApplication>()>;
/// Replaces how Excel is started (tests use it); an empty factory restores the stand-in.
void SetExcelFactory(ExcelFactory factory);
/// Starts a new Excel into `excel` for one export or report. Shows "Unable to find Excel application." and
/// returns false when no Excel is found; errors raised while starting it reach the caller.
bool ConnectExcel(std::unique_ptr<ExcelApplication>& excel);

/// Ends the work on the active document: moves to its start, saves it under its name and marks the normal
/// template saved. False, without a message, when any step fails (no document open, the file cannot be
/// written), with the reason in *error: the caller reports it, so that a paper that was not written never
/// looks produced.
bool SaveWordDocument(WordApplication& word, QString* error = nullptr);
