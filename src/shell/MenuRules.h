#pragma once

#include <QString>

/// The main menu's decisions that depend only on values: the installation path, the reading-corner entry,
/// the panel shown, the remedial-run argument and the deployment flag.
namespace MenuRules {

/// True when every character of `path` is a half-width letter or digit, a space, one of \ . _ ~ ! @ # & - = + '
/// : , ( ) or the separator "/". An empty path is supported.
bool IsSupportedPath(const QString& path);
/// Whether the program may run from `appDir`: always on a Chinese (Taiwan) system, elsewhere only when the
/// folder with its trailing separator is a supported path.
bool InstallationPathAccepted(bool chineseTaiwanLocale, const QString& appDir);

/// True for the bank-opener edition of the program: its file name, without extension, is "開啟題庫"
/// (Latin letters compared without regard to case).
bool IsBankOpener(const QString& executablePath);
/// True when one of the reading-series question folders (quesdoc1EVL, quesdoc1EAP) exists in `appDir`.
bool HasReadingFolders(const QString& appDir);

/// The start panel is offered only to the no-install edition, until the teacher chose to run without installing.
bool ShowsStartPanel(bool noInstallEdition, bool showStartPanel);
/// The deployment flag from the settings value ver_easy: "YES" in any case.
bool IsNoInstallValue(const QString& verEasy);

/// A command-line argument that starts the unattended remedial paper: it ends in ".cor" exactly (case-sensitive).
bool IsRemedyArgument(const QString& argument);

} // namespace MenuRules
