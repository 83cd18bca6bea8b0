/*
 * Updates the saved record when a level ends. BookFinishedLevel pays and counts the finish;
 * MapFollowUp or ClassicFollowUp then picks one rung from a table without changing the record, and
 * ApplyFollowUp marks that rung shown. The picked rung carries a pointer to its own flag in the
 * record, so it needs no second lookup. If ApplyFollowUp is skipped, the flag stays clear and the
 * same rung can come up again after the next finish.
 */
#include "core/ReturnToMap.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "core/ScreenControllers.h"

namespace {
using GP = GamePersistence;

// A tick is 100 nanoseconds: 86,400 seconds times 10,000,000 ticks.
constexpr int64_t kTicksPerDay = 864'000'000'000LL;

// The ladder in the order it is tried. A rung applies while its flag is
// clear and its condition on c (levels completed) and the level holds.
struct Rung {
    FollowUpKind kind;
    const char* message;
    // A pointer to member, so one constant table serves whichever record is passed in.
    bool GP::*flag;
    bool revealsFeature;
    bool (*applies)(int c, int level);
};

// Order matters twice: the first rung that applies wins, and a rung's position gives its rule
// number, so inserting one renumbers those after it. The level counts are thresholds rather than
// exact matches, so a rung held back by an earlier one is not lost. With c = 5 and only the first
// flag set, the gallery comes now and the spinner after the next finish.
const Rung kLadder[] = {
    {FollowUpKind::Message,
     "Nice work! From here you can go 'Back to Map' to pick a new level, or continue with mastery 2!",
     &GP::backToMapTutorialShown, false, [](int, int) { return true; }},
    {FollowUpKind::Message, "You have unlocked the gallery! Check it out below!", &GP::buttonGalleryRevealed, true,
     [](int c, int) { return c > 2; }},
    {FollowUpKind::Message, "You have unlocked the spinner! Spin it for free prizes!", &GP::spinnerVisible, true,
     [](int c, int) { return c > 4; }},
    {FollowUpKind::Message, "You have unlocked the daily quest! Complete it for a big reward!", &GP::dailyQuestVisible,
     true, [](int c, int) { return c > 6; }},
    {FollowUpKind::Message, "You have unlocked 'Guess the Word'! Get letters from the daily spinner and pick a chest!",
     &GP::guessWordVisible, true, [](int c, int) { return c > 11; }},
    {FollowUpKind::Review, "", &GP::reviewAsked, false, [](int c, int) { return c >= 10; }},
    {FollowUpKind::Message, "You have unlocked the Play-O-Meter! Tap the Key at the top of the Map",
     &GP::playMeterVisible, true, [](int c, int) { return c > 14; }},
    {FollowUpKind::Message, "Click the Facebook icon at the bottom of the screen to like our facebook page!",
     &GP::buttonFacebookRevealed, true, [](int c, int) { return c >= 20; }},
    {FollowUpKind::Review, "", &GP::secondReviewAsked, false, [](int c, int) { return c >= 30; }},
    {FollowUpKind::Message,
     "Sick of those forced Ads yet?  Head over to the coin shop, make any purchase and they are gone!",
     &GP::removeAdsAsked, false, [](int c, int) { return c >= 40; }},
    {FollowUpKind::Message,
     "You have finished the first world!  There are many more worlds to explore, tap the 'lock' button at the top "
     "of the map!",
     &GP::moreLevelsTold, false, [](int, int level) { return level == 19; }},
};
const Rung kClassicLadder[] = {
    {FollowUpKind::Review, "", &GP::reviewAsked, false, [](int c, int) { return c > 9; }},
    {FollowUpKind::Review, "", &GP::secondReviewAsked, false, [](int c, int) { return c >= 30; }},
    {FollowUpKind::Message,
     "Sick of those Ads yet?  Head over to the coin shop, if you spend $1.99 or more they are gone!",
     &GP::removeAdsAsked, false, [](int c, int) { return c >= 40; }},
    {FollowUpKind::Message,
     "You have finished the first world!  There are many more worlds to explore, tap 'switch world' in the top "
     "left!",
     &GP::moreLevelsTold, false, [](int, int level) { return level == 19; }},
};

template <size_t N>
FollowUp FirstRung(const Rung (&ladder)[N], const GamePersistence& record, int levelsCompleted, int currentLevel) {
    for (size_t i = 0; i < N; ++i) {
        const Rung& rung = ladder[i];
        if (record.*rung.flag || !rung.applies(levelsCompleted, currentLevel)) continue;
        // Numbered from 1, because a rule of 0 in the empty FollowUp means that no rung applied.
        return {static_cast<int>(i) + 1, rung.kind, rung.message, rung.flag, rung.revealsFeature};
    }
    return {};
}
}  // namespace

const char* ModeTypeName(ModeType mode) {
    switch (ModeIndex(mode)) {
        case 1: return "Flip";
        case 2: return "Rotate";
        default: return "Swap";
    }
}

float PlayMeterGain(ModeType mode, GameSize size) {
    switch (ModeIndex(mode)) {
        case 1: return 0.1f;
        case 2: return 0.2f;
        default: {
            // Indexed by SizeIndex, which must stay within 0 to 3; a further size needs its own
            // entry here.
            constexpr float kSwapBySize[] = {0.03f, 0.04f, 0.05f, 0.1f};
            return kSwapBySize[SizeIndex(size)];
        }
    }
}

namespace {
// A score is never negative, and a balance never wraps past the largest int.
void PayScore(GamePersistence& record, int score) {
    // The sum is made in 64 bits, since two large ints could overflow before the cap is applied.
    const int64_t coins = static_cast<int64_t>(record.totalCoins) + std::max(score, 0);
    record.totalCoins = static_cast<int>(std::min<int64_t>(coins, std::numeric_limits<int>::max()));
}
}  // namespace

eng::Result<void> BookFinishedLevel(GamePersistence& record, const FinishedLevel& finished) {
    // Leaves before the range check, because such a picture has no entry in the record's levels
    // and its level number must not be looked up.
    if (finished.ownPicture) {
        PayScore(record, finished.score);
        return {};
    }
    const int count = static_cast<int>(record.levels.size());
    if (finished.level < 0 || finished.level >= count)
        return eng::Error("level " + std::to_string(finished.level) + " is not in the saved record (" +
                          std::to_string(count) + " levels)");
    Level& level = record.levels[static_cast<size_t>(finished.level)];
    const int m = ModeIndex(finished.mode);
    // Both refusals come before the first change to the record, so an error never leaves a finish
    // half booked. Keep new checks above PayScore.
    if (static_cast<int>(level.masteries.size()) <= m)
        return eng::Error("level " + std::to_string(finished.level) + " has no " + ModeTypeName(finished.mode) +
                          " mastery in the saved record");

    PayScore(record, finished.score);
    Mastery& mastery = level.masteries[static_cast<size_t>(m)];
    // Stars are paid only for the first completion of a mastery. The amount is the mode's index: 0
    // for Swap, 1 for Flip, 2 for Rotate, so a first Rotate finish adds two and a replay adds
    // none.
    if (!mastery.completed) {
        mastery.completed = true;
        record.totalStars += m;
    }
    mastery.bestScore = std::max(mastery.bestScore, finished.score);
    // Counts finishes, not distinct levels: a replay raises it too, and it fills the play meter
    // again.
    record.levelsCompleted += 1;
    record.playMeterFill += PlayMeterGain(finished.mode, finished.size);

    // The quest's level kinds are counted here, with the rest of the finish,
    // in the one save of the return; the map shows the progress afterwards.
    if (record.dailyQuestType != 0 && !record.dailyQuestComplete && !finished.classic) {
        using K = DailyQuestKind;
        const auto kind = static_cast<K>(record.dailyQuestType);
        // The three mode kinds compare the mode alone, whatever the size; the Insane kind compares
        // the size alone, whatever the mode. A Flip level at Insane size therefore counts for
        // either of those two quests.
        const bool counts = (kind == K::SwapLevels && m == 0) || (kind == K::FlipLevels && m == 1) ||
                            (kind == K::RotateLevels && m == 2) ||
                            (kind == K::InsaneLevels && SizeIndex(finished.size) == 3);
        if (counts) record.dailyQuestProgress += 1;
    }
    return {};
}

FollowUp MapFollowUp(const GamePersistence& record, int levelsCompleted, int currentLevel) {
    return FirstRung(kLadder, record, levelsCompleted, currentLevel);
}

FollowUp ClassicFollowUp(const GamePersistence& record, int levelsCompleted, int currentLevel) {
    return FirstRung(kClassicLadder, record, levelsCompleted, currentLevel);
}

void ApplyFollowUp(GamePersistence& record, const FollowUp& followUp, int64_t nextMidnightTicks) {
    // A null flag means no rung was picked, and reading the record through it would be undefined.
    if (!followUp.flag) return;
    if (followUp.flag == &GP::dailyQuestVisible) {
        record.dailyQuestType = kFirstQuestType;
        record.dailyQuestTitle = kFirstQuestTitle;
        record.dailyQuestGoal = kFirstQuestGoal;
        record.dailyQuestComplete = false;
        record.dailyQuestProgress = 0;
        record.dailyQuestResetTime = nextMidnightTicks;
    }
    // Finishes have been filling the meter since before it was visible, so it is emptied here to
    // start from nothing when the player first sees it.
    if (followUp.flag == &GP::playMeterVisible) record.playMeterFill = 0;
    record.*followUp.flag = true;
}

int64_t NextLocalMidnightTicks(const eng::LocalDateTime& now) {
    // The day is added in ticks rather than to now.day, so month and year ends carry over: any
    // time on 31 December gives 00:00 on 1 January. Exactly at midnight the result is a full day
    // ahead.
    return eng::LocalDateTime{now.year, now.month, now.day, 0, 0, 0}.Ticks() + kTicksPerDay;
}
