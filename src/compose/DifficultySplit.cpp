/*
 * Makes a first 30/40/30 split and caps each level by its supply. A cursor over B, A, C then adds
 * or removes one question at a time until the sum is n, spilling the rest to D only once A, B and
 * C are all full.
 */
#include "compose/DifficultySplit.h"

#include <QtGlobal>

#include <algorithm>

DifficultyCounts SplitByDifficulty(int n, int availA, int availB, int availC)
{
    DifficultyCounts split;
    Q_ASSERT(n >= 0);
    if (n < 0)
        return split;
    if (n == 1) {
        split.b = 1;
    } else {
        // 30 %, 40 %, 30 % rounded with exact halves going down, as the extended-precision original gives.
        split.a = (3 * n + 4) / 10;
        split.b = (4 * n + 5) / 10;
        split.c = (3 * n + 4) / 10;
    }
    split.a = std::min(split.a, availA);
    split.b = std::min(split.b, availB);
    split.c = std::min(split.c, availC);

    // The cursor visits B, A, C in turn.
    int* counts[] = { &split.b, &split.a, &split.c };
    const int avail[] = { availB, availA, availC };
    int z = 0;
    // Example with ample supply: n = 5 gives 1, 2, 1 (sum 4), so the first step raises B to 3; n =
    // 2 gives 1, 1, 1, so the first step lowers B to 0.
    while (split.sum() != n) {
        int& count = *counts[z];
        if (split.sum() > n) {
            if (count > 0)
                --count;
        } else if (count < avail[z]) {
            ++count;
        } else if (split.a + split.b + split.c == availA + availB + availC) {
            split.d = n - split.a - split.b - split.c;
            break;
        }
        z = (z + 1) % 3;
    }
    return split;
}
