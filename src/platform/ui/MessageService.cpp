#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>

namespace {
MessageService* g_current = nullptr;

QWidget* ownerWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QMessageBox::StandardButton standardButton(int code)
{
    switch (code) {
    case IdCancel: return QMessageBox::Cancel;
    case IdAbort: return QMessageBox::Abort;
    case IdRetry: return QMessageBox::Retry;
    case IdIgnore: return QMessageBox::Ignore;
    case IdYes: return QMessageBox::Yes;
    case IdNo: return QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

QString applicationTitle()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Quellon命題系統") : name;
}

/// Room in a title bar besides the caption: the window's icon, its three buttons and the bar's margins.
constexpr int kTitleBarDecorations = 160;

/// Makes the box wide enough for the window system to show its whole caption: a box sized by a short text
/// alone would have its caption cut ("注意" becoming "…"). Window managers draw captions in a font of their
/// own, often bold and larger than the application's; the box allows for a quarter more than its bold width.
/// Call once the box has its icon, text and buttons (setting an icon lays the box out anew).
void holdCaption(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int caption = QFontMetrics(font).horizontalAdvance(box.windowTitle()) * 5 / 4;
    const QMargins margins = grid->contentsMargins();
    const int width = caption + kTitleBarDecorations - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
        std::max(1, grid->columnCount()));
}

/// The windows shown now that stay on top of all others (the progress window of an output run), but `box`.
QList<QWidget*> stayOnTopWindows(const QWidget& box)
{
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &box && window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            windows << window;
    }
    return windows;
}

/// Room between a box and a window it stands clear of.
constexpr int kClearance = 8;

/// A box shown while a window that stays on top is up (a notice during an output run) stays on top as well and
/// stands clear of that window, below it or, where the screen ends, above it: none of it, its buttons least of
/// all, lies under that window.
class SystemBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

    /// Call before showing the box.
    void keepAboveStayOnTopWindows()
    {
        if (!stayOnTopWindows(*this).isEmpty())
            setWindowFlag(Qt::WindowStaysOnTopHint);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // The box has its final size here, and is not on the screen yet.
        QMessageBox::showEvent(event);
        standClear();
    }

private:
    void standClear()
    {
        QRect box = geometry();
        const QRect area = screen() ? screen()->availableGeometry() : QRect();
        for (const QWidget* window : stayOnTopWindows(*this)) {
            const QRect frame = window->frameGeometry();
            // The box's own title bar and border are not known before it is shown: the other window's stand in.
            const int above = window->geometry().top() - frame.top();
            const int beneath = frame.bottom() - window->geometry().bottom();
            const int sides = window->geometry().left() - frame.left();
            if (!box.adjusted(-sides, -above, sides, beneath).intersects(frame))
                continue;
            const int belowTop = frame.bottom() + 1 + kClearance + above;
            if (area.isEmpty() || belowTop + box.height() + beneath <= area.bottom() + 1)
                box.moveTop(belowTop);
            else
                box.moveTop(frame.top() - kClearance - beneath - box.height());
        }
        if (box != geometry())
            setGeometry(box);
    }
};

/// Shows the box modally once it is complete; wide enough for its caption.
void execBox(SystemBox& box)
{
    holdCaption(box);
    box.keepAboveStayOnTopWindows();
    box.exec();
}
} // namespace

MsgBoxLayout msgBoxLayout(int flags)
{
    MsgBoxLayout layout;
    switch (flags & 0xF0) {
    case 0x10: layout.icon = QMessageBox::Critical; break;
    case 0x20: layout.icon = QMessageBox::Question; break;
    case 0x30: layout.icon = QMessageBox::Warning; break;
    case 0x40: layout.icon = QMessageBox::Information; break;
    default: break;
    }
    switch (flags & 0x0F) {
    case 1: layout.codes = { IdOk, IdCancel }; break;
    case 2: layout.codes = { IdAbort, IdRetry, IdIgnore }; break;
    case 3: layout.codes = { IdYes, IdNo, IdCancel }; break;
    case 4: layout.codes = { IdYes, IdNo }; break;
    case 5: layout.codes = { IdRetry, IdCancel }; break;
    default: layout.codes = { IdOk }; break;
    }
    const int defaultIndex = (flags & 0x200) ? 2 : (flags & 0x100) ? 1 : 0;
    layout.defaultCode = layout.codes.value(defaultIndex, layout.codes.first());
    // Escape and the close button answer Cancel where there is one, else the refusing button.
    if (layout.codes.contains(IdCancel))
        layout.escapeCode = IdCancel;
    else if (layout.codes.contains(IdNo))
        layout.escapeCode = IdNo;
    else
        layout.escapeCode = layout.codes.first();
    return layout;
}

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
    SystemBox box(ownerWindow());
    box.setWindowModality(Qt::ApplicationModal);
    // Error texts may hold "<": never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(request.text);
    switch (request.kind) {
    case MessageKind::Plain:
        box.setWindowTitle(applicationTitle());
        box.addButton(QMessageBox::Ok);
        execBox(box);
        return IdOk;
    case MessageKind::Exception:
        box.setWindowTitle(applicationTitle());
        box.setIcon(QMessageBox::Critical);
        box.addButton(QMessageBox::Ok);
        execBox(box);
        return IdOk;
    case MessageKind::MessageBox:
        break;
    }

    box.setWindowTitle(request.caption);
    const MsgBoxLayout layout = msgBoxLayout(request.flags);
    box.setIcon(layout.icon);
    QList<std::pair<QAbstractButton*, int>> buttons;
    for (const int code : layout.codes) {
        QAbstractButton* button = box.addButton(standardButton(code));
        buttons.append({ button, code });
        if (code == layout.defaultCode)
            box.setDefaultButton(static_cast<QPushButton*>(button));
        if (code == layout.escapeCode)
            box.setEscapeButton(button);
    }
    execBox(box);
    for (const auto& [button, code] : buttons) {
        if (box.clickedButton() == button)
            return code;
    }
    return layout.escapeCode;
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
