#pragma once
// The rules of the daily chest, the play meter and the daily quest as plain
// functions of the saved record and the device's local clock: when a chest
// is due and how long the login streak is, what each chest pays, when the
// meter empties, which quests there are and when the next one starts, and
// the countdowns the player reads. The panels and the map's buttons
// (daily/MapDailyFeatures.h) act on these; nothing here touches a screen or
// saves the record.
//
// Local time is the device's wall clock: dates are the local date as the
// number yyyyMMdd, times are the local clock's reading in ticks (100 ns
// since 0001-01-01). "Local midnight" is therefore the first reading of the
// clock at or after 00:00:00 of the next date, whatever the day's length: on
// a day whose clock springs forward or falls back the reset still comes
// when the clock first reads the new date (where a jump skips midnight
// itself, at the first reading past it), and only once a date, because the
// next reset is set from the date just begun. Countdowns are the difference
// of clock readings, as the player's own clock shows them.

#include <cstdint>
#include <string>

#include "core/ScreenControllers.h"
#include "platform/Device.h"

class GamePersistence;

namespace eng {
class Random;
}

namespace daily {

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

// --- the calendar -------------------------------------------------------------

// The date number of the day before `now`'s.
int YesterdayNumber(const eng::LocalDateTime& now);
// The ticks of the local midnight that ends the day of `now` (today's date plus one day, at 00:00).
int64_t NextMidnightTicks(const eng::LocalDateTime& now);

// --- coins ----------------------------------------------------------------------

// The base every daily reward is a multiple of: 8000 + 2000 x the unlocked
// levels over all worlds (the super chest's base).
int RewardBase(const GamePersistence& save);
// `coins` added to the balance, which never wraps past the largest int.
void AddCoins(GamePersistence& save, int64_t coins);
// An amount shown or added, held to what a balance can hold.
int ClampCoins(int64_t coins);

// --- the daily chest --------------------------------------------------------------

inline constexpr int kLongestStreak = 7;

// Today's chest has not been opened yet: the last one was on an earlier date (or never).
bool DailyChestDue(int lastDailyReward, const eng::LocalDateTime& now);
// The streak a chest opened now makes: one more day (at most seven) after a
// chest yesterday or for the first chest ever; otherwise, a day missed or a
// last date that is today or later (the clock moved back), one day.
int NextLoginStreak(int lastDailyReward, int consecutiveLoginDays, const eng::LocalDateTime& now);
// The streak kept once a chest is collected: after seven days the next chest starts again at one.
int StreakAfterCollecting(int consecutiveLoginDays);
// The caption under the streak bar.
std::string StreakCaption(int days);

// --- the play meter -------------------------------------------------------------------

// The fill counts as full from a hair below 1, so that a meter filled by
// float steps (0.1 ten times) is full.
bool MeterFull(float fill);
// "37%": the whole percent of the fill, at most 100.
std::string MeterPercentText(float fill);
// The fill's share of the bar, 0 to 1.
float MeterShare(float fill);
// The clear at local midnight: once the reset time has come the fill
// empties and the next reset is the next midnight; a record that never had
// a reset time gets one, its fill kept. True when the record changed.
bool ClearMeterAtMidnight(GamePersistence& save, const eng::LocalDateTime& now);
// "RESETS IN HH:MM:SS" until `resetTicks` (00:00:00 once it has passed).
std::string MeterResetText(int64_t nowTicks, int64_t resetTicks);

// --- the daily quest ------------------------------------------------------------------------

struct QuestKindInfo {
    DailyQuestKind kind;
    const char* title;
    int goal;
};
inline constexpr int kQuestKinds = 8;
// The eight kinds in their order (kind k at index k - 1).
const QuestKindInfo& QuestInfo(DailyQuestKind kind);
// A kind drawn evenly from the eight.
DailyQuestKind DrawQuestKind(eng::Random& random);
// Starts a quest of `kind`: its title and goal, no progress, not complete,
// ending at the local midnight after `now`.
void StartQuest(GamePersistence& save, DailyQuestKind kind, const eng::LocalDateTime& now);
// The quest is revealed, none runs (its reward was taken, or none ever
// started) and the time of the next one has come.
bool NextQuestDue(const GamePersistence& save, const eng::LocalDateTime& now);
// The goal reached and not yet noticed: marks the quest complete. True when the record changed.
bool NoticeQuestComplete(GamePersistence& save);
// The quest's share of its goal, 0 to 1.
float QuestShare(const GamePersistence& save);
// "7:05": the whole hours (no leading zero) and minutes (two digits) until `resetTicks`.
std::string QuestCountdownText(int64_t nowTicks, int64_t resetTicks);

}  // namespace daily
