#include "platform/ui/Application.h"
#include "platform/ui/MessageService.h"
#include "support/QtPrinters.h"
#include "support/TestContext.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

TEST(MessageService, FlagsGiveTheOriginalsButtonsAndIcons)
{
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
    for (const Case& c : cases) {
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
    MessageService* before = &MessageService::current();
    MessageService::setCurrent(&widgets);
    QTimer::singleShot(0, [press, title] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (title)
            *title = box->windowTitle();
        ASSERT_NE(box->button(press), nullptr);
        box->button(press)->click();
    });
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

class ScriptedMessagesTest : public TestContext
{
};

TEST_F(ScriptedMessagesTest, RecordsBoxesAndAnswersQuestionsInOrder)
{
    messages.answerNext(IdNo);
    messages.answerNext(IdOk);
    EXPECT_EQ(ShowMsgBox(QStringLiteral("注意"), QStringLiteral("請先選擇題目!"), 64), IdOk);   // no answer needed
    EXPECT_EQ(ShowMsgBox(QStringLiteral("詢問"), QStringLiteral("是否存檔?"), 36), IdNo);
    ShowPlainMessage(QStringLiteral("請先安裝 Word"));
    EXPECT_EQ(ShowMsgBox(QStringLiteral("Quellon命題系統"), QStringLiteral("確定離開?"), 33), IdOk);
    ASSERT_EQ(messages.shown.size(), 4);
    EXPECT_EQ(messages.shown[1].flags, 36);
    EXPECT_EQ(messages.shown[2].kind, MessageKind::Plain);
}

TEST(ScriptedMessages, UnscriptedQuestionFailsTheTest)
{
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
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessageService script;
            script.answerNext(IdYes);
            script.verify();
        },
        "scripted answers left unused");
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
    ASSERT_NE(qobject_cast<Application*>(qApp), nullptr);
    Thrower thrower;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::Type(QEvent::User + 1)));
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Exception);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("書籤不存在"));
    EXPECT_EQ(thrower.handled, 1);
}

TEST(TestScreen, IsFixedAt1280By1024And96Dpi)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->geometry(), QRect(0, 0, 1280, 1024));
    EXPECT_EQ(screen->logicalDotsPerInch(), 96.0);
    EXPECT_EQ(screen->devicePixelRatio(), 1.0);
}
