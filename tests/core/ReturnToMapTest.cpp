// The record's side of the return from a level: what a finish books and the
// ladder of follow-up messages, on plain records.

#include <gtest/gtest.h>

#include "core/ReturnToMap.h"
#include "save/SaveLoad.h"

namespace {

using GP = GamePersistence;

// Returns a record by value, so each test changes its own copy. It has 100 levels and starts
// without stars or coins, which lets the totals in the tables be read as sums from zero.
GP Fresh() { return *SaveLoad::NewRecord(5); }

TEST(BookFinishedLevel, StarsCoinsBestScoreAndCount) {
    GP record = Fresh();
    struct Finish {
        ModeType mode;
        int score;
        int totalStars, bestScore, totalCoins;
    };
    // Level 4 played in every mode, with replays above and below the best.
    const Finish finishes[] = {
        {ModeType::Swap, 500, 0, 500, 500},      // a first Swap adds no star to the total
        {ModeType::Swap, 300, 0, 500, 800},      // a lower replay keeps the best, still pays
        {ModeType::Rotate, 900, 2, 900, 1700},   // a first Rotate adds 2
        {ModeType::Flip, 700, 3, 700, 2400},     // a first Flip adds 1
        {ModeType::Rotate, 1500, 3, 1500, 3900}, // a replay adds no star, raises the best
    };
    // Doubles as the expected number of completed levels: replays count too, so five finishes of
    // one level give 5. It also names the failing row in the messages.
    int count = 0;
    for (const Finish& f : finishes) {
        ASSERT_TRUE(BookFinishedLevel(record, {.level = 4, .mode = f.mode, .score = f.score}));
        ++count;
        // Best scores are kept per mode. The Flip score of 700 is therefore a best of its own
        // although Rotate already stands at 900, while the coins of all modes run into one total:
        // 500 + 300 + 900 + 700 + 1500 = 3900.
        const Mastery& m = record.levels[4].masteries[static_cast<size_t>(ModeIndex(f.mode))];
        EXPECT_TRUE(m.completed);
        EXPECT_EQ(m.bestScore, f.bestScore) << count;
        EXPECT_EQ(record.totalStars, f.totalStars) << count;
        EXPECT_EQ(record.totalCoins, f.totalCoins) << count;
        EXPECT_EQ(record.levelsCompleted, count);
    }
    EXPECT_EQ(record.levels[5], Fresh().levels[5]) << "only the level played changes";
}

TEST(BookFinishedLevel, PlayMeterFillsByModeAndSize) {
    struct Case {
        ModeType mode;
        GameSize size;
        float gain;
    };
    // For Swap the gain grows with the board size, from 0.03 to 0.1. The Flip rows give 0.1 and
    // the Rotate rows 0.2 at both sizes tried.
    const Case cases[] = {
        {ModeType::Swap, GameSize::Small, 0.03f},   {ModeType::Swap, GameSize::Medium, 0.04f},
        {ModeType::Swap, GameSize::Large, 0.05f},   {ModeType::Swap, GameSize::Insane, 0.1f},
        {ModeType::Flip, GameSize::Small, 0.1f},    {ModeType::Flip, GameSize::Insane, 0.1f},
        {ModeType::Rotate, GameSize::Medium, 0.2f}, {ModeType::Rotate, GameSize::Insane, 0.2f},
    };
    for (const Case& c : cases) {
        GP record = Fresh();
        // Starting half full shows that the gain is added to what is there. The largest gain leads
        // to 0.7, so no row comes near a full meter.
        record.playMeterFill = 0.5f;
        ASSERT_TRUE(BookFinishedLevel(record, {.level = 0, .mode = c.mode, .size = c.size, .score = 10}));
        EXPECT_FLOAT_EQ(record.playMeterFill, 0.5f + c.gain) << ModeTypeName(c.mode) << " " << static_cast<int>(c.size);
    }
}

TEST(BookFinishedLevel, DailyQuestCountsOnlyItsOwnKindOnTheMap) {
    struct Case {
        int type;
        ModeType mode;
        GameSize size;
        bool classic, complete;
        int progress;
    };
    // Types 1, 2 and 3 ask for Swap, Flip and Rotate, and type 4 for an Insane board. Apart from
    // the last three rows, each type has one finish that matches and one that does not.
    const Case cases[] = {
        {1, ModeType::Swap, GameSize::Small, false, false, 1},   {1, ModeType::Flip, GameSize::Small, false, false, 0},
        {2, ModeType::Flip, GameSize::Medium, false, false, 1},  {2, ModeType::Rotate, GameSize::Medium, false, false, 0},
        {3, ModeType::Rotate, GameSize::Small, false, false, 1}, {3, ModeType::Swap, GameSize::Insane, false, false, 0},
        {4, ModeType::Swap, GameSize::Insane, false, false, 1},  {4, ModeType::Swap, GameSize::Large, false, false, 0},
        {0, ModeType::Swap, GameSize::Insane, false, false, 0},  // no quest running
        {1, ModeType::Swap, GameSize::Small, true, false, 0},    // classic finishes never count
        {1, ModeType::Swap, GameSize::Small, false, true, 0},    // today's quest already done
    };
    for (const Case& c : cases) {
        GP record = Fresh();
        record.dailyQuestType = c.type;
        record.dailyQuestComplete = c.complete;
        // A start of 3 tells an untouched count from one that was reset: a finish that does not
        // match must leave 3, and a matching one gives 4.
        record.dailyQuestProgress = 3;
        ASSERT_TRUE(
            BookFinishedLevel(record, {.level = 2, .mode = c.mode, .size = c.size, .score = 1, .classic = c.classic}));
        EXPECT_EQ(record.dailyQuestProgress, 3 + c.progress)
            << "type " << c.type << " " << ModeTypeName(c.mode) << (c.classic ? " classic" : "");
    }
}

TEST(BookFinishedLevel, AFinishTheRecordCannotHoldBooksNothing) {
    GP record = Fresh();
    // Level 7 keeps only its first mastery, the one for Swap. Flip has index 1 and so would lie
    // past the end of the list.
    record.levels[7].masteries.resize(1);
    // A copy of the whole record is kept, so a refused finish that had already changed a coin,
    // star or counter would show up.
    const GP before = record;
    const struct {
        FinishedLevel finish;
        const char* reason;
    } cases[] = {
        {{.level = 100, .score = 50}, "level 100 is not in the saved record (100 levels)"},
        {{.level = -1, .score = 50}, "level -1 is not in the saved record"},
        {{.level = 7, .mode = ModeType::Flip, .score = 50}, "level 7 has no Flip mastery"},
    };
    for (const auto& c : cases) {
        eng::Result<void> booked = BookFinishedLevel(record, c.finish);
        ASSERT_FALSE(booked);
        // Only part of the error text is compared, so the wording around the reason may differ.
        EXPECT_NE(booked.error().find(c.reason), std::string::npos) << booked.error();
        // Because a refusal changes nothing, the next case can use the same record without a new
        // start.
        EXPECT_EQ(record, before);
    }
    // The one mastery level 7 has still books.
    EXPECT_TRUE(BookFinishedLevel(record, {.level = 7, .score = 50}));
}

TEST(BookFinishedLevel, CoinsNeverWrapOrFallOnAScore) {
    GP record = Fresh();
    // 2,147,480,000 plus 10,000 would be 2,147,490,000, which is above the largest 32-bit signed
    // value. The total stops at 2,147,483,647 instead of turning negative.
    record.totalCoins = 2'147'480'000;
    ASSERT_TRUE(BookFinishedLevel(record, {.level = 0, .score = 10'000}));
    EXPECT_EQ(record.totalCoins, 2'147'483'647);
    record.totalCoins = 100;
    // A negative score is still booked as a finish, but it takes no coins away and does not
    // replace the best score of 10,000 from the first one.
    ASSERT_TRUE(BookFinishedLevel(record, {.level = 0, .score = -40}));
    EXPECT_EQ(record.totalCoins, 100);
    EXPECT_EQ(record.levels[0].masteries[0].bestScore, 10'000);
}

// The ladder for one record walked through returns, one per levels-completed
// value, from the level given. Each rung comes once, in its order.
TEST(MapFollowUp, OneRungPerReturnInLadderOrder) {
    const char* kNiceWork =
        "Nice work! From here you can go 'Back to Map' to pick a new level, or continue with mastery 2!";
    const char* kGallery = "You have unlocked the gallery! Check it out below!";
    const char* kSpinner = "You have unlocked the spinner! Spin it for free prizes!";
    const char* kQuest = "You have unlocked the daily quest! Complete it for a big reward!";
    const char* kGuess = "You have unlocked 'Guess the Word'! Get letters from the daily spinner and pick a chest!";
    const char* kMeter = "You have unlocked the Play-O-Meter! Tap the Key at the top of the Map";
    const char* kSocial = "Click the Facebook icon at the bottom of the screen to like our facebook page!";
    const char* kAds = "Sick of those forced Ads yet?  Head over to the coin shop, make any purchase and they are gone!";
    const char* kWorld =
        "You have finished the first world!  There are many more worlds to explore, tap the 'lock' button at the top "
        "of the map!";
    // One return from a level and the message expected after it. The flag is a pointer to a member
    // of the record, so the table can name the field that marks a rung as seen; it is null where
    // no rung is due.
    struct Case {
        int c, level;
        int rule;
        FollowUpKind kind;
        const char* message;
        bool GP::*flag;
        bool reveals;
    };
    constexpr auto M = FollowUpKind::Message;
    constexpr auto R = FollowUpKind::Review;
    constexpr auto N = FollowUpKind::None;
    // The rows build on each other, so their order matters. At 10 the first four rungs have been
    // seen and the review request, rule 6, is due; rule 5 is not due until 12 and so comes after
    // it here, although it stands earlier on the ladder.
    const Case cases[] = {
        {0, 0, 1, M, kNiceWork, &GP::backToMapTutorialShown, false},
        {1, 0, 0, N, "", nullptr, false},
        {2, 0, 0, N, "", nullptr, false},
        {3, 0, 2, M, kGallery, &GP::buttonGalleryRevealed, true},
        {4, 0, 0, N, "", nullptr, false},
        {5, 0, 3, M, kSpinner, &GP::spinnerVisible, true},
        {6, 0, 0, N, "", nullptr, false},
        {7, 0, 4, M, kQuest, &GP::dailyQuestVisible, true},
        {8, 0, 0, N, "", nullptr, false},
        {9, 0, 0, N, "", nullptr, false},
        {10, 0, 6, R, "", &GP::reviewAsked, false},
        {11, 0, 0, N, "", nullptr, false},
        {12, 0, 5, M, kGuess, &GP::guessWordVisible, true},
        {13, 0, 0, N, "", nullptr, false},
        {14, 0, 0, N, "", nullptr, false},
        {15, 0, 7, M, kMeter, &GP::playMeterVisible, true},
        {16, 0, 0, N, "", nullptr, false},
        {17, 0, 0, N, "", nullptr, false},
        {18, 0, 0, N, "", nullptr, false},
        {19, 0, 0, N, "", nullptr, false},
        {20, 0, 8, M, kSocial, &GP::buttonFacebookRevealed, true},
        // From the world's last level the count's own rungs still come first.
        {30, 19, 9, R, "", &GP::secondReviewAsked, false},
        {40, 19, 10, M, kAds, &GP::removeAdsAsked, false},
        {41, 19, 11, M, kWorld, &GP::moreLevelsTold, false},
        {42, 19, 0, N, "", nullptr, false},
    };
    // One record goes through the whole table, which is what lets a rung shown in one row stay
    // away in the later ones.
    GP record = Fresh();
    for (const Case& c : cases) {
        SCOPED_TRACE("c = " + std::to_string(c.c));
        FollowUp next = MapFollowUp(record, c.c, c.level);
        EXPECT_EQ(next.rule, c.rule);
        EXPECT_EQ(next.kind, c.kind);
        EXPECT_EQ(next.message, c.message);
        EXPECT_EQ(next.flag, c.flag);
        EXPECT_EQ(next.revealsFeature, c.reveals);
        // A null member pointer must not be applied to the record, so rows without a rung skip
        // this check.
        if (c.flag) {
            // Choosing the message leaves its flag unset; ApplyFollowUp is the step that sets it.
            // A caller that chose but did not apply would get the same rung again.
            EXPECT_FALSE(record.*c.flag);
        }
        // The midnight argument is 0 because this test does not look at the quest's reset time.
        ApplyFollowUp(record, next, 0);
        if (c.flag) {
            EXPECT_TRUE(record.*c.flag);
        }
        if (c.rule) {
            // Asking again with the same count must give another rung or none. Rows with rule 0
            // are left out, as they would rightly give 0 again.
            EXPECT_NE(MapFollowUp(record, c.c, c.level).rule, c.rule) << "a second return never shows it again";
        }
    }
}

TEST(MapFollowUp, EarlierRungsFirstWhateverTheCount) {
    // Flags of a record that has seen every rung before the one named.
    auto seenUpTo = [](std::initializer_list<bool GP::*> flags) {
        // Starts from a new record each time, so a case holds exactly the flags it lists and does
        // not depend on the rows before it.
        GP record = Fresh();
        for (auto f : flags) record.*f = true;
        return record;
    };
    struct Case {
        const char* what;
        GP record;
        int c, level, rule;
    };
    const Case cases[] = {
        // A fresh record always opens with the first message, however far it got.
        {"fresh record at 12", Fresh(), 12, 0, 1},
        // Guess-the-word comes before the first review request at 12.
        {"guess before review", seenUpTo({&GP::backToMapTutorialShown, &GP::buttonGalleryRevealed, &GP::spinnerVisible,
                                          &GP::dailyQuestVisible}),
         12, 0, 5},
        {"review at 11", seenUpTo({&GP::backToMapTutorialShown, &GP::buttonGalleryRevealed, &GP::spinnerVisible,
                                   &GP::dailyQuestVisible}),
         11, 0, 6},
        // A replay of level 19 at 3 with the gallery hidden shows the gallery message.
        {"gallery before first world", seenUpTo({&GP::backToMapTutorialShown}), 3, 19, 2},
        {"first world at 2", seenUpTo({&GP::backToMapTutorialShown}), 2, 19, 11},
        {"level 18 is not the last of the world", seenUpTo({&GP::backToMapTutorialShown}), 2, 18, 0},
    };
    // When several rungs are due, the lowest rule wins. At count 3 on level 19 both the gallery,
    // rule 2, and the finished world, rule 11, could come, and the gallery does; at count 2 the
    // gallery is not yet due, so rule 11 is chosen. Level numbers start at 0, which makes 19 the
    // last of the first twenty.
    for (const Case& c : cases) EXPECT_EQ(MapFollowUp(c.record, c.c, c.level).rule, c.rule) << c.what;
}

TEST(MapFollowUp, RevealingStartsTheFirstQuestAndEmptiesTheMeter) {
    GP record = Fresh();
    // Leftover values are put in on purpose, so that the resets below can be told from fields that
    // were zero all along.
    record.dailyQuestProgress = 4;
    record.dailyQuestComplete = true;
    record.playMeterFill = 0.7f;
    const int64_t midnight = NextLocalMidnightTicks({2026, 12, 23, 12, 0, 0});
    // A count of 7 is enough for the quest, but on a fresh record the opening message comes first.
    // The quest fields must stay as they are until their own rung is applied.
    ApplyFollowUp(record, MapFollowUp(record, 7, 0), midnight);  // the first message
    EXPECT_EQ(record.dailyQuestType, 0) << "only the quest's own rung starts it";
    // Marks rungs 2 and 3 as seen, so the next call at the same count reaches the quest, rule 4.
    record.buttonGalleryRevealed = record.spinnerVisible = true;
    ApplyFollowUp(record, MapFollowUp(record, 7, 0), midnight);
    EXPECT_TRUE(record.dailyQuestVisible);
    EXPECT_EQ(record.dailyQuestType, 1);
    EXPECT_EQ(record.dailyQuestTitle, "Solve 10 levels in SWAP mode");
    EXPECT_EQ(record.dailyQuestGoal, 10);
    EXPECT_EQ(record.dailyQuestProgress, 0);
    EXPECT_FALSE(record.dailyQuestComplete);
    EXPECT_EQ(record.dailyQuestResetTime, midnight);
    // Starting the quest leaves the meter alone; it is emptied only when its own rung is applied
    // further down.
    EXPECT_FLOAT_EQ(record.playMeterFill, 0.7f);

    // At 15 the guess-the-word and review rungs would otherwise come before the meter, rule 7, so
    // both are marked as seen.
    record.guessWordVisible = record.reviewAsked = true;
    ApplyFollowUp(record, MapFollowUp(record, 15, 0), midnight);
    EXPECT_TRUE(record.playMeterVisible);
    EXPECT_FLOAT_EQ(record.playMeterFill, 0);
}

TEST(NextLocalMidnight, IsTheStartOfTomorrow) {
    struct Case {
        eng::LocalDateTime now, midnight;
    };
    // The rows carry over a month and year end and into 29 February of a leap year. A time of
    // exactly midnight gives the following midnight and not itself, so a reset set at that moment
    // is a full day away.
    const Case cases[] = {
        {{2026, 12, 23, 12, 0, 0}, {2026, 12, 24, 0, 0, 0}},
        {{2026, 12, 31, 23, 59, 59}, {2027, 1, 1, 0, 0, 0}},
        {{2028, 2, 28, 0, 0, 0}, {2028, 2, 29, 0, 0, 0}},
        {{2026, 3, 1, 0, 0, 1}, {2026, 3, 2, 0, 0, 0}},
    };
    // Both sides are compared as ticks, the form in which the record keeps the quest's reset time.
    for (const Case& c : cases) EXPECT_EQ(NextLocalMidnightTicks(c.now), c.midnight.Ticks()) << c.now.yyyymmdd();
}

}  // namespace
