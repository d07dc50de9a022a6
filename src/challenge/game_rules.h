#pragma once

// The rules of one addition game, free of any window: the deal, the clock, the
// time bonus, the check of one row and the score. The screen's handlers call
// these in the order the game describes.

#include "callback.h"

#include <array>
#include <cstdint>

namespace challenge {

// Counters and the clock are 16-bit signed values, as the game defines them.
using Int16 = std::int16_t;

inline constexpr int kRows = 9;
inline constexpr Int16 kTimeLimit = 500; // Elapsed at which the clock stops itself

// Time track, in twips; 10 twips of bar per unit of Elapsed.
inline constexpr int kTrackLeft = 500;
inline constexpr int kTrackTop = 250;
inline constexpr int kTrackRight = 5500;
inline constexpr int kTrackBottom = 600;
inline constexpr int kBarTwipsPerUnit = 10;

// Elements 1 to 9 hold the deal; element 0 is unused.
using RowNumbers = std::array<Int16, kRows + 1>;

// One addend from a draw 0 <= r < 1: floor(9r + 1), computed in single precision.
Int16 addendFromDraw(float r);

// Deals a permutation of 1 to 9: the first draw fills row 1; every later row
// draws candidates until one matches none of the rows before it.
RowNumbers dealRowNumbers(const toolkit::Callback<float()>& draw);

enum class Speed { Normal, Fast };

// What one timer tick does to the clock.
struct TickResult {
    Int16 elapsed;  // TickCount x SpeedFactor
    bool stopTimer; // Elapsed has reached the time limit
    Int16 barRight; // right edge of the blue bar, in twips
};

// SpeedFactor from the two speed options, read in that order.
Int16 speedFactor(bool normalSelected, bool fastSelected);

// Raises `tickCount` by one and computes the clock for that tick.
TickResult advanceClock(Int16& tickCount, Int16 speedFactor);

// 10 below 50, one less for every 50 units after, 0 from 499 on.
int timeBonus(Int16 elapsed);

// A row is right when the answer equals the addend plus the challenge number.
bool isRowRight(double answer, double addend, int challengeNumber);

// TimeBonus x CorrectCount, doubled when the fast speed is selected at Stop.
Int16 score(int timeBonus, int correctCount, bool fastSelected);

} // namespace challenge
