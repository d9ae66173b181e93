#pragma once

#include "SampleBank.h"

#include "compose/TFormQUES2.h"
#include "range/HandPickPageTarget.h"
#include "range/TFormRange.h"
#include "range/TypeScorePageTarget.h"
#include "review/TForm32.h"
#include "review/TFormQUES3.h"
#include "shell/RangePageEntry.h"

#include <QStringList>

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

/// The range page, the hand-pick page, the type/score page and the review page on a copy of the sample bank, joined
/// as at start-up and registered as the program's forms, with a stand-in records window; for saving and resuming
/// compositions.
class WorkPageFixture : public SampleBankTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The range page, driven as the teacher does.
    void open(const QString& mode);
    QTreeWidget* tree(const char* name);
    QTreeWidgetItem* node(const char* treeName, const QString& caption);
    /// Clicks the node's tick box.
    void tick(const char* treeName, const QString& caption);
    /// Clicks the topic grid's row of this topic name.
    void tickTopic(const QString& name);
    void next();

    /// The state of every tree node ("data caption ticked"), the topic grid's rows and which of the lesson tree
    /// and the topic grid shows: what a resume must bring back on the range page.
    QStringList rangeState();
    /// The type/score page's whole grid, totals, selection list, range block and the percentage dialog's chapter
    /// and difficulty grids.
    QStringList typeScoreState();
    /// The hand-pick page's range block, selection list, filters, count and its three grids.
    QStringList handPickState();
    /// The review page's range block, type table and selector, selection list, both question lists and counts.
    QStringList reviewState();

    /// Clicks the save button of the page; returns the key of the saved work made.
    QString save(QWidget& page, const char* button);
    /// Starts another composition, as going home and choosing a menu entry does: every page cleared and hidden.
    void resetWizard();
    /// Resumes the saved work through the records window's path.
    void resume(const QString& key);

    std::unique_ptr<TFormRange> range;
    std::unique_ptr<TFormQUES2> typeScore;
    std::unique_ptr<TForm32> handPick;
    std::unique_ptr<TFormQUES3> review;
    std::unique_ptr<TypeScorePageTarget> handOver;
    std::unique_ptr<HandPickPageTarget> handPickHandOver;
    std::unique_ptr<RangePageEntry> entry;
    QWidget records;
};
