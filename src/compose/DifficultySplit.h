#pragma once

/// Counts per difficulty: A easy, B medium, C hard, D challenge.
struct DifficultyCounts
{
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;

    int sum() const { return a + b + c + d; }
    bool operator==(const DifficultyCounts&) const = default;
};

/// Splits n questions (or answers) 30/40/30 over the difficulties A, B, C, capped by what each offers, and
/// tops up or trims to n starting with B; whatever A, B and C cannot hold goes to D. n must not be negative.
DifficultyCounts SplitByDifficulty(int n, int availA, int availB, int availC);
