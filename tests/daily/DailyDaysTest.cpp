// Days of play as a player lives them, by scripted taps on named objects and
// the simulated clock's `clock` lines, on the GLES renderer over the
// offscreen driver: the daily chest over eleven days (a streak of two, a day
// missed, a full week that starts again), and a day of levels that fill the
// play meter and complete a quest whose chest is opened, until local
// midnight empties the meter and brings the next quest. The saved record is
// read from the data folder after each step; pictures go to
// $AMBERTILES_SCREENS_DIR when it is set.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/Amounts.h"
#include "daily/DailyRules.h"
#include "daily/MapDailyFeatures.h"
#include "testkit/GlesGame.h"
#include "testkit/PanelShots.h"
#include "testkit/PreparedRecord.h"

namespace {

namespace fs = std::filesystem;
using S = GameSettings;

constexpr float kFrame = 1.0f / 30;
// Three unlocked levels: the reward base is 8000 + 3 x 2000.
constexpr int kBase = 14000;

std::string TextOf(GlesGame& g, const std::string& name) {
    eng::GameObject* go = g.engine->scene().Find(name);
    auto* t = go ? go->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<no text " + name + ">";
}

TEST(DailyDays, TheChestOverElevenDaysWithADayMissedAndAWeekThatStartsAgain) {
    const fs::path folder = FolderWithReturningPlayer([](GamePersistence& r) {
        for (int i = 0; i < 3; ++i) r.levels[static_cast<size_t>(i)].locked = false;
        r.totalCoins = 1000;
        r.lastDailyReward = 0;  // never opened one
    });
    GlesGame game({.width = 270, .height = 480, .dir = folder, .frameSeconds = kFrame});
    if (!game.engine) GTEST_SKIP() << "no offscreen GLES here: " << game.error;
    const fs::path keep = ScreensToKeep();
    std::printf("screens in %s\n", (keep.empty() ? game.dir : keep).c_str());
    ASSERT_TRUE(game.Run("clock 2026-12-01T09:00:00\nwait 8\n")) << game.error;

    struct Day {
        int date;     // the day the chest is opened
        int streak;   // the days in a row it makes
        int kept;     // the streak saved once it is collected
    };
    const Day days[] = {{20261201, 1, 1}, {20261202, 2, 2},  // day 3 missed
                        {20261204, 1, 1}, {20261205, 2, 2}, {20261206, 3, 3}, {20261207, 4, 4},
                        {20261208, 5, 5}, {20261209, 6, 6}, {20261210, 7, 0}, {20261211, 1, 1}};
    int coins = 1000;
    int previous = 20261201;
    for (const Day& d : days) {
        SCOPED_TRACE(d.date);
        if (d.date != previous)
            ASSERT_TRUE(game.Run("clock +" + std::to_string(d.date - previous) + "d\nwait 1.2\n")) << game.error;
        previous = d.date;
        ASSERT_TRUE(game.Shows("goChestAvailable")) << "the title says today's chest is ready";
        // The chest's shake, then a day of the count-up for each day of the streak past the first.
        const float countUp = 2.6f + 1.2f * static_cast<float>(d.streak - 1);
        ASSERT_TRUE(game.Run("tap @goChestAvailable\nwait 1.5\ntap @goChest\nwait " + std::to_string(countUp) + "\n"))
            << game.error;
        ASSERT_EQ(game.core()->gameState, S::GAME_STATE_LEVEL_SELECT_DAILY_CHEST);
        EXPECT_EQ(TextOf(game, "goRewardCoinsText"), FormatAmount(d.streak * kBase));
        if (d.date == 20261202 || d.date == 20261210)
            ShootPanel(game, {270, 480}, "", "daily-day-" + std::to_string(d.date), "goDailyChestBox", keep);
        ASSERT_TRUE(game.Run("tap @buttonBack\nwait 1\n")) << game.error;
        coins += d.streak * kBase;
        const GamePersistence saved = game.SavedRecord();
        EXPECT_EQ(saved.totalCoins, coins);
        EXPECT_EQ(saved.consecutiveLoginDays, d.kept);
        EXPECT_EQ(saved.lastDailyReward, d.date);
        // Back to the title, which now counts down to tomorrow's chest.
        ASSERT_TRUE(game.Run("key back\nwait 1.5\n")) << game.error;
        ASSERT_EQ(game.core()->gameState, S::GAME_STATE_MAIN_MENU);
        EXPECT_TRUE(game.Shows("goChestUnavailable"));
    }
}

// A map level played from its holder at the small size (`mode` "Swap") or
// in Flip or Rotate: its Play button shuffles the board, which is solved;
// its win panel, one free chest, and back to the map.
bool PlayLevel(GlesGame& game, int slot, const std::string& mode) {
    std::string start = "tap @LevelHolderSprite" + std::to_string(slot) + "\nwait 1\ntap @buttonPlay" + mode + "\nwait 0.6\n";
    if (mode == "Swap") start += "tap @buttonSizeSmall\nwait 0.6\n";
    if (!game.Run(start + "wait 2.5\ntap @buttonPlay\nwait 3\n") ||
        game.core()->gameState != S::GAME_STATE_PLAYING_ENGINE) {
        ADD_FAILURE() << "the level did not start: " << game.error << " state " << game.core()->gameState;
        return false;
    }
    if (!game.SolveBoard()) {
        ADD_FAILURE() << "the board was not solved: " << game.error << " pieces " << game.logic()->PlayableCount()
                      << " state " << game.core()->gameState << " scene " << game.logic()->currentScene;
        return false;
    }
    return game.Run("wait 3\ntap @buttonContinue\nwait 4.5\ntap @goButtonBackToMenu\nwait 1\ntap @chest0\nwait 3.5\n"
                    "tap @buttonBackToMap\nwait 2\n");
}

TEST(DailyDays, LevelsFillTheMeterAndCompleteAQuestUntilMidnightEmptiesTheMeter) {
    const fs::path folder = FolderWithReturningPlayer([](GamePersistence& r) {
        for (int i = 0; i < 3; ++i) r.levels[static_cast<size_t>(i)].locked = false;
        r.levels[0].masteries[0].completed = true;
        r.totalCoins = 1000;
        r.lastDailyReward = 20261223;  // today's chest taken
        // Every feature of the return's ladder revealed already, so the returns show no message.
        r.levelsCompleted = 20;
        r.buttonGalleryRevealed = r.spinnerVisible = r.guessWordVisible = r.reviewAsked = true;
        r.buttonFacebookRevealed = true;
        r.playMeterVisible = true;
        r.playMeterFill = 0.85f;
        r.playMeterResetTime = eng::LocalDateTime{2026, 12, 24}.Ticks();
        r.dailyQuestVisible = true;
        daily::StartQuest(r, DailyQuestKind::SwapLevels, {2026, 12, 23, 9});
        r.dailyQuestProgress = 9;
    });
    GlesGame game({.width = 270, .height = 480, .dir = folder, .frameSeconds = 1.0f / 20});
    if (!game.engine) GTEST_SKIP() << "no offscreen GLES here: " << game.error;
    const fs::path keep = ScreensToKeep();
    std::printf("screens in %s\n", (keep.empty() ? game.dir : keep).c_str());
    ASSERT_TRUE(game.Run("clock 2026-12-23T15:00:00\nwait 8\ntap @goButtonPlay\nwait 1\ntap @worldTab1\nwait 1.5\n"))
        << game.error;
    ASSERT_EQ(game.core()->gameState, S::GAME_STATE_LEVEL_SELECT);
    EXPECT_EQ(TextOf(game, "playMeterText"), "85%");
    EXPECT_FALSE(game.Shows("questParticles"));

    // A small Swap level: three points on the meter and the quest's tenth level.
    ASSERT_TRUE(PlayLevel(game, 1, "Swap")) << game.error;
    ASSERT_EQ(game.core()->gameState, S::GAME_STATE_LEVEL_SELECT);
    EXPECT_EQ(TextOf(game, "playMeterText"), "88%");
    EXPECT_TRUE(game.Shows("questParticles")) << "the quest's button sparkles at its goal";
    {
        const GamePersistence r = game.SavedRecord();
        EXPECT_NEAR(r.playMeterFill, 0.88f, 1e-4f);
        EXPECT_EQ(r.dailyQuestProgress, 10);
        EXPECT_TRUE(r.dailyQuestComplete);
    }
    ShootScreen(game, {270, 480}, "screenshot frame-before.png\n", "daily-map-after-a-level", keep);

    // A Rotate level fills it past the brim; the map shows, and keeps, a full meter.
    ASSERT_TRUE(PlayLevel(game, 0, "Rotate")) << game.error;
    EXPECT_EQ(TextOf(game, "playMeterText"), "100%");
    EXPECT_TRUE(game.Shows("playMeterParticles"));
    ASSERT_TRUE(game.Run("wait 1.2\n")) << game.error;
    EXPECT_FLOAT_EQ(game.SavedRecord().playMeterFill, 1);
    EXPECT_EQ(game.SavedRecord().dailyQuestProgress, 10) << "a Rotate level does not count for a Swap quest";

    // The quest's chest: twice the base, and the button counts down to the next quest.
    const int coins = game.SavedRecord().totalCoins;
    ASSERT_TRUE(game.Run("tap @questButton\nwait 1\ntap @buttonOpenIt\nwait 2.6\n")) << game.error;
    EXPECT_EQ(TextOf(game, "textReward"), FormatAmount(2 * kBase));
    ShootPanel(game, {270, 480}, "", "daily-quest-paid", "goQuestPanelBox", keep);
    ASSERT_TRUE(game.Run("tap @buttonCollect\nwait 1.5\n")) << game.error;
    EXPECT_EQ(game.SavedRecord().totalCoins, coins + 2 * kBase);
    EXPECT_EQ(game.SavedRecord().dailyQuestType, 0);
    EXPECT_TRUE(game.Shows("questTimer"));

    // Midnight: the full meter, never opened, empties; the next quest begins.
    ASSERT_TRUE(game.Run("clock 2026-12-23T23:59:58\nwait 1.2\n")) << game.error;
    EXPECT_EQ(TextOf(game, "playMeterText"), "100%");
    EXPECT_EQ(TextOf(game, "questText"), "0:00");
    ASSERT_TRUE(game.Run("clock 2026-12-24T00:00:01\nwait 1.2\n")) << game.error;
    EXPECT_EQ(TextOf(game, "playMeterText"), "0%");
    EXPECT_FALSE(game.Shows("playMeterParticles"));
    EXPECT_FALSE(game.Shows("questTimer"));
    const GamePersistence r = game.SavedRecord();
    EXPECT_FLOAT_EQ(r.playMeterFill, 0);
    EXPECT_NE(r.dailyQuestType, 0);
    EXPECT_EQ(r.dailyQuestResetTime, (eng::LocalDateTime{2026, 12, 25}.Ticks()));
    EXPECT_EQ(r.totalCoins, coins + 2 * kBase) << "nothing paid for the meter left full";
    ShootScreen(game, {270, 480}, "screenshot frame-before.png\n", "daily-map-after-midnight", keep);
}

}  // namespace
