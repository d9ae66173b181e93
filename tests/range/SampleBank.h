#pragma once

#include "support/TestContext.h"

#include <QString>

/// The sample installation, laid out once for the whole test program (read only: tests that change the
/// bank copy it first).
QString sampleRoot();

/// A test context whose application folder is the sample installation.
class SampleBankTest : public TestContext
{
protected:
    void SetUp() override;
    /// Copies the sample bank's database into the test's own application folder and makes that folder the
    /// application folder; returns the copy's path.
    QString useOwnDatabaseCopy();
};
