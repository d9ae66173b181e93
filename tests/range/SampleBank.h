#pragma once

#include "support/TestContext.h"

#include <QString>

/// The sample installation, copied once per test program from the pristine one the build lays out (read
/// only: tests that change the bank copy it first).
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
