#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace {
MessageService* g_current = nullptr;

QWidget* ownerWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QString applicationTitle()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Quellon命題系統") : name;
}
} // namespace

MessageService& MessageService::current()
{
    static WidgetMessageService widgetService;
    return g_current ? *g_current : widgetService;
}

void MessageService::setCurrent(MessageService* service)
{
    g_current = service;
}

int WidgetMessageService::show(const MessageRequest& request)
{
    QMessageBox box(ownerWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.setText(request.text);
    switch (request.kind) {
    case MessageKind::Plain:
        box.setWindowTitle(applicationTitle());
        box.addButton(QMessageBox::Ok);
        box.exec();
        return IdOk;
    case MessageKind::Exception:
        box.setWindowTitle(applicationTitle());
        box.setIcon(QMessageBox::Critical);
        box.addButton(QMessageBox::Ok);
        box.exec();
        return IdOk;
    case MessageKind::MessageBox:
        break;
    }

    box.setWindowTitle(request.caption);
    switch (request.flags & 0xF0) {
    case 16: box.setIcon(QMessageBox::Critical); break;
    case 32: box.setIcon(QMessageBox::Question); break;
    case 48: box.setIcon(QMessageBox::Warning); break;
    case 64: box.setIcon(QMessageBox::Information); break;
    default: break;
    }

    // The low nibble picks the buttons as MB_OK, MB_OKCANCEL, ..., MB_YESNO, MB_RETRYCANCEL do.
    struct Choice { QMessageBox::StandardButton button; int code; };
    std::vector<Choice> choices;
    switch (request.flags & 0x0F) {
    case 1: choices = { { QMessageBox::Ok, IdOk }, { QMessageBox::Cancel, IdCancel } }; break;
    case 3: choices = { { QMessageBox::Yes, IdYes }, { QMessageBox::No, IdNo }, { QMessageBox::Cancel, IdCancel } }; break;
    case 4: choices = { { QMessageBox::Yes, IdYes }, { QMessageBox::No, IdNo } }; break;
    default: choices = { { QMessageBox::Ok, IdOk } }; break;
    }
    for (const Choice& choice : choices)
        box.addButton(choice.button);
    // MB_DEFBUTTON2 (256) makes the second button the default, as the exit confirmation expects.
    const std::size_t defaultIndex = (request.flags & 0x100) && choices.size() > 1 ? 1 : 0;
    box.setDefaultButton(choices[defaultIndex].button);
    if (choices.size() > 1 && (request.flags & 0x0F) != 4)
        box.setEscapeButton(QMessageBox::Cancel);

    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Choice& choice : choices) {
        if (choice.button == pressed)
            return choice.code;
    }
    return choices.size() > 1 ? IdCancel : IdOk;
}

int ShowMsgBox(const QString& caption, const QString& text, int flags)
{
    return MessageService::current().show({ caption, text, flags, MessageKind::MessageBox });
}

void ShowPlainMessage(const QString& text)
{
    MessageService::current().show({ QString(), text, 0, MessageKind::Plain });
}

void ShowExceptionBox(const QString& text)
{
    MessageService::current().show({ QString(), text, 16, MessageKind::Exception });
}
