#pragma once

#include <QApplication>

/// The program's application object: an error that escapes an event handler is caught at the event loop,
/// shown in the exception box, and the program goes on, as the original's framework did. Qt's own texts
/// (the buttons of message boxes, the standard dialogs, the context menus of edits) read Traditional Chinese.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    /// The text the exception box shows for the error being handled (call inside a catch block).
    static QString describeCurrentException();

private:
    /// Installs Qt's own Traditional Chinese translation (qtbase_zh_TW); without it Qt's English stays.
    void installQtTranslation();
};
