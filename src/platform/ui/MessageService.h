#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

/// Which kind of box a request asks for.
enum class MessageKind
{
    MessageBox, ///< ShowMsgBox: caption, text and the original's flags
    Plain,      ///< the plain box: the application title as caption, OK only
    Exception,  ///< the standard error box for an error that escaped a handler
};

/// One box the system asks to show.
struct MessageRequest
{
    QString caption;
    QString text;
    int flags = 0;
    MessageKind kind = MessageKind::MessageBox;
};

/// Shows every message box of the system. Production shows a modal QMessageBox over the active window;
/// tests install a scripted service that records the boxes and answers them.
class MessageService
{
public:
    virtual ~MessageService() = default;

    /// Returns the Windows code of the button pressed: 1 OK, 2 Cancel, 6 Yes, 7 No.
    virtual int show(const MessageRequest& request) = 0;

    static MessageService& current();
    /// Makes `service` current; the caller keeps ownership. Null restores the widget service.
    static void setCurrent(MessageService* service);
};

/// The production service: QMessageBox with the original's flags mapped to buttons and icons.
class WidgetMessageService : public MessageService
{
public:
    int show(const MessageRequest& request) override;
};

/// Button codes returned by ShowMsgBox.
enum MsgBoxResult
{
    IdOk = 1,
    IdCancel = 2,
    IdAbort = 3,
    IdRetry = 4,
    IdIgnore = 5,
    IdYes = 6,
    IdNo = 7,
};

/// What a box with the original's flags shows: the icon (flags & 0xF0), the button codes in order
/// (flags & 0x0F, as MB_OK .. MB_RETRYCANCEL), the default (0x100 second, 0x200 third button) and the code
/// that Escape or closing the box gives.
struct MsgBoxLayout
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<int> codes;
    int defaultCode = 1;
    int escapeCode = 1;
};
MsgBoxLayout msgBoxLayout(int flags);

/// The system's message box (flags as on Windows: 0 OK, 16 error, 32 question, 33 OK/Cancel,
/// 36 and 68 Yes/No, 64 information). Returns the button code.
int ShowMsgBox(const QString& caption, const QString& text, int flags);
/// The plain message box: application title as caption, OK only.
void ShowPlainMessage(const QString& text);
/// The standard box for an exception that escaped an event handler.
void ShowExceptionBox(const QString& text);
