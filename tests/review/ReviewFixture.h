#pragma once

#include "../range/SampleBank.h"
#include "common/RangeBlock.h"
#include "review/LayoutTarget.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class DocumentView;
class TFormQUES2;
class TFormQUES3;
class TFormQUES3Prev;
class StringGridModel;

/// The layout page as the hand-overs see it: records every call in order.
class RecordingLayout : public LayoutTarget
{
public:
    RangeBlock& range() override
    {
        calls << QStringLiteral("range");
        return received;
    }
    void setSelection(const QStringList& lines) override
    {
        calls << QStringLiteral("selection");
        selection = lines;
    }
    void ResetOutputOptions() override { calls << QStringLiteral("ResetOutputOptions"); }
    void BuildAnalysisGrids() override { calls << QStringLiteral("BuildAnalysisGrids"); }
    void selectFirstLayout() override { calls << QStringLiteral("RB1"); }
    QString chosenLayout() override { return chosen; }
    QString defaultLayout(const RangeBlock&) override { return first; }
    QWidget& page() override { return widget; }

    QStringList calls;
    QString chosen = QStringLiteral("2"); ///< the layout the page's radio buttons choose
    QString first = QStringLiteral("2"); ///< the layout the page chooses first
    RangeBlock received;
    QStringList selection;
    QWidget widget;
};

/// The mathematics range of the first book's lessons and the challenge lesson 03020102, in `mode`.
RangeBlock MathRange(const QString& mode = QStringLiteral("2"));

/// The review page between a real type/score page (its connection and grid), a main menu, the paper preview
/// and a recording layout page, over the sample installation.
class ReviewFixture : public SampleBankTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Fills the page as the type/score page's Next does: one type row per entry ("code,name,main,main code"),
    /// counted from `selection`, and shows it.
    void open(const QStringList& types, const QStringList& selection, const RangeBlock& range = MathRange(),
        bool mainTypes = false);

    StringGridModel& table();
    QString cell(int col, int row = 1);
    /// The text of a control (a label or an edit) of the page.
    QString text(const char* name);
    /// Clicks the box of a list's row (StringGrid2 or StringGrid3).
    void clickMark(const char* list, int row);
    void click(const char* button);
    StringGridModel& list(const char* name);
    /// The boxes shown, as "caption|text|flags".
    QStringList boxes() const;
    /// `range` with a question folder of the test's own, a copy of the sample's.
    RangeBlock withOwnQuestionFolder(RangeBlock range = MathRange());
    /// Writes the document `fixture` (under tests/data), whose parts are named after question "1", as the document
    /// `path` of question `quesNo`, its parts renamed after it.
    static void writeQuestionDocument(const QString& fixture, const QString& path, const QString& quesNo);
    /// The text of what a view shows, its lines joined.
    static QString shownText(const DocumentView& view);

    QWidget menu;
    RecordingLayout layout;
    std::unique_ptr<TFormQUES2> typeScore;
    std::unique_ptr<TFormQUES3Prev> preview;
    std::unique_ptr<TFormQUES3> page;
};
