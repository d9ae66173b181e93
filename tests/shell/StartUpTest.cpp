/*
 * Checks CreateForms with made-up steps whose constructor and creation handler write to a log and
 * can throw or end the start-up, and checks how OpenProcessContext treats the private temporary
 * folder. The steps show that each handler runs right after its own constructor. A constructor
 * exception shows one Exception box and stops, keeping the forms made so far. A handler exception
 * shows a box and lets the start-up go on. A handler that returns false stops without a message.
 */
#include "shell/StartUp.h"

#include "platform/os/AppContext.h"
#include "support/ScopedEnvironment.h"
#include "support/TestContext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace {
class StartUpTest : public TestContext
{
protected:
    /// A step that records its constructor and handler in `log`.
    FormStep step(
        const QString& name, bool throwInConstructor = false, bool throwInHandler = false, bool handlerGoesOn = true)
    {
        // The lambdas capture the flags by value, so they keep them after step() returns, and they
        // capture `this` to reach `log`.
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
    // D's constructor throws, so A, B and C stay in `forms`, E is never constructed and none of
    // the forms has been shown.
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
    // The factory throws a non-standard value, so the box has no text to show; the empty handler
    // is never reached.
    const std::vector<FormStep> steps { { QStringLiteral("X"), []() -> std::unique_ptr<QWidget> { throw 42; }, {} } };
    EXPECT_FALSE(CreateForms(steps, forms));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.isEmpty());
}

// A private folder that cannot be made, or that is no folder of one's own, ends the start-up: the teacher who
// started the program from the desktop reads why in the error box. One's own folder left open to others is closed
// again, and the program starts.
TEST_F(StartUpTest, RefusedPrivateFolderIsSaidInTheErrorBox)
{
    // `base` holds the user's own folder, quellon-<uid>, left open at mode 0755. `planted` holds a
    // symbolic link of the same name pointing to it, so there the name is a link and not a plain
    // folder.
    QTemporaryDir base;
    QTemporaryDir planted;
    const QString own = QStringLiteral("/quellon-%1").arg(getuid());
    ASSERT_TRUE(QDir().mkdir(base.path() + own));
    ::chmod(QFile::encodeName(base.path() + own).constData(), 0755);
    ASSERT_TRUE(QFile::link(base.path() + own, planted.path() + own));
    const std::pair<QString, QString> refusals[] = {
        // Nothing can be made in /proc, not even by root.
        { QStringLiteral("/proc"), QStringLiteral("無法建立暫存資料夾:/proc") + own },
        { planted.path(), QStringLiteral("暫存資料夾不是一般資料夾:") + planted.path() + own },
    };
    for (const auto& [tmpdir, text] : refusals) {
        SCOPED_TRACE(tmpdir.toStdString());
        // TMPDIR points at the refused base for this iteration only; the earlier messages are
        // cleared so each case counts exactly one box.
        const ScopedEnvironment environment("TMPDIR", QFile::encodeName(tmpdir));
        messages.clear();
        EXPECT_EQ(OpenProcessContext({ QStringLiteral("quellon") }), nullptr);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].caption, QStringLiteral("Quellon命題系統"));
        EXPECT_EQ(messages.shown[0].text, text);
        EXPECT_EQ(messages.shown[0].flags, 16);
    }

    // With the real folder as base, the context is made, the folder's mode is narrowed to 0700 and
    // the second argument becomes commandLineArg.
    const ScopedEnvironment environment("TMPDIR", QFile::encodeName(base.path()));
    messages.clear();
    const auto context = OpenProcessContext({ QStringLiteral("quellon"), QStringLiteral("a.cor") });
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->tempDir(), base.path() + own);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(base.path() + own).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(context->commandLineArg(), QStringLiteral("a.cor"));
    EXPECT_TRUE(messages.shown.isEmpty());
}
