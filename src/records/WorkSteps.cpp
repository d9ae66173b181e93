#include "records/WorkSteps.h"

namespace WorkSteps {
namespace {

struct MethodRow
{
    const char* mode;
    const char* method;
    // Steps on the range, hand-pick, type/score and review pages; 0 where the mode has no such page.
    int steps[4];
};

const MethodRow kMethods[] = {
    { "2", "電腦命題", { 2, 0, 6, 10 } },
    { "8", "手機閱卷", { 2, 0, 6, 10 } },
    { "1", "自動出卷", { 1, 0, 0, 0 } },
    { "3", "手動命題", { 3, 7, 11, 0 } },
    { "4", "主題命題", { 4, 0, 8, 12 } },
};

const char* const kPageTexts[] = { "科目/範圍", "題目輸入", "題型/配分", "預覽題目" };

} // namespace

std::optional<SaveStep> forSave(Page page, const QString& mode)
{
    const int index = int(page);
    // The hand-pick page exists only in manual composition and knows no mode of its own.
    const QString effectiveMode = page == Page::HandPick ? QStringLiteral("3") : mode;
    for (const MethodRow& row : kMethods) {
        if (effectiveMode != QLatin1String(row.mode) || row.steps[index] == 0)
            continue;
        const QString method = QString::fromUtf8(row.method);
        const QString pageText = row.steps[index] == 1 ? method : QString::fromUtf8(kPageTexts[index]);
        return SaveStep { method, pageText, row.steps[index] };
    }
    return std::nullopt;
}

std::optional<ResumeStep> forResume(const QString& method, const QString& lastStep)
{
    for (const MethodRow& row : kMethods) {
        if (method != QString::fromUtf8(row.method))
            continue;
        if (row.steps[0] == 1)
            return ResumeStep { QString::fromLatin1(row.mode), 1 };
        for (int index = 0; index < 4; ++index) {
            if (row.steps[index] != 0 && lastStep == QString::fromUtf8(kPageTexts[index]))
                return ResumeStep { QString::fromLatin1(row.mode), row.steps[index] };
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace WorkSteps
