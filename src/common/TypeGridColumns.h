/*
 * Names the positions of the 33-column type grid as compile-time constants, so pages and saved
 * work index rows by name. Shown counts and scores come first, 11 to 19 hold A to C supply and
 * picks, 20 to 23 the teacher's input values, and the D columns sit at 29 to 32, after the later
 * codes. ColumnCount is one past the last index.
 */
#pragma once

/// Column indices of the type grid of the type/score page. Saved work stores all 33 columns in this order.
namespace TypeGrid {
inline constexpr int ColMainTypeDesc = 0;
inline constexpr int ColTypeDesc = 1;
inline constexpr int ColAvailQues = 2;
inline constexpr int ColAvailAns = 3;
inline constexpr int ColQuesCount = 4;
inline constexpr int ColAnsCount = 5;
inline constexpr int ColScorePerQues = 6;
inline constexpr int ColScorePerAns = 7;
inline constexpr int ColSubtotal = 8;
inline constexpr int ColDifficulty = 9;
inline constexpr int ColTypeCode = 10;
inline constexpr int ColAvailQuesA = 11;
inline constexpr int ColAvailQuesB = 12;
inline constexpr int ColAvailQuesC = 13;
inline constexpr int ColAvailAnsA = 14;
inline constexpr int ColAvailAnsB = 15;
inline constexpr int ColAvailAnsC = 16;
inline constexpr int ColPickQuesA = 17;
inline constexpr int ColPickQuesB = 18;
inline constexpr int ColPickQuesC = 19;
inline constexpr int ColInputQues = 20;
inline constexpr int ColInputAns = 21;
inline constexpr int ColInputScorePerQues = 22;
inline constexpr int ColInputScorePerAns = 23;
inline constexpr int ColPickAnsA = 24;
inline constexpr int ColPickAnsB = 25;
inline constexpr int ColPickAnsC = 26;
inline constexpr int ColMainTypeCode = 27;
inline constexpr int ColSubtotalRecord = 28;
// The D columns follow ColSubtotalRecord rather than sitting beside A to C, so they keep their own
// block at the end.
inline constexpr int ColAvailQuesD = 29;
inline constexpr int ColAvailAnsD = 30;
inline constexpr int ColPickQuesD = 31;
inline constexpr int ColPickAnsD = 32;
inline constexpr int ColumnCount = 33;
} // namespace TypeGrid
