#pragma once

#include "support/TestContext.h"

#include "common/RangeBlock.h"

/// A small question bank in the test's application folder: subject MA of level 1 with three question types
/// (two under one main type), the shared-test book 9907 reached through quesrange, and a question of
/// subject NA whose quesrange lesson key repeats one of MA.
class ComposeFixture : public TestContext
{
protected:
    void SetUp() override;

    /// The MA range of lessons 110101 and 110102, with the shared-test copy '11#101' of the first.
    static RangeBlock lessonRange();
};
