// The daily features as a player sees them, at the two reference sizes, on
// the GLES renderer over the offscreen driver, driven by scripted taps on
// named objects from a returning player's record: the title's indicator,
// the daily chest waiting, counting up its streak and paid, the map's meter
// and quest buttons, the play meter's panel locked, full and paid, and the
// quest's panel running, ready and paid. Every picture passes the labels
// check and shows its panel's cream box; they go to $AMBERTILES_SCREENS_DIR
// when it is set (otherwise they stay in the test's folder, printed).

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "daily/DailyRules.h"
#include "testkit/GlesGame.h"
#include "testkit/PanelShots.h"
#include "testkit/PreparedRecord.h"

namespace {

namespace fs = std::filesystem;
using S = GameSettings;

// The headless device's clock: 2026-12-23 12:00.
constexpr int kToday = 20261223;
constexpr int kYesterday = 20261222;

class DailyScreens : public ScreensAtSize {
protected:
    void Open(const std::function<void(GamePersistence&)>& edit) {
        ScreensAtSize::Open(FolderWithReturningPlayer(edit));
        if (IsSkipped()) return;
        std::printf("screens in %s\n", (keep.empty() ? game->dir : keep).c_str());
    }
    // Each picture is the second of two frames drawn in a row: on the
    // offscreen renderer the first frame drawn after frames that were not
    // can come out without the map's world sprites.
    void Panel(const std::string& script, const std::string& name, const std::string& box) {
        ShootPanel(*game, GetParam(), script + kFrameBefore, name, box, keep);
    }
    void Screen(const std::string& script, const std::string& name) {
        ShootScreen(*game, GetParam(), script + kFrameBefore, name, keep);
    }
    static constexpr const char* kFrameBefore = "screenshot frame-before.png\n";
    int State() const { return game->core()->gameState; }
};

TEST_P(DailyScreens, TheDailyChestFromTheTitleToItsCoins) {
    Open([](GamePersistence& r) {
        r.lastDailyReward = kYesterday;
        r.consecutiveLoginDays = 6;  // today makes seven
        r.totalCoins = 1000;
    });
    Screen("wait 8\n", "daily-title-ready");
    ASSERT_TRUE(game->Shows("goChestAvailable"));
    Panel("tap @goChestAvailable\nwait 1.5\n", "daily-chest-waiting", "goDailyChestBox");
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_DAILY_CHEST);
    Panel("tap @goChest\nwait 0.8\n", "daily-chest-shaking", "goDailyChestBox");
    Panel("wait 2.6\n", "daily-chest-counting", "goDailyChestBox");  // as the bar reaches day 2
    Panel("wait 6.6\n", "daily-chest-seven-days", "goDailyChestBox");
    EXPECT_TRUE(game->Shows("buttonBack"));
    ASSERT_TRUE(game->Run("tap @buttonBack\nwait 1\nkey back\nwait 1.5\n")) << game->error;
    EXPECT_EQ(State(), S::GAME_STATE_MAIN_MENU);
    Screen("", "daily-title-countdown");
    EXPECT_TRUE(game->Shows("goChestUnavailable"));
}

TEST_P(DailyScreens, TheFirstChestOfAStreak) {
    Open([](GamePersistence& r) { r.lastDailyReward = 0; });
    ASSERT_TRUE(game->Run("wait 8\ntap @goChestAvailable\nwait 1.5\ntap @goChest\nwait 3.5\n")) << game->error;
    Panel("", "daily-chest-first", "goDailyChestBox");
    EXPECT_TRUE(game->Shows("buttonDouble"));
}

TEST_P(DailyScreens, TheMetersAndTheQuestsPanels) {
    Open([](GamePersistence& r) {
        r.lastDailyReward = kToday;
        r.playMeterVisible = true;
        r.playMeterFill = 0.37f;
        r.playMeterResetTime = eng::LocalDateTime{2026, 12, 24}.Ticks();
        r.dailyQuestVisible = true;
        daily::StartQuest(r, DailyQuestKind::FlipLevels, {2026, 12, 23, 9, 0, 0});
        r.dailyQuestProgress = 3;
    });
    ASSERT_TRUE(game->Run("wait 8\ntap @goButtonPlay\nwait 1\ntap @worldTab1\nwait 1.5\n")) << game->error;
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT);
    Screen("", "daily-map-buttons");
    Panel("tap @playMeter\nwait 1\n", "daily-meter-locked", "goPlayMeterPanelBox");
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_PLAY_METER);
    ASSERT_TRUE(game->Run("tap @buttonClose\nwait 1\n")) << game->error;
    Panel("tap @questButton\nwait 1\n", "daily-quest-running", "goQuestPanelBox");
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_DAILY_QUEST);
    ASSERT_TRUE(game->Run("tap @buttonBack\nwait 1\n")) << game->error;

    // Both filled to the brim: the meter's and the quest's chests.
    GamePersistence& record = *GamePersistence::current;
    record.playMeterFill = 1;
    record.dailyQuestProgress = record.dailyQuestGoal;
    ASSERT_TRUE(game->Run("wait 1.2\n")) << game->error;  // the map's once-a-second refresh
    game->core()->modelDaily->UpdateDailyQuest();
    Screen("wait 0.5\n", "daily-map-sparkles");
    Panel("tap @playMeter\nwait 1\n", "daily-meter-full", "goPlayMeterPanelBox");
    Panel("tap @goChest\nwait 3.5\n", "daily-meter-reward", "goPlayMeterPanelBox");
    ASSERT_TRUE(game->Run("tap @buttonCollect\nwait 1\n")) << game->error;
    Panel("tap @questButton\nwait 1\n", "daily-quest-ready", "goQuestPanelBox");
    Panel("tap @buttonOpenIt\nwait 3.5\n", "daily-quest-reward", "goQuestPanelBox");
    ASSERT_TRUE(game->Run("tap @buttonCollect\nwait 1.5\n")) << game->error;
    Screen("", "daily-map-quest-countdown");
    EXPECT_TRUE(game->Shows("questTimer"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, DailyScreens, ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
