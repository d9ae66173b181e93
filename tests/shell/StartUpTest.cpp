#include "shell/StartUp.h"

#include "support/TestContext.h"

#include <QWidget>

#include <stdexcept>

namespace {
class StartUpTest : public TestContext
{
protected:
    /// A step that records its constructor and handler in `log`.
    FormStep step(
        const QString& name, bool throwInConstructor = false, bool throwInHandler = false, bool handlerGoesOn = true)
    {
        return { name,
            [=, this]() -> std::unique_ptr<QWidget> {
                log << name + QStringLiteral(":new");
                if (throwInConstructor)
                    throw std::runtime_error("建構失敗:" + name.toStdString());
                auto form = std::make_unique<QWidget>();
                form->setObjectName(name);
                return form;
            },
            [=, this] {
                log << name + QStringLiteral(":create");
                if (throwInHandler)
                    throw std::runtime_error("處理失敗");
                return handlerGoesOn;
            } };
    }

    QStringList log;
    FormSet forms;
};
} // namespace

TEST_F(StartUpTest, CreatesInOrderEachHandlerRightAfterItsConstructor)
{
    EXPECT_TRUE(CreateForms({ step("FormMenu2"), step("FormRange"), step("FormOutForm") }, forms));
    EXPECT_EQ(log,
        QStringList({ "FormMenu2:new", "FormMenu2:create", "FormRange:new", "FormRange:create", "FormOutForm:new",
            "FormOutForm:create" }));
    ASSERT_EQ(forms.size(), 3u);
    EXPECT_EQ(forms[1]->objectName(), QStringLiteral("FormRange"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(StartUpTest, ConstructorExceptionShowsOneBoxAndEndsStartUp)
{
    EXPECT_FALSE(CreateForms({ step("A"), step("B"), step("C"), step("D", true), step("E") }, forms));
    EXPECT_EQ(log.last(), QStringLiteral("D:new"));
    EXPECT_FALSE(log.contains(QStringLiteral("E:new")));
    EXPECT_EQ(forms.size(), 3u);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Exception);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("建構失敗:D"));
    for (const auto& form : forms)
        EXPECT_FALSE(form->isVisible());
}

TEST_F(StartUpTest, HandlerExceptionShowsBoxAndStartUpGoesOn)
{
    EXPECT_TRUE(CreateForms({ step("A", false, true), step("B") }, forms));
    EXPECT_EQ(log, QStringList({ "A:new", "A:create", "B:new", "B:create" }));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Exception);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("處理失敗"));
}

TEST_F(StartUpTest, HandlerThatEndsTheProgramStopsAtOnce)
{
    EXPECT_FALSE(CreateForms({ step("FormMenu2", false, false, false), step("Form61") }, forms));
    EXPECT_EQ(log, QStringList({ "FormMenu2:new", "FormMenu2:create" }));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(StartUpTest, ExceptionOfUnknownKindShowsAnEmptyText)
{
    const std::vector<FormStep> steps { { QStringLiteral("X"), []() -> std::unique_ptr<QWidget> { throw 42; }, {} } };
    EXPECT_FALSE(CreateForms(steps, forms));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.isEmpty());
}
