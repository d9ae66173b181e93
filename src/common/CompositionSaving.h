#pragma once

namespace db {
class Connection;
}

namespace WorkSteps {

/// The wizard pages that save a composition.
enum class Page
{
    Range, ///< the range page (FormRange)
    HandPick, ///< the hand-pick page (Form32)
    TypeScore, ///< the type/score page (FormQUES2)
    Review, ///< the review page (FormQUES3)
};

} // namespace WorkSteps

/// What the save button of a wizard page ("儲存命題操作") asks of the program: the composition in progress
/// saved as seen from `page`, through that page's own connection, and the teacher told how it went. The records
/// area implements it; the program joins it to the pages when it registers its forms.
class CompositionSaving
{
public:
    virtual ~CompositionSaving() = default;

    virtual void saveComposition(WorkSteps::Page page, db::Connection& connection) = 0;
};

/// Joins the saving the save buttons use; null leaves them without effect.
void JoinCompositionSaving(CompositionSaving* saving);

/// The save button of a wizard page: hands the save to the saving joined.
void SaveCompositionButton(WorkSteps::Page page, db::Connection& connection);
