#pragma once

#include <QStringList>

/// Programs and documents that lie beside the system: the sibling programs the menu starts and the help
/// documents every page's help label opens. Names are relative to the application folder, written with "\"
/// or "/", "..\" naming its parent; folders are matched without regard to case.
namespace SiblingPrograms {

/// The first of `names` for which a program that runs here exists: the file as named, or the same name without
/// ".exe" (a Windows program cannot run here). Empty when there is none.
QString findProgram(const QStringList& names);

/// Starts `program` without a window of its own where it honours that (the hidden start) or normally.
/// Returns whether the start happened.
bool start(const QString& program, bool hidden);

/// Opens the help document `fileName` from the folder 輔助說明 beside the program, else from the one a level up;
/// shows "輔助說明檔遺失!" when neither holds it. A ".doc" name is looked up as ".docx".
void ShowHelpDoc(const QString& fileName);

} // namespace SiblingPrograms
