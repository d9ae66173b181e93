#pragma once

#include "support/TestContext.h"

#include "common/RangeBlock.h"

#include <QStringList>

/// A small question bank in the test's application folder: subjects of both levels with one or two books a
/// grade, and subject MA of level 1 with three lessons (one named with " & ", one with a description), three
/// question types and questions of every difficulty, all of topic 001.
class LayoutFixture : public TestContext
{
protected:
    void SetUp() override;

    /// The MA range of the three lessons, in composition mode `mode`.
    static RangeBlock mathRange(const QString& mode = QStringLiteral("2"));
    /// Four questions of lesson 110101 and one of 110102: types 01, 01, 02, 03, 01; difficulties A, B, C, A, D.
    static QStringList fiveQuestions();
};
