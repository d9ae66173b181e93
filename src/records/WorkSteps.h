#pragma once

#include "common/CompositionSaving.h"

#include <QString>

#include <optional>

/// How a saved work is tied to the wizard: the composition method and page texts it stores, and the step number
/// that saving and resuming compute from them (never stored). Steps 6 and above carry the type/score page,
/// 7 and 11 the hand-pick page, 10 and 12 the review page.
namespace WorkSteps {

/// What a save stores of its page and mode.
struct SaveStep
{
    QString method;   ///< QUES_MTHD: 電腦命題, 手機閱卷, 自動出卷, 手動命題, 主題命題
    QString pageText; ///< LAST_STEP: 科目/範圍 (自動出卷 in mode "1"), 題目輸入, 題型/配分, 預覽題目
    int step = 0;

    bool operator==(const SaveStep&) const = default;
};

/// The step of a save from `page` in composition `mode` (the hand-pick page is always manual composition);
/// nothing for a page the mode does not have.
std::optional<SaveStep> forSave(Page page, const QString& mode);

/// Where a saved work resumes.
struct ResumeStep
{
    QString mode; ///< the composition mode, "1", "2", "3", "4" or "8"
    int step = 0;

    bool operator==(const ResumeStep&) const = default;
};

/// The mode and step of a saved work's method and page texts; nothing when the method is none of the five, or the
/// page text is not one the method saves (a work of 自動出卷 resumes on the range page whatever its page text).
std::optional<ResumeStep> forResume(const QString& method, const QString& lastStep);

} // namespace WorkSteps
