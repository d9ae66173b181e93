#include "support/TestContext.h"

#include <QDir>

void TestContext::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    QDir root(m_root.path());
    root.mkpath(QStringLiteral("app"));
    root.mkpath(QStringLiteral("temp"));
    auto recorder = std::make_unique<RecordingLauncher>();
    launcher = recorder.get();
    m_context = std::make_unique<AppContext>(root.filePath(QStringLiteral("app")), root.filePath(QStringLiteral("temp")),
        std::move(recorder));
    m_context->random().seed(12345);
    AppContext::setCurrent(m_context.get());
    MessageService::setCurrent(&messages);
}

void TestContext::TearDown()
{
    for (const MessageRequest& request : messages.unexpected)
        ADD_FAILURE() << "unanswered question: " << request.caption.toStdString() << " / " << request.text.toStdString();
    EXPECT_EQ(messages.unusedAnswers(), 0u) << "scripted answers left unused";
    MessageService::setCurrent(nullptr);
    AppContext::setCurrent(nullptr);
    m_context.reset();
}

QString TestContext::appDir() const
{
    return m_context->appDir();
}
