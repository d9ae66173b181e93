#pragma once

class StringGridModel;

/// The columns of the strengthening-practice lookup's question grid.
namespace PracticeGrid {
inline constexpr int ColTick = 0; ///< "v" for a ticked row
inline constexpr int ColSeq = 1; ///< 1, 2, 3 ... (empty on the empty row under the header)
inline constexpr int ColQuesNo = 2;
inline constexpr int ColText = 3;
inline constexpr int ColRange = 4;
inline constexpr int ColClassTerm = 5; ///< hidden
inline constexpr int ColLesnNum = 6; ///< hidden
inline constexpr int ColSubjCode = 7; ///< hidden
inline constexpr int ColOrder = 8; ///< hidden sort key
inline constexpr int ColCount = 9;
} // namespace PracticeGrid

/// What the strengthening-practice lookup asks of the range page: mark the next one-step run as a practice
/// run, then build the strengthening paper from the lessons of the ticked rows (rows 1 onward) of the
/// lookup's question grid.
class IntensifyTarget
{
public:
    virtual ~IntensifyTarget() = default;

    virtual void setFromIntensify(bool value) = 0;
    virtual void IntensifyOutput(const StringGridModel& practiceGrid) = 0;
};
