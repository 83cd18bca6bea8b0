/*
 * The rules of the daily chest, the play meter and the daily quest, as functions of the saved
 * record and a time the caller passes in. Days are compared as yyyymmdd numbers, while resets are
 * stored as the tick count of the next local midnight. For a quest, NextQuestDue tells when one
 * may start, StartQuest fills the record, and NoticeQuestComplete reports the goal reached.
 * Changes are made to the record in memory only.
 */
#include "daily/DailyRules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/GameCore.h"
#include "core/ReturnToMap.h"
#include "engine/Random.h"
#include "map/SuperChest.h"
#include "save/GamePersistence.h"

namespace daily {
namespace {

// QuestInfo finds a row by the kind's number less one, so the rows must stay in the order of the
// enum.
constexpr std::array<QuestKindInfo, kQuestKinds> kQuests = {{
    {DailyQuestKind::SwapLevels, "Solve 10 levels in SWAP mode", 10},
    {DailyQuestKind::FlipLevels, "Solve 5 levels in FLIP mode", 5},
    {DailyQuestKind::RotateLevels, "Solve 5 levels in ROTATE mode", 5},
    {DailyQuestKind::InsaneLevels, "Solve 2 levels with INSANE difficulty", 2},
    {DailyQuestKind::PlayMeters, "Fill the play meter twice today!", 2},
    {DailyQuestKind::ChestTreasures, "Open 10 pick-a-chest treasures!", 10},
    {DailyQuestKind::SpinnerSpins, "Spin the spinner 5 times!", 5},
    {DailyQuestKind::WordsGuessed, "Solve the Guess the Word twice!", 2},
}};

// A float fill read as a whole percent: a hair is added so that 0.6 reached
// by float steps (0.59999996) reads 60.
int WholePercent(float fill) {
    const float share = std::clamp(fill, 0.0f, 1.0f);
    return std::min(100, static_cast<int>(std::floor(share * 100 + 1e-3f)));
}

int64_t SecondsUntil(int64_t nowTicks, int64_t resetTicks) {
    // Whole seconds, rounded down; a reset already past gives 0 rather than a negative time.
    return std::max<int64_t>(0, (resetTicks - nowTicks) / kTicksPerSecond);
}

}  // namespace

int YesterdayNumber(const eng::LocalDateTime& now) {
    // Goes through ticks because the day number cannot simply be lowered by one: the day before
    // 20240301 is 20240229.
    return eng::LocalDateTime::FromTicks(now.Ticks() - kTicksPerDay).yyyymmdd();
}

int64_t NextMidnightTicks(const eng::LocalDateTime& now) { return NextLocalMidnightTicks(now); }

int RewardBase(const GamePersistence& save) { return SuperChest::RewardBase(save); }

int ClampCoins(int64_t coins) {
    return static_cast<int>(std::clamp<int64_t>(coins, 0, std::numeric_limits<int>::max()));
}

// Added in 64 bits, so a sum past the int range stops at the largest int instead of wrapping. A
// negative amount takes coins away, down to 0.
void AddCoins(GamePersistence& save, int64_t coins) { save.totalCoins = ClampCoins(int64_t{save.totalCoins} + coins); }

// These numbers sort in date order, so a clock set back to an earlier day makes no chest due.
bool DailyChestDue(int lastDailyReward, const eng::LocalDateTime& now) { return lastDailyReward < now.yyyymmdd(); }

// With the last reward yesterday, a streak of 2 becomes 3; after a missed day it is 1 again. A
// last reward of 0 does not break the streak.
int NextLoginStreak(int lastDailyReward, int consecutiveLoginDays, const eng::LocalDateTime& now) {
    if (lastDailyReward != 0 && lastDailyReward != YesterdayNumber(now)) return 1;
    return std::clamp(consecutiveLoginDays + 1, 1, kLongestStreak);
}

// Storing 0 after the longest streak makes the next day's count start at 1.
int StreakAfterCollecting(int consecutiveLoginDays) {
    return consecutiveLoginDays >= kLongestStreak ? 0 : consecutiveLoginDays;
}

std::string StreakCaption(int days) {
    if (days > 1) return "Great!  You played " + std::to_string(days) + " days in a row!";
    return "Come back tomorrow for 2x the reward!";
}

// The small tolerance lets a fill that float steps leave at 0.99995 count as full.
bool MeterFull(float fill) { return fill >= 1.0f - 1e-4f; }

std::string MeterPercentText(float fill) { return std::to_string(WholePercent(fill)) + "%"; }

float MeterShare(float fill) { return MeterFull(fill) ? 1.0f : std::clamp(fill, 0.0f, 1.0f); }

// Returns true when the record was changed.
bool ClearMeterAtMidnight(GamePersistence& save, const eng::LocalDateTime& now) {
    if (save.playMeterResetTime == 0) {
        // No day of the meter has begun yet: this one begins now, with what it holds.
        save.playMeterResetTime = NextMidnightTicks(now);
        return true;
    }
    if (now.Ticks() < save.playMeterResetTime) return false;
    save.playMeterFill = 0;
    // Counted from now, not from the old reset, so several days away need just one clearing.
    save.playMeterResetTime = NextMidnightTicks(now);
    return true;
}

std::string MeterResetText(int64_t nowTicks, int64_t resetTicks) {
    const int64_t left = SecondsUntil(nowTicks, resetTicks);
    auto pad = [](int64_t n) { return GameCore::ConvertIntToPaddedString(static_cast<int>(n), 2); };
    // With 3725 seconds left this reads 01:02:05.
    return "RESETS IN " + pad(left / 3600) + ":" + pad(left / 60 % 60) + ":" + pad(left % 60);
}

const QuestKindInfo& QuestInfo(DailyQuestKind kind) {
    // A number outside the table is brought to its nearest end, so the index is valid whatever was
    // cast to the enum.
    const int k = std::clamp(static_cast<int>(kind), 1, kQuestKinds);
    return kQuests[static_cast<size_t>(k - 1)];
}

DailyQuestKind DrawQuestKind(eng::Random& random) {
    return static_cast<DailyQuestKind>(random.Range(1, kQuestKinds + 1));
}

void StartQuest(GamePersistence& save, DailyQuestKind kind, const eng::LocalDateTime& now) {
    const QuestKindInfo& info = QuestInfo(kind);
    // Takes the kind from the table row, so that type, title and goal agree even if the argument
    // was out of range.
    save.dailyQuestType = static_cast<int>(info.kind);
    save.dailyQuestComplete = false;
    save.dailyQuestProgress = 0;
    save.dailyQuestResetTime = NextMidnightTicks(now);
    save.dailyQuestTitle = info.title;
    save.dailyQuestGoal = info.goal;
}

// Type 0 stands for no quest under way; the next one still waits for the stored reset time.
bool NextQuestDue(const GamePersistence& save, const eng::LocalDateTime& now) {
    return save.dailyQuestVisible && save.dailyQuestType == 0 && now.Ticks() >= save.dailyQuestResetTime;
}

// True once per quest: the flag set here makes later calls return false.
bool NoticeQuestComplete(GamePersistence& save) {
    if (save.dailyQuestComplete || save.dailyQuestType == 0 || save.dailyQuestProgress < save.dailyQuestGoal) return false;
    save.dailyQuestComplete = true;
    return true;
}

float QuestShare(const GamePersistence& save) {
    // Avoids a division by zero: without a goal, a quest under way counts as done and no quest as
    // empty.
    if (save.dailyQuestGoal <= 0) return save.dailyQuestType != 0 ? 1.0f : 0.0f;
    return std::clamp(static_cast<float>(save.dailyQuestProgress) / static_cast<float>(save.dailyQuestGoal), 0.0f, 1.0f);
}

std::string QuestCountdownText(int64_t nowTicks, int64_t resetTicks) {
    const int64_t left = SecondsUntil(nowTicks, resetTicks);
    // Hours are not padded and seconds are dropped: 3725 seconds read 1:02.
    return std::to_string(left / 3600) + ":" + GameCore::ConvertIntToPaddedString(static_cast<int>(left / 60 % 60), 2);
}

}  // namespace daily
