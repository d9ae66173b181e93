#pragma once

#include "common/RangeBlock.h"
#include "paper/reports/TwoWaySpec.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class StringGridModel;
class TFormQUES4;

namespace db {
class Connection;
}

/// What the quiz export and the Excel reports read of the layout page and of the range page, and how they
/// show their progress. The layout page fills it for each call of an output run; tests fill it themselves.
struct ExportPage
{
    db::Connection* connection = nullptr;
    RangeBlock range; ///< SchoGrd, SubjCode, QuesDocPath, ClassTermList of the paper
    QStringList memoQuestion; ///< the selection list
    QStringList memoFileList; ///< the names the run has written
    QString outputPrefix; ///< the saved paper's prefix, empty when the paper is not saved
    QString outputTimestamp; ///< the run's "YYYYMMDDhhnnss"
    QString subjectText; ///< the subject edit's text, as the paper's title names the subject
    bool hasMainQuesType = false; ///< the subject's question types have main types
    bool tasaSourceTicked = false; ///< the TASA source is ticked in the range
    QString checkedBookKeys; ///< the range page's ticked books, quoted ('0301','0302')
    const StringGridModel* paperTypeTable = nullptr;
    std::vector<TwoWaySpec::Lesson> lessons; ///< the rows of the layout page's by-lesson analysis grid
    std::function<void()> showProgress; ///< shows the progress window and hides the layout page
    std::function<void()> stepProgress; ///< one step of the progress window
};

/// The export page of the layout page at the moment of the call: its members (the selection without the
/// questions the question paper left out), the paper type table, the by-lesson grid and the range page's
/// flags through its links. Showing the progress also hides the page.
ExportPage ExportPageOf(TFormQUES4& page);
