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

/// Opens through the desktop's opener (xdg-open) and starts programs detached, in their own folder.
/// A local document or program that does not exist (or a program that may not run) is not started.
/// Names may be written with "\" for "/".
class DesktopLauncher : public Launcher
{
public:
    /// `opener` is the program that hands a document or URL to the desktop.
    explicit DesktopLauncher(QString opener = QStringLiteral("xdg-open"));

    bool openDocument(const QString& target) override;
    bool startProgram(const QString& program, const QStringList& arguments, bool hidden) override;

private:
    QString m_opener;
};
