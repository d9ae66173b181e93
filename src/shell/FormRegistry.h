#pragma once

#include <functional>

class QWidget;
namespace db {
class Connection;
}
class RangeEntry;
class TFormMenu2;
class TFormOutForm;

/// The forms created once at start-up, by role, for the pages that reach each other. Null until created;
/// a page of an area that is not built yet stays null, and the menu entry that opens it does nothing.
struct FormRegistry
{
    TFormMenu2* menu = nullptr;
    TFormOutForm* outForm = nullptr;

    RangeEntry* range = nullptr;
    /// The pages whose header picture Image1 shows the mode banner (the range page's is range->page()).
    QWidget* typeScorePage = nullptr;
    QWidget* reviewPage = nullptr;
    QWidget* layoutPage = nullptr;

    QWidget* handPickPage = nullptr; ///< the hand-pick page of manual composition

    QWidget* practicePage = nullptr; ///< strengthening-practice lookup
    QWidget* auxiliaryPapers = nullptr; ///< auxiliary papers browser
    QWidget* materialLibrary = nullptr; ///< material library
    QWidget* readingCorner = nullptr; ///< reading corner
    QWidget* paperManagement = nullptr; ///< paper-management subject page
    QWidget* recordsWindow = nullptr; ///< the saved compositions, reached from the paper-management page
    /// The paper-management connection, open for the whole run: the subject page, the paper list, the records
    /// window, resuming and the strengthening-practice lookup query through it.
    db::Connection* paperManagementConnection = nullptr;
    /// Clears the paper-management page's trees and loads its subjects; called right before it is shown.
    std::function<void()> preparePaperManagement;
};

/// The program's forms. Its first use joins the records' saving to the save buttons and gives saving and
/// resuming the pages registered here (WorkPages::fromForms).
FormRegistry& Forms();
