#pragma once

#include "platform/os/AppContext.h"
#include "support/RecordingLauncher.h"
#include "support/ScriptedMessageService.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

/// A fixture that gives each test its own application folder, temp folder, recording launcher and
/// scripted message service, made current for the test; TearDown fails on unanswered questions or unused answers.
class TestContext : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// The application folder (empty at start; tests copy what they need into it).
    QString appDir() const;
    AppContext& context() { return *m_context; }

    QTemporaryDir m_root;
    std::unique_ptr<AppContext> m_context;
    RecordingLauncher* launcher = nullptr; ///< owned by the context
    ScriptedMessageService messages;

private:
    MessageService* m_previousMessages = nullptr;
};
