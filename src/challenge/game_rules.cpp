#include "game_rules.h"

#include <cmath>
#include <utility>

namespace challenge {

Int16 addendFromDraw(float r) {
    // Each step is kept in a float so that the rounding matches the game's: a draw just
    // under k/9 can round up into the next addend, and the deals depend on it.
    const float scaled = 9.0f * r;
    const float shifted = scaled + 1.0f;
    // No clamp is needed at the top: for the largest float below 1, 9r is 9 - 9*2^-24, which
    // rounds down to 9 - 2^-20 (floats near 9 are 2^-20 apart); adding 1 is then exact, so
    // no draw below 1 reaches 10 and the deal always has nine distinct values to find.
    return static_cast<Int16>(std::floor(shifted));
}

RowNumbers dealRowNumbers(const toolkit::Callback<float()>& draw) {
    RowNumbers rows{};
    rows[1] = addendFromDraw(draw());
    for (int i = 2; i <= kRows; ++i) {
        for (;;) {
            const Int16 candidate = addendFromDraw(draw());
            // Every earlier row is compared, even after a match; only the flag matters.
            bool duplicate = false;
            for (int j = 1; j < i; ++j) {
                if (rows[j] == candidate) {
                    duplicate = true;
                }
            }
            if (!duplicate) {
                rows[i] = candidate;
                break;
            }
        }
    }
    return rows;
}

Int16 speedFactor(bool normalSelected, bool fastSelected) {
    // Read in this order, so fast wins should both ever be set.
    Int16 factor = 0;
    if (normalSelected) {
        factor = 1;
    }
    if (fastSelected) {
        factor = 2;
    }
    return factor;
}

TickResult advanceClock(Int16& tickCount, Int16 speedFactor) {
    tickCount = static_cast<Int16>(tickCount + 1);
    // Recomputed from the tick count, not accumulated, so a speed change rescales the clock.
    const auto elapsed = static_cast<Int16>(tickCount * speedFactor);
    const bool stopTimer = static_cast<float>(elapsed) >= static_cast<float>(kTimeLimit);
    const auto barRight = static_cast<Int16>(kBarTwipsPerUnit * elapsed + kTrackLeft);
    return {elapsed, stopTimer, barRight};
}

int timeBonus(Int16 elapsed) {
    // Each band ends just below its limit. The band of 1 is one unit short (450 to 498):
    // 499 already scores 0, as the game defines it, and that is kept on purpose.
    static constexpr std::pair<int, int> kBands[] = {
        {50, 10}, {100, 9}, {150, 8}, {200, 7}, {250, 6}, {300, 5}, {350, 4}, {400, 3}, {450, 2}, {499, 1},
    };
    for (const auto& [limit, bonus] : kBands) {
        if (elapsed < limit) {
            return bonus;
        }
    }
    return 0;
}

bool isRowRight(double answer, double addend, int challengeNumber) {
    return answer == addend + static_cast<double>(challengeNumber);
}

Int16 score(int timeBonus, int correctCount, bool fastSelected) {
    auto result = static_cast<Int16>(timeBonus * correctCount);
    if (fastSelected) {
        result = static_cast<Int16>(result * 2);
    }
    return result;
}

} // namespace challenge
