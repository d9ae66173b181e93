#pragma once

#include <QString>
#include <QStringList>

/// Starts programs and opens documents, folders and URLs for the system.
/// Production hands them to the desktop; tests install a recorder.
class Launcher
{
public:
    virtual ~Launcher() = default;

    /// Opens a document, folder or URL with the desktop's default application.
    /// Returns whether the start happened (the outcome of the opened program is not awaited).
    virtual bool openDocument(const QString& target) = 0;

    /// Starts a program with an argument list (never a shell string), without blocking.
    /// `hidden` asks for no visible window where the program honours it.
    virtual bool startProgram(const QString& program, const QStringList& arguments, bool hidden) = 0;
};

/// Opens through xdg-open and starts programs detached.
class DesktopLauncher : public Launcher
{
public:
    bool openDocument(const QString& target) override;
    bool startProgram(const QString& program, const QStringList& arguments, bool hidden) override;
};
