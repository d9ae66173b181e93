#pragma once

/// The paper's type table (the review page's StringGrid1, a StringGridModel): one row per question type in
/// paper order, row 0 the titles. Count cells hold decimal integers ("0" when nothing is chosen), the two
/// score cells a decimal number or nothing. The review page owns the table; the layout page, the builders
/// and the reports read it; the type/score page, the one-step papers and resumed work fill it.
namespace PaperTypeTable {
inline constexpr int ColumnCount = 16;

inline constexpr int ColMainTypeDesc = 0;  ///< 主題型: main-type name, or the type name without main type
inline constexpr int ColTypeDesc = 1;      ///< 題型: type name
inline constexpr int ColQuesCount = 2;     ///< 題目數: questions chosen of the type
inline constexpr int ColAnsCount = 3;      ///< 答案數: their answers
inline constexpr int ColTypeCode = 4;      ///< Key: type code QUES_TYPE
inline constexpr int ColPickQuesA = 5;     ///< 選A題
inline constexpr int ColPickQuesB = 6;     ///< 選B題
inline constexpr int ColPickQuesC = 7;     ///< 選C題
inline constexpr int ColPickAnsA = 8;      ///< 選A答
inline constexpr int ColPickAnsB = 9;      ///< 選B答
inline constexpr int ColPickAnsC = 10;     ///< 選C答
inline constexpr int ColScorePerQues = 11; ///< 題配分: score per question, or empty
inline constexpr int ColScorePerAns = 12;  ///< 答配分: score per answer, or empty
inline constexpr int ColMainTypeCode = 13; ///< 主題型代碼: main-type code, or the type name without main type
inline constexpr int ColPickQuesD = 14;    ///< 選D題
inline constexpr int ColPickAnsD = 15;     ///< 選D答
} // namespace PaperTypeTable
