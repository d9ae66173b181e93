#include "platform/ui/Application.h"

#include "platform/ui/MessageService.h"

#include <exception>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowExceptionBox(describeCurrentException());
    }
    return false;
}

QString Application::describeCurrentException()
{
    try {
        throw;
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        return text.isEmpty() ? QStringLiteral("發生未預期的錯誤。") : text;
    } catch (...) {
        return QStringLiteral("發生未預期的錯誤。");
    }
}
