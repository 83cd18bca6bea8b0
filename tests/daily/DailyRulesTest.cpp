// The daily features' rules as tables: the login streak by the last chest's
// date (the clock moved back, a date far ahead, the year's end, 29
// February), the quest's draw and its kinds, the local midnights that end
// a quest's day and clear the meter (a quest begun at 23:59, days whose
// clock jumps), the meter's and the quest's texts, and the rewards.

#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "core/ReturnToMap.h"
#include "daily/DailyRules.h"
#include "engine/Random.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

using eng::LocalDateTime;

// A streak grows by one when the last chest was opened on the calendar day before now, and is held
// at 7. A gap, a chest from today or a date ahead of the clock gives 1.
TEST(LoginStreak, FollowsTheDateOfTheLastChest) {
    struct Case {
        const char* what;
        // The date is packed in decimal as year, month, day, so 20261222 is 22 December 2026, and
        // 0 stands for no chest yet. The days are the streak stored with that chest.
        int last, days;
        LocalDateTime now;
        int streak;
    };
    // Packed dates can't simply be subtracted: 20270228 to 20270301 differ by 73 yet are
    // neighbouring days, so a streak of 2 becomes 3. In 2028 the same step skips 29 February and
    // the streak falls to 1.
    const Case cases[] = {
        {"the first chest ever", 0, 0, {2026, 12, 23, 12}, 1},
        {"a chest yesterday", 20261222, 1, {2026, 12, 23, 12}, 2},
        {"the seventh day in a row", 20261222, 6, {2026, 12, 23, 0, 0, 1}, 7},
        {"never more than seven", 20261222, 7, {2026, 12, 23, 23, 59, 59}, 7},
        {"a day missed", 20261221, 5, {2026, 12, 23, 12}, 1},
        {"today's already (a second chest the same day)", 20261223, 3, {2026, 12, 23, 12}, 1},
        {"the clock moved back a day", 20261224, 4, {2026, 12, 23, 12}, 1},
        {"a date far in the future", 99991231, 6, {2026, 12, 23, 12}, 1},
        {"over the year's end", 20261231, 3, {2027, 1, 1, 0, 5}, 4},
        {"a year missed, same day", 20251223, 3, {2026, 12, 23, 12}, 1},
        {"into 29 February", 20280228, 2, {2028, 2, 29, 8}, 3},
        {"out of 29 February", 20280229, 2, {2028, 3, 1, 8}, 3},
        {"28 February to 1 March in a common year", 20270228, 2, {2027, 3, 1, 8}, 3},
        {"1 March after a leap day missed", 20280228, 2, {2028, 3, 1, 8}, 1},
        {"a streak read back out of range", 20261222, -5, {2026, 12, 23, 12}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(daily::NextLoginStreak(c.last, c.days, c.now), c.streak) << c.what;
}

TEST(LoginStreak, TheChestIsDueOnceADayAndTheStreakStartsAgainAfterSeven) {
    // The first second of the 23rd: a chest from the 22nd is already due again, because the dates
    // are compared and not the hours between them.
    const LocalDateTime now{2026, 12, 23, 0, 0, 0};
    EXPECT_TRUE(daily::DailyChestDue(0, now));
    EXPECT_TRUE(daily::DailyChestDue(20261222, now));
    EXPECT_FALSE(daily::DailyChestDue(20261223, now)) << "opened today";
    EXPECT_FALSE(daily::DailyChestDue(20261224, now)) << "a later date: the clock moved back";
    // A full week is stored as 0, so that the next day's chest counts as day 1 again instead of
    // staying at the cap of 7. Shorter streaks are stored as they are.
    EXPECT_EQ(daily::StreakAfterCollecting(7), 0);
    EXPECT_EQ(daily::StreakAfterCollecting(6), 6);
    EXPECT_EQ(daily::StreakAfterCollecting(1), 1);
    EXPECT_EQ(daily::StreakCaption(1), "Come back tomorrow for 2x the reward!");
    EXPECT_EQ(daily::StreakCaption(3), "Great!  You played 3 days in a row!");
}

TEST(Rewards, AreMultiplesOfTheBaseAndNeverWrapTheBalance) {
    auto record = SaveLoad::NewRecord(2);
    for (int i = 0; i < 3; ++i) record->levels[static_cast<size_t>(i)].locked = false;
    // Three unlocked levels give 14000. The sum also needs the new record to start with its other
    // levels locked, since each unlocked one adds 2000.
    EXPECT_EQ(daily::RewardBase(*record), 8000 + 3 * 2000);
    for (int i = 3; i < 10; ++i) record->levels[static_cast<size_t>(i)].locked = false;
    EXPECT_EQ(2 * daily::RewardBase(*record), 2 * (8000 + 10 * 2000)) << "the quest's chest";
    // Ten coins below the largest int, while the reward is 7 x 2 x 28000 = 392000: a plain int sum
    // would overflow, so the balance has to stop at the maximum. The int64_t factor keeps the
    // product itself wide.
    record->totalCoins = std::numeric_limits<int>::max() - 10;
    daily::AddCoins(*record, int64_t{7} * 2 * daily::RewardBase(*record));
    EXPECT_EQ(record->totalCoins, std::numeric_limits<int>::max());
    // The low 32 bits of 2 to the 40th are all zero, so narrowing before clamping would give 0
    // here instead of the maximum.
    EXPECT_EQ(daily::ClampCoins(int64_t{1} << 40), std::numeric_limits<int>::max());
    EXPECT_EQ(daily::ClampCoins(-5), 0);
}

TEST(QuestDraw, GivesEachOfTheEightKindsAboutEquallyAndRepeatsSometimes) {
    // The fixed seed makes the draws the same on each run, so the bounds below can't fail by
    // chance now and then.
    eng::Random random(12345);
    // Ten slots for eight kinds: slot 0 is no quest and slot 9 lies just past the last kind, so a
    // draw that is off by one at either end is counted and reported.
    std::array<int, 10> seen{};
    int repeats = 0;
    DailyQuestKind last = DailyQuestKind::None;
    constexpr int kDraws = 8000;
    for (int i = 0; i < kDraws; ++i) {
        const DailyQuestKind kind = daily::DrawQuestKind(random);
        ++seen[static_cast<size_t>(kind)];
        // The comparison adds 1 when the kind equals the draw before it. It must run before last
        // is overwritten, or each draw would count as a repeat.
        repeats += kind == last;
        last = kind;
    }
    EXPECT_EQ(seen[0], 0) << "never no quest";
    EXPECT_EQ(seen[9], 0);
    for (int k = 1; k <= 8; ++k) {
        // Evaluated from left to right in whole numbers: 8000 / 8 = 1000 expected draws per kind,
        // so the count has to lie strictly between 800 and 1200.
        EXPECT_GT(seen[static_cast<size_t>(k)], kDraws / 8 * 8 / 10) << "kind " << k;
        EXPECT_LT(seen[static_cast<size_t>(k)], kDraws / 8 * 12 / 10) << "kind " << k;
    }
    EXPECT_GT(repeats, 0) << "the same kind may come twice in a row";
}

TEST(QuestDraw, EachKindStartsWithItsTaskAndGoalUntilTheNextMidnight) {
    struct Case {
        DailyQuestKind kind;
        const char* title;
        int goal;
    };
    const Case cases[] = {
        {DailyQuestKind::SwapLevels, "Solve 10 levels in SWAP mode", 10},
        {DailyQuestKind::FlipLevels, "Solve 5 levels in FLIP mode", 5},
        {DailyQuestKind::RotateLevels, "Solve 5 levels in ROTATE mode", 5},
        {DailyQuestKind::InsaneLevels, "Solve 2 levels with INSANE difficulty", 2},
        {DailyQuestKind::PlayMeters, "Fill the play meter twice today!", 2},
        {DailyQuestKind::ChestTreasures, "Open 10 pick-a-chest treasures!", 10},
        {DailyQuestKind::SpinnerSpins, "Spin the spinner 5 times!", 5},
        {DailyQuestKind::WordsGuessed, "Solve the Guess the Word twice!", 2},
    };
    for (const Case& c : cases) {
        GamePersistence record;
        // Leftovers of a finished quest, set so that the checks below prove that starting a quest
        // clears them.
        record.dailyQuestComplete = true;
        record.dailyQuestProgress = 7;
        daily::StartQuest(record, c.kind, {2026, 12, 23, 23, 59, 0});
        EXPECT_EQ(record.dailyQuestType, static_cast<int>(c.kind));
        EXPECT_EQ(record.dailyQuestTitle, c.title);
        EXPECT_EQ(record.dailyQuestGoal, c.goal);
        EXPECT_EQ(record.dailyQuestProgress, 0);
        EXPECT_FALSE(record.dailyQuestComplete);
        // Started at 23:59, the quest resets one minute later: the limit is the next local
        // midnight, not 24 hours after the start.
        EXPECT_EQ(record.dailyQuestResetTime, (LocalDateTime{2026, 12, 24}.Ticks()));
    }
}

TEST(QuestProgress, IsNoticedOnceAtItsGoal) {
    GamePersistence record;
    // This kind has a goal of 2, so a progress of 1 is half the bar and 2 completes it.
    daily::StartQuest(record, DailyQuestKind::InsaneLevels, {2026, 12, 23, 9});
    record.dailyQuestProgress = 1;
    EXPECT_FALSE(daily::NoticeQuestComplete(record));
    EXPECT_FLOAT_EQ(daily::QuestShare(record), 0.5f);
    record.dailyQuestProgress = 2;
    EXPECT_TRUE(daily::NoticeQuestComplete(record));
    EXPECT_TRUE(record.dailyQuestComplete);
    // The complete flag set by the first call is what silences the second, so a caller can ask
    // repeatedly and react once.
    EXPECT_FALSE(daily::NoticeQuestComplete(record)) << "noticed once";
    record.dailyQuestType = 0;
    // The flag is cleared too, as it would otherwise explain the false below. With progress 0 and
    // goal 0 the goal counts as reached, so it is the missing quest type that has to stop it.
    record.dailyQuestComplete = false;
    record.dailyQuestProgress = 0;
    record.dailyQuestGoal = 0;
    EXPECT_FALSE(daily::NoticeQuestComplete(record)) << "no quest running is never complete";
}

// The local clock's midnights. A day whose clock springs forward or falls
// back is still one date to the next: the reset comes at the first reading
// of the new date, once.
TEST(LocalMidnight, EndsTheDayOfAnyClockReading) {
    struct Case {
        LocalDateTime now, midnight;
    };
    // The function gets a clock reading and no time zone, so the two nights with a clock change
    // must give plain midnight of the next date, like any other day.
    const Case cases[] = {
        {{2026, 12, 23, 23, 59, 0}, {2026, 12, 24}},  // a quest begun at 23:59 ends a minute later
        {{2026, 12, 23, 0, 0, 0}, {2026, 12, 24}},    // the day's very first second
        {{2026, 12, 31, 18, 0, 0}, {2027, 1, 1}},
        {{2028, 2, 28, 10, 0, 0}, {2028, 2, 29}},
        {{2028, 2, 29, 10, 0, 0}, {2028, 3, 1}},
        {{2027, 2, 28, 10, 0, 0}, {2027, 3, 1}},
        {{2026, 3, 29, 1, 30, 0}, {2026, 3, 30}},     // the clock springs from 02:00 to 03:00 later that night
        {{2026, 10, 25, 2, 30, 0}, {2026, 10, 26}},   // the clock reads 02:30 twice this night
    };
    for (const Case& c : cases) EXPECT_EQ(daily::NextMidnightTicks(c.now), c.midnight.Ticks()) << c.now.Stamp();
}

TEST(LocalMidnight, TheNextQuestComesAtTheFirstReadingOfTheNewDateAndOnlyOnce) {
    GamePersistence record;
    record.dailyQuestVisible = true;
    // Begun at 23:59 and its reward taken before midnight: the next waits for 00:00.
    daily::StartQuest(record, DailyQuestKind::SwapLevels, {2026, 12, 23, 23, 59, 0});
    // Type 0 is how the record looks once the reward is taken. The reset time from StartQuest
    // stays behind and decides when the next quest is due. StartQuest sets the type again, so this
    // is repeated after each start below.
    record.dailyQuestType = 0;
    EXPECT_FALSE(daily::NextQuestDue(record, {2026, 12, 23, 23, 59, 59}));
    EXPECT_TRUE(daily::NextQuestDue(record, {2026, 12, 24, 0, 0, 0}));
    EXPECT_TRUE(daily::NextQuestDue(record, {2026, 12, 26, 9, 0, 0})) << "however late the reward is taken";

    // A clock that jumps from 24:00 straight to 01:00 never reads midnight: the first reading after it does.
    daily::StartQuest(record, DailyQuestKind::SwapLevels, {2026, 9, 5, 22, 0, 0});
    record.dailyQuestType = 0;
    EXPECT_FALSE(daily::NextQuestDue(record, {2026, 9, 5, 23, 59, 59}));
    EXPECT_TRUE(daily::NextQuestDue(record, {2026, 9, 6, 1, 0, 0}));

    // A clock that falls back from 00:00 to 23:00 of the day before: the quest
    // started at the first midnight is not replaced when midnight comes again.
    daily::StartQuest(record, DailyQuestKind::SwapLevels, {2026, 9, 6, 0, 0, 0});
    record.dailyQuestType = 0;
    // The reset now stands at midnight of 7 September, so neither 23:00 on the 5th nor the second
    // 00:00 on the 6th reaches it.
    EXPECT_FALSE(daily::NextQuestDue(record, {2026, 9, 5, 23, 0, 0}));
    EXPECT_FALSE(daily::NextQuestDue(record, {2026, 9, 6, 0, 0, 0}));
    EXPECT_TRUE(daily::NextQuestDue(record, {2026, 9, 7, 0, 0, 0}));

    // Not revealed, or a quest still running: nothing is due.
    record.dailyQuestVisible = false;
    // This date is long past the reset and no quest is running, so visibility alone holds the next
    // quest back.
    EXPECT_FALSE(daily::NextQuestDue(record, {2027, 1, 1}));
    record.dailyQuestVisible = true;
    record.dailyQuestType = 3;
    EXPECT_FALSE(daily::NextQuestDue(record, {2027, 1, 1})) << "a quest not completed does not expire";
}

TEST(LocalMidnight, EmptiesTheMeterOncePerDate) {
    struct Case {
        const char* what;
        int64_t reset;
        LocalDateTime now;
        bool cleared;
    };
    const int64_t midnight = LocalDateTime{2026, 12, 24}.Ticks();
    const Case cases[] = {
        {"a record that never had a reset", 0, {2026, 12, 23, 12}, false},
        {"before midnight", midnight, {2026, 12, 23, 23, 59, 59}, false},
        {"at midnight", midnight, {2026, 12, 24, 0, 0, 0}, true},
        {"days later", midnight, {2027, 1, 3, 8}, true},
        {"the clock moved back", midnight, {2026, 12, 20, 8}, false},
    };
    for (const Case& c : cases) {
        GamePersistence record;
        // The meter starts full, so that emptying it shows as a change to 0.
        record.playMeterFill = 1;
        record.playMeterResetTime = c.reset;
        const bool changed = daily::ClearMeterAtMidnight(record, c.now);
        // A reset time of 0 also counts as a change, although the meter keeps its fill: the record
        // gets its first midnight to wait for.
        EXPECT_EQ(changed, c.cleared || c.reset == 0) << c.what;
        EXPECT_FLOAT_EQ(record.playMeterFill, c.cleared ? 0 : 1) << c.what;
        // The new reset is counted from now and not from the old one: cleared on 3 January 2027,
        // it moves to 4 January, so several missed midnights empty the meter once. Without a
        // change the old time stays.
        EXPECT_EQ(record.playMeterResetTime, changed ? daily::NextMidnightTicks(c.now) : c.reset) << c.what;
    }
}

TEST(Countdowns, ReadAsTheirPanelsShowThem) {
    const int64_t reset = LocalDateTime{2026, 12, 24}.Ticks();
    auto at = [](int h, int m, int s) { return LocalDateTime{2026, 12, 23, h, m, s}.Ticks(); };
    EXPECT_EQ(daily::QuestCountdownText(at(16, 55, 0), reset), "7:05");
    // The time left is 7:05:59, and the seconds are dropped rather than rounded up to 7:06. In the
    // same way, 30 seconds left reads 0:00 below.
    EXPECT_EQ(daily::QuestCountdownText(at(16, 54, 1), reset), "7:05") << "whole minutes";
    // A whole day left reads 24:00; the hours don't wrap round to 0.
    EXPECT_EQ(daily::QuestCountdownText(at(0, 0, 0), reset), "24:00");
    EXPECT_EQ(daily::QuestCountdownText(at(23, 59, 30), reset), "0:00");
    EXPECT_EQ(daily::QuestCountdownText(reset + 1, reset), "0:00") << "never below zero";
    EXPECT_EQ(daily::MeterResetText(at(21, 54, 51), reset), "RESETS IN 02:05:09");
    EXPECT_EQ(daily::MeterResetText(at(0, 0, 0), reset), "RESETS IN 24:00:00");
    EXPECT_EQ(daily::MeterResetText(reset + 50, reset), "RESETS IN 00:00:00");
}

TEST(MeterFill, ReadsAsTheWholePercentAndIsFullAtOne) {
    // The gains are added one by one as floats, as levels would add them, so the sums may be a
    // hair off 0.6 and 1. They must still read 60% and 100%, and ten flips must count as full.
    float twentySmallSwaps = 0;
    for (int i = 0; i < 20; ++i) twentySmallSwaps += PlayMeterGain(ModeType::Swap, GameSize::Small);
    float tenFlips = 0;
    for (int i = 0; i < 10; ++i) tenFlips += PlayMeterGain(ModeType::Flip, GameSize::Small);
    struct Case {
        float fill;
        const char* text;
        bool full;
    };
    // The percent is cut and not rounded, so 0.999 reads 99% and the text doesn't show 100% before
    // the meter is full. Fills outside 0 to 1 read as the nearest end.
    const Case cases[] = {{0, "0%", false},        {twentySmallSwaps, "60%", false}, {0.999f, "99%", false},
                          {tenFlips, "100%", true}, {1, "100%", true},               {1.4f, "100%", true},
                          {-0.2f, "0%", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(daily::MeterPercentText(c.fill), c.text) << c.fill;
        EXPECT_EQ(daily::MeterFull(c.fill), c.full) << c.fill;
        // The share stays at 1 even for a fill of 1.4, so a bar drawn from it can't run past its
        // end.
        EXPECT_LE(daily::MeterShare(c.fill), 1.0f);
    }
}

}  // namespace
