#pragma once
// Scores of single matches made one after another: the same table is played
// on the board alone (BoardTest) and on the puzzle screen (PlayRulesTest),
// which also checks the floating texts each bonus shows.

#include <vector>

#include "core/GameSettings.h"

struct BonusCase {
    const char* name;
    ModeType mode;
    std::vector<float> gaps;  // seconds before each single match
    int expected;             // points in the end
    int quick;                // speed bonuses paid ("Quick Matcher!")
    std::vector<int> streaks;  // streak bonuses paid, by matches in a row ("4 in a row!")
    bool bonuses = true;      // false: a powerup's or the slow solver's matches
};

inline const std::vector<BonusCase> kBonusCases = {
    // Three within 3 s: the third earns 200 x multiplier and empties the list.
    {"FlipWorkedExample", ModeType::Flip, {0, 1, 1, 5, 1}, 100 * 5 + 400 + 800 + 1000, 1, {4, 5}},
    {"SwapSlowMatchesOnlyStreak", ModeType::Swap, {0, 4, 4, 4, 4}, 50 * 5 + 400 + 500, 0, {4, 5}},
    {"RotateFastTwice", ModeType::Rotate, {0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 150 * 6 + 2 * 600 + 3 * (400 + 500 + 600),
     2, {4, 5, 6}},
    {"ThirdMatchJustOutsideTheWindow", ModeType::Swap, {0, 2, 1.1f}, 150, 0, {}},
};
