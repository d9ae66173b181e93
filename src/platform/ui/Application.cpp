/*
 * Sets up the application object: at construction it installs Qt's Traditional Chinese base
 * translation, and it wraps every event dispatch so that an exception escaping a handler becomes
 * text through describeCurrentException and is shown with ShowExceptionBox, and the event loop
 * keeps running.
 */
#include "platform/ui/Application.h"

#include "platform/ui/MessageService.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <exception>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    installQtTranslation();
}

void Application::installQtTranslation()
{
    auto* translator = new QTranslator(this);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // If either the load or the install fails, the translator is deleted at once; Qt's English
    // texts then stay in use.
    if (!translator->load(QStringLiteral("qtbase_zh_TW"), folder) || !installTranslator(translator)) {
        qWarning("Qt's Traditional Chinese translation qtbase_zh_TW.qm is missing in %s: standard buttons stay in "
                 "English (Debian package qt6-translations-l10n)",
            qPrintable(folder));
        delete translator;
    }
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowExceptionBox(describeCurrentException());
    }
    // Reached only after an exception, so the event is reported as not handled.
    return false;
}

QString Application::describeCurrentException()
{
    try {
        // Rethrows the exception in flight so its type can be checked; with no active exception
        // this would call std::terminate, so it must run inside a catch block.
        throw;
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        // An empty what() text falls back to the same fixed message used for exceptions that are
        // not std::exception.
        return text.isEmpty() ? QStringLiteral("發生未預期的錯誤。") : text;
    } catch (...) {
        return QStringLiteral("發生未預期的錯誤。");
    }
}
