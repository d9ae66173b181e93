/*
 * Gives each test a fresh AppContext with a recording launcher in a temporary root, and makes it
 * and the scripted messages current; TearDown undoes this in reverse.
 */
#include "support/TestContext.h"

#include <QDir>

void TestContext::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    QDir root(m_root.path());
    root.mkpath(QStringLiteral("app"));
    root.mkpath(QStringLiteral("temp"));
    auto recorder = std::make_unique<RecordingLauncher>();
    // The raw pointer is taken before ownership moves into the context.
    launcher = recorder.get();
    m_context = std::make_unique<AppContext>(root.filePath(QStringLiteral("app")), root.filePath(QStringLiteral("temp")),
        std::move(recorder));
    m_context->random().seed(12345);
    AppContext::setCurrent(m_context.get());
    m_previousMessages = &MessageService::current();
    MessageService::setCurrent(&messages);
}

void TestContext::TearDown()
{
    messages.verify();
    // Back to the test main's scripted fallback: a later test must never meet a real, blocking box.
    MessageService::setCurrent(m_previousMessages);
    // Cleared before reset, so no current context points at a destroyed one.
    AppContext::setCurrent(nullptr);
    m_context.reset();
}

QString TestContext::appDir() const
{
    return m_context->appDir();
}
