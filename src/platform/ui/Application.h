#pragma once

#include <QApplication>

/// The program's application object: an error that escapes an event handler is caught at the event loop,
/// shown in the exception box, and the program goes on, as the original's framework did.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    /// The text the exception box shows for the error being handled (call inside a catch block).
    static QString describeCurrentException();
};
