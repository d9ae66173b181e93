#pragma once

#include "platform/os/RandomSource.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class Launcher;

/// What the system takes from its surroundings: the application folder, the private temporary folder,
/// the command-line argument, the locale, the clock, the random source, the event pump and the launcher.
/// One instance is current; production builds it from the process, tests install their own.
class AppContext
{
public:
    /// The production context: folders from the executable, the real clock, the desktop launcher. Null, with
    /// *error set, when the private temporary folder cannot be made or is not ours.
    static std::unique_ptr<AppContext> createForProcess(const QStringList& arguments, QString* error = nullptr);
    /// A context for tests: the given application folder, a fresh private temp folder, no launching.
    AppContext(const QString& appDir, const QString& tempDir, std::unique_ptr<Launcher> launcher);
    ~AppContext();

    static AppContext& current();
    /// Makes `context` current; the caller keeps ownership. Pass null to clear.
    static void setCurrent(AppContext* context);

    /// The application folder without a trailing separator (the original's executable folder).
    QString appDir() const { return m_appDir; }
    void setAppDir(const QString& dir) { m_appDir = dir; }
    /// A name beside the executable ("Exe\Picture\a.jpg" or "exe/picture/a.jpg") as it exists here
    /// (see PathResolver::resolve). The name is the system's own, not outside input.
    QString appPath(const QString& name) const;
    /// The private per-user temporary folder (mode 0700) without a trailing separator.
    QString tempDir() const { return m_tempDir; }
    QString tempPath(const QString& name) const;
    /// The text after the program name, the arguments joined by one space.
    QString commandLineArg() const { return m_commandLineArg; }
    void setCommandLineArg(const QString& arg) { m_commandLineArg = arg; }
    /// True when the system locale is Chinese (Taiwan).
    bool isChineseTaiwanLocale() const { return m_chineseTaiwan; }
    void setChineseTaiwanLocale(bool value) { m_chineseTaiwan = value; }

    QDateTime now() const { return m_clock(); }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    RandomSource& random() { return m_random; }
    Launcher& launcher() { return *m_launcher; }

    /// Lets the GUI repaint between the steps of a long job.
    void processEvents() const;

    /// The system temp folder the private folder goes under: `tmpdir` (the value of TMPDIR) when it names an
    /// existing folder by an absolute path, else /tmp. Never relative to the current folder.
    static QString systemTempFolder(const QByteArray& tmpdir);
    /// Creates the private temporary folder `base`/quellon-<user> with mode 0700 (or checks it is ours, and closes it
    /// to others when it is open). Returns an empty path and sets *error to why it is refused: "無法建立暫存資料夾:",
    /// "暫存資料夾不屬於目前使用者:", "暫存資料夾不是一般資料夾:" (a link or file in its place) or
    /// "暫存資料夾開放給其他使用者:" (open, and it could not be closed), with the folder's name.
    static QString makePrivateTempDir(const QString& base, QString* error = nullptr);
    /// Closes the folder `path` to everyone but its owner, if it is still the folder found as `device` and `inode`:
    /// true when it is closed now. The folder is opened without following a link and checked to be the one found,
    /// so that a folder put in its place since it was checked stays as it is.
    static bool closeToOthers(const QString& path, quint64 device, quint64 inode);

private:
    QString m_appDir;
    QString m_tempDir;
    QString m_commandLineArg;
    bool m_chineseTaiwan = false;
    std::function<QDateTime()> m_clock;
    RandomSource m_random;
    std::unique_ptr<Launcher> m_launcher;
};
