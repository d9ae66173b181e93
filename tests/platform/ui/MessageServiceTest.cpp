/*
 * Tests the message boxes. msgBoxLayout turns a flag value into an icon, button codes and default
 * and escape codes. WidgetMessageService shows a real QMessageBox and returns the code of the
 * button pressed. A scripted service records each box and hands out queued answers, and
 * Application turns an exception escaping an event handler into an exception box. The widget
 * helpers install a service as current and act on the box from a zero-delay timer, which only runs
 * once ShowMsgBox's modal loop is processing events. They restore the previous service afterwards.
 * Width, translation and stay-on-top placement of the boxes are also checked on the fixed test
 * screen.
 */
#include "platform/ui/Application.h"
#include "platform/ui/MessageService.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

TEST(MessageService, FlagsGiveTheOriginalsButtonsAndIcons)
{
    // The low bits of the flags choose the buttons (0 OK, 1 OK and Cancel, 2 Abort, Retry and
    // Ignore, 3 Yes, No and Cancel, 4 Yes and No, 5 Retry and Cancel). 16, 32, 48 and 64 choose
    // the icon, and 256 or 512 make the second or third button the default. For example 36 is 32 +
    // 4: a question icon, Yes and No, Yes as default and No for escape.
    struct Case { int flags; QMessageBox::Icon icon; QList<int> codes; int defaultCode; int escapeCode; };
    const Case cases[] = {
        { 0, QMessageBox::NoIcon, { IdOk }, IdOk, IdOk },
        { 16, QMessageBox::Critical, { IdOk }, IdOk, IdOk },
        { 32, QMessageBox::Question, { IdOk }, IdOk, IdOk },
        { 33, QMessageBox::Question, { IdOk, IdCancel }, IdOk, IdCancel },
        { 33 + 256, QMessageBox::Question, { IdOk, IdCancel }, IdCancel, IdCancel },
        { 36, QMessageBox::Question, { IdYes, IdNo }, IdYes, IdNo },
        { 48, QMessageBox::Warning, { IdOk }, IdOk, IdOk },
        { 64, QMessageBox::Information, { IdOk }, IdOk, IdOk },
        { 68, QMessageBox::Information, { IdYes, IdNo }, IdYes, IdNo },
        { 3 + 512, QMessageBox::NoIcon, { IdYes, IdNo, IdCancel }, IdCancel, IdCancel },
        { 2, QMessageBox::NoIcon, { IdAbort, IdRetry, IdIgnore }, IdAbort, IdAbort },
        { 5, QMessageBox::NoIcon, { IdRetry, IdCancel }, IdRetry, IdCancel },
    };
    // The escape code is Cancel where there is one, No for Yes and No, Abort for Abort, Retry and
    // Ignore, and otherwise OK.
    for (const Case& c : cases) {
        // A failure is tagged with the flag value of its case.
        SCOPED_TRACE(c.flags);
        const MsgBoxLayout layout = msgBoxLayout(c.flags);
        EXPECT_EQ(layout.icon, c.icon);
        EXPECT_EQ(layout.codes, c.codes);
        EXPECT_EQ(layout.defaultCode, c.defaultCode);
        EXPECT_EQ(layout.escapeCode, c.escapeCode);
    }
}

/// Drives the real box: presses the button with `label` once it is up and returns ShowMsgBox's result.
static int pressOnWidgetBox(int flags, QMessageBox::StandardButton press, QString* title = nullptr)
{
    WidgetMessageService widgets;
    // The previous service is kept and restored after the box closes, so later tests see it
    // unchanged.
    MessageService* before = &MessageService::current();
    MessageService::setCurrent(&widgets);
    // The timer fires inside ShowMsgBox's modal loop, so the active modal widget is the box just
    // shown.
    QTimer::singleShot(0, [press, title] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (title)
            *title = box->windowTitle();
        ASSERT_NE(box->button(press), nullptr);
        // Clicking the standard button ends the modal loop, and ShowMsgBox returns that button's
        // code.
        box->button(press)->click();
    });
    // The first argument ends up as the window title, which the timer reads back.
    const int code = ShowMsgBox(QStringLiteral("詢問"), QStringLiteral("<b>不是標記</b>"), flags);
    MessageService::setCurrent(before);
    return code;
}

TEST(MessageService, WidgetBoxReturnsTheWindowsCodes)
{
    QString title;
    EXPECT_EQ(pressOnWidgetBox(36, QMessageBox::No, &title), IdNo);
    EXPECT_EQ(title, QStringLiteral("詢問"));
    EXPECT_EQ(pressOnWidgetBox(68, QMessageBox::Yes), IdYes);
    EXPECT_EQ(pressOnWidgetBox(33, QMessageBox::Cancel), IdCancel);
    EXPECT_EQ(pressOnWidgetBox(64, QMessageBox::Ok), IdOk);
}

/// Runs `show` on the real QMessageBox path; `look` runs while its box is up, then the box is closed.
static void lookAtWidgetBox(const std::function<void()>& show, const std::function<void(QMessageBox&)>& look)
{
    WidgetMessageService widgets;
    MessageService* before = &MessageService::current();
    MessageService::setCurrent(&widgets);
    // The callback inspects the box while it is up; reject then closes it whatever its buttons
    // are, so `show` returns.
    QTimer::singleShot(0, [look] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        look(*box);
        box->reject();
    });
    show();
    MessageService::setCurrent(before);
}

// Qt's translation is loaded by the application object, so each standard button is looked up by
// the text it should bear, and its text is compared.
TEST(MessageService, ButtonsOfEveryFlagSetReadTraditionalChinese)
{
    // Qt's own translation, installed by the application object, names the standard buttons.
    const QMap<QString, QMessageBox::StandardButton> standard = {
        { QStringLiteral("確定"), QMessageBox::Ok },
        { QStringLiteral("取消"), QMessageBox::Cancel },
        { QStringLiteral("是(&Y)"), QMessageBox::Yes },
        { QStringLiteral("否(&N)"), QMessageBox::No },
        { QStringLiteral("終止"), QMessageBox::Abort },
        { QStringLiteral("重試"), QMessageBox::Retry },
        { QStringLiteral("忽略"), QMessageBox::Ignore },
    };
    struct Case
    {
        int flags;
        QStringList texts;
    };
    const Case cases[] = {
        { 0, { QStringLiteral("確定") } },
        { 16, { QStringLiteral("確定") } },
        { 64, { QStringLiteral("確定") } },
        { 33, { QStringLiteral("確定"), QStringLiteral("取消") } },
        { 36, { QStringLiteral("是(&Y)"), QStringLiteral("否(&N)") } },
        { 68, { QStringLiteral("是(&Y)"), QStringLiteral("否(&N)") } },
        { 3, { QStringLiteral("是(&Y)"), QStringLiteral("否(&N)"), QStringLiteral("取消") } },
        { 2, { QStringLiteral("終止"), QStringLiteral("重試"), QStringLiteral("忽略") } },
        { 5, { QStringLiteral("重試"), QStringLiteral("取消") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const auto show = [&c] { ShowMsgBox(QStringLiteral("注意"), QStringLiteral("請選擇題目!"), c.flags); };
        lookAtWidgetBox(show, [&](QMessageBox& box) {
            // The counts must match, so a box with an extra button fails even if all expected
            // buttons are found.
            EXPECT_EQ(box.buttons().size(), c.texts.size());
            for (const QString& text : c.texts) {
                const QAbstractButton* button = box.button(standard.value(text));
                ASSERT_NE(button, nullptr) << text.toStdString();
                EXPECT_EQ(button->text(), text);
            }
        });
    }
    // The plain box and the error box have the same OK.
    for (const auto show : { &ShowPlainMessage, &ShowExceptionBox }) {
        lookAtWidgetBox([show] { show(QStringLiteral("請先安裝 Word")); },
            [](QMessageBox& box) { EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("確定")); });
    }
}

// The 120 pixels allowed beside the caption are for the window icon and the three title bar
// buttons.
TEST(MessageService, BoxesAreWideEnoughForTheirCaptionsBesideTheTitleBarButtons)
{
    // A title bar shows the window's icon and three buttons besides the caption, often in a bold font.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    for (const QString& caption :
        { QStringLiteral("注意"), QStringLiteral("資料庫連接失敗"), QStringLiteral("Quellon命題系統") }) {
        SCOPED_TRACE(caption.toStdString());
        // The flag sets cover no icon, an information icon and a question with Yes and No.
        for (const int flags : { 0, 64, 36 }) {
            lookAtWidgetBox([&] { ShowMsgBox(caption, QStringLiteral("好!"), flags); },
                [&](QMessageBox& box) { EXPECT_GE(box.width(), title.horizontalAdvance(caption) + 120) << flags; });
        }
    }
    // A long text still sets the width; the caption takes nothing from it.
    const QString text = QStringLiteral("當試卷輸出完成後，如要再重新出題，請先關閉WORD程式。");
    lookAtWidgetBox([&] { ShowMsgBox(QStringLiteral("注意"), text, 64); },
        [&](QMessageBox& box) {
            // The label is found by the object name QMessageBox gives its text label.
            const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            // The label is at least as wide as the whole text on one line, so the text's width,
            // not the caption's, sets the box width here.
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(text));
        });
    // The plain and the error box carry the application's title.
    lookAtWidgetBox([] { ShowPlainMessage(QStringLiteral("好!")); },
        [&](QMessageBox& box) {
            // The plain box's caption is the third caption above, the application's title, so the
            // same width rule must hold for it.
            EXPECT_GE(box.width(), title.horizontalAdvance(QStringLiteral("Quellon命題系統")) + 120);
        });
}

// The TestContext fixture provides `messages`, the scripted service through which ShowMsgBox and
// ShowPlainMessage run.
class ScriptedMessagesTest : public TestContext
{
};

TEST_F(ScriptedMessagesTest, RecordsBoxesAndAnswersQuestionsInOrder)
{
    // Answers are queued in order and used only by boxes that ask a question. The box with flags
    // 64 has only OK and takes none, 36 takes IdNo, the plain message takes none and 33 takes
    // IdOk.
    messages.answerNext(IdNo);
    messages.answerNext(IdOk);
    EXPECT_EQ(ShowMsgBox(QStringLiteral("注意"), QStringLiteral("請先選擇題目!"), 64), IdOk);   // no answer needed
    EXPECT_EQ(ShowMsgBox(QStringLiteral("詢問"), QStringLiteral("是否存檔?"), 36), IdNo);
    ShowPlainMessage(QStringLiteral("請先安裝 Word"));
    EXPECT_EQ(ShowMsgBox(QStringLiteral("Quellon命題系統"), QStringLiteral("確定離開?"), 33), IdOk);
    // Every box is recorded, the plain message too, so there are four entries, and the third is of
    // kind Plain.
    ASSERT_EQ(messages.shown.size(), 4);
    EXPECT_EQ(messages.shown[1].flags, 36);
    EXPECT_EQ(messages.shown[2].kind, MessageKind::Plain);
}

TEST(ScriptedMessages, UnscriptedQuestionFailsTheTest)
{
    // The block builds its own service without making it current, so ShowMsgBox falls back to
    // another service and returns IdOk. The question put to `script` directly has no answer
    // queued, so it returns IdCancel. verify reports this as a non-fatal failure whose message
    // must contain the given text.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessageService script;
            EXPECT_EQ(ShowMsgBox(QString(), QString(), 0), IdOk);   // goes to the fallback, not `script`
            EXPECT_EQ(script.show({ QStringLiteral("詢問"), QStringLiteral("刪除?"), 36, MessageKind::MessageBox }), IdCancel);
            script.verify();
        },
        "unanswered question: 詢問 / 刪除?");
}

TEST(ScriptedMessages, UnusedOrImpossibleAnswersFailTheTest)
{
    // An answer that no box used fails at verify.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessageService script;
            script.answerNext(IdYes);
            script.verify();
        },
        "scripted answers left unused");
    // IdYes given to a box with OK and Cancel (flags 33) is not one of its buttons, and that fails
    // too.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessageService script;
            script.answerNext(IdYes);
            script.show({ QStringLiteral("Quellon命題系統"), QStringLiteral("確定離開?"), 33, MessageKind::MessageBox });
            script.verify();
        },
        "scripted answer is not a button of");
}

namespace {
// A User event throws out of the handler; a User + 1 event is counted, to show that event delivery
// goes on after the throw.
class Thrower : public QObject
{
public:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("書籤不存在");
        if (event->type() == QEvent::User + 1)
            ++handled;
        return QObject::event(event);
    }
    int handled = 0;
};
} // namespace

class ApplicationTest : public TestContext
{
};

TEST_F(ApplicationTest, ErrorEscapingAHandlerIsShownAndTheProgramGoesOn)
{
    // The exception handling is in the Application class, so the test needs qApp to be one.
    ASSERT_NE(qobject_cast<Application*>(qApp), nullptr);
    Thrower thrower;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::Type(QEvent::User + 1)));
    // Both posted events are delivered in this one pass, the second after the first has thrown.
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Exception);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("書籤不存在"));
    // The exception became one exception box with its message as text, and the second event was
    // still handled.
    EXPECT_EQ(thrower.handled, 1);
}

// The other tests depend on the fixed pixel sizes of this screen.
TEST(TestScreen, IsFixedAt1280By1024And96Dpi)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->geometry(), QRect(0, 0, 1280, 1024));
    EXPECT_EQ(screen->logicalDotsPerInch(), 96.0);
    EXPECT_EQ(screen->devicePixelRatio(), 1.0);
}

static std::string rectText(const QRect& r)
{
    // The text is for failure messages, e.g. a rectangle at 10, 20 of 300 by 40 reads "(10,20
    // 300x40)".
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// A notice during an output run, while the progress window (which stays on top of every window, in the middle of
// the screen) is up: the box stays on top as well and none of it, its 確定 least of all, lies under that window.
TEST(MessageService, BoxesStandClearOfAWindowThatStaysOnTop)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A 400 by 60 window in the middle of the area, then one near its bottom left corner.
    for (const QRect progressBounds : { QRect(area.center() - QPoint(200, 30), QSize(400, 60)),
             QRect(area.left() + 100, area.bottom() - 100, 400, 60) }) {
        SCOPED_TRACE(progressBounds.y());
        // A dialog with the stay-on-top hint takes the role of the progress window.
        QWidget progress(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
        progress.setGeometry(progressBounds);
        progress.show();
        // The box is checked first with no window active, then with the stay-on-top window active.
        for (QWidget* owner : { static_cast<QWidget*>(nullptr), &progress }) {
            if (owner)
                owner->activateWindow();
            lookAtWidgetBox([] { ShowMsgBox(QStringLiteral("注意"), QStringLiteral("檔案遺失:C:/題庫/1MA0001.doc"), 64); },
                [&](QMessageBox& box) {
                    // The box gets the stay-on-top hint as well, so the other window cannot cover
                    // it.
                    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                    EXPECT_FALSE(box.frameGeometry().intersects(progress.frameGeometry()))
                        << rectText(box.frameGeometry()) << rectText(progress.frameGeometry());
                    // The box must also stay inside the available area while it moves clear of the
                    // other window.
                    EXPECT_TRUE(area.contains(box.frameGeometry())) << rectText(box.frameGeometry());
                    const QAbstractButton* ok = box.button(QMessageBox::Ok);
                    // The OK button's rectangle in screen coordinates must not overlap the other
                    // window.
                    EXPECT_FALSE(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()).intersects(progress.frameGeometry()));
                });
        }
    }
    // With no such window the box is an ordinary one.
    lookAtWidgetBox([] { ShowMsgBox(QStringLiteral("注意"), QStringLiteral("好!"), 64); },
        [](QMessageBox& box) { EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint)); });
}
