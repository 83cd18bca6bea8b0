// The daily chest, the play meter and the daily quest in the whole game,
// headless on the stepped clock, from a returning player's saved record: the
// chest's count-up by the streak and its video, the meter's fill, clear and
// chest, the quest's counting, its chest and its next quest, the reveals on
// the return from a level, the title's indicator, and every way a reward
// could be taken twice: a relaunch, the clock moved back, two taps within a
// frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/GameCore.h"
#include "core/TitleModel.h"
#include "daily/DailyRules.h"
#include "daily/GameDailyChest.h"
#include "daily/GameDailyQuest.h"
#include "daily/GamePlayMeterPanel.h"
#include "daily/MapDailyFeatures.h"
#include "engine/Debug.h"
#include "engine/Input.h"
#include "engine/Script.h"
#include "map/GameMapModel.h"
#include "play/GamePickAChest.h"
#include "save/SaveLoad.h"
#include "testkit/GameFixture.h"
#include "testkit/GameLaunch.h"
#include "testkit/PreparedRecord.h"

namespace {

namespace fs = std::filesystem;
using S = GameSettings;
using eng::LocalDateTime;

// Five levels, the first three unlocked: the reward base is 8000 + 3 x 2000.
constexpr int kBase = 14000;

class DailyFeatures : public ::testing::Test {
protected:
    // A returning player's record with three levels unlocked, then `edit`.
    void Launch(const std::function<void(GamePersistence&)>& edit = {}) {
        folder = FolderWithReturningPlayer([&](GamePersistence& r) {
            for (int i = 0; i < 3; ++i) r.levels[static_cast<size_t>(i)].locked = false;
            r.totalCoins = 1000;
            if (edit) edit(r);
        });
        Start();
    }
    // The game again on the same data folder (the last one flushed its record as it closed).
    void Relaunch(LocalDateTime now) {
        game.reset();
        Start(now);
    }
    void Start(LocalDateTime now = {2026, 12, 23, 12, 0, 0}) {
        game = std::make_unique<GameLaunch>(folder / "data", AMBERTILES_DATA_DIR);
        Device().now = now;
        ASSERT_TRUE(game->ReachMainScene());
        Wait(1);
        daily = dynamic_cast<MapDailyFeatures*>(Core().modelDaily);
        ASSERT_NE(daily, nullptr);
        map = daily->map;
    }
    // The title's Play for a returning player, without the world chooser: the map, and today's chest if due.
    void ToMap() {
        Core().ClickDailyChest();
        Wait(1);
    }

    GameCore& Core() { return game->core(); }
    eng::HeadlessDevice& Device() { return dynamic_cast<eng::HeadlessDevice&>(game->engine->device()); }
    GamePersistence& Record() { return *GamePersistence::current; }
    GamePersistence Stored() {
        game->engine->prefs().FlushSync();
        return StoredRecord(*game->engine);
    }
    int State() { return Core().gameState; }
    void Step() { game->engine->Step(1.0f / 60); }
    void Wait(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) Step();
    }
    // A player's tap on the active object of that name.
    void Tap(const std::string& name) {
        eng::GameObject* go = game->engine->scene().Find(name);
        ASSERT_NE(go, nullptr) << name << " is not on screen";
        const std::optional<eng::Vec2> at = eng::ScreenPointOf(*game->engine, *go);
        ASSERT_TRUE(at) << name;
        game->engine->input().MouseMove(*at);
        game->TapAt(*at);
    }
    // Two clicks of one button before the next frame, as two quick taps on a slow frame.
    void DoubleClickInOneFrame(const std::string& name) {
        eng::GameObject* go = game->engine->scene().Find(name);
        ASSERT_NE(go, nullptr) << name;
        auto* button = go->GetComponent<eng::Button>();
        button->Click();
        button->Click();
        Step();
    }
    std::string TextOf(const std::string& name) {
        eng::GameObject* go = game->engine->scene().Find(name);
        auto* text = go ? go->GetComponent<eng::Text>() : nullptr;
        return text ? text->text : "<no text " + name + ">";
    }
    bool Shows(const std::string& name) { return game->engine->scene().Find(name) != nullptr; }
    int Sounds(int index) {
        const std::string& clip = Core().soundEffects[static_cast<size_t>(index)]->clip->name;
        int n = 0;
        for (const auto& p : game->engine->audio().played()) n += p.clip == clip;
        return n;
    }
    // The chest tapped, its shake over and its reward shown.
    void OpenTheChest() {
        Tap("goChest");
        Wait(2.4f);
    }

    fs::path folder;
    std::unique_ptr<GameLaunch> game;
    MapDailyFeatures* daily = nullptr;
    GameMapModel* map = nullptr;
};

// --- the daily chest --------------------------------------------------------------------

TEST_F(DailyFeatures, TheChestCountsUpThroughTheStreakAndAVideoDoublesIt) {
    Launch([](GamePersistence& r) {
        r.lastDailyReward = 20261222;
        r.consecutiveLoginDays = 2;
    });
    ToMap();
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_DAILY_CHEST);
    EXPECT_TRUE(Shows("panelWaiting"));
    const int treasures = Sounds(GameCore::SOUND_TREASURE);
    OpenTheChest();
    EXPECT_EQ(TextOf("goRewardCoinsText"), "14,000") << "the base first";
    EXPECT_EQ(TextOf("textMultiplier"), "Great!  You played 3 days in a row!");
    EXPECT_FALSE(Shows("buttonBack")) << "no collecting during the count-up";
    EXPECT_EQ(Stored().consecutiveLoginDays, 3) << "the streak is saved as the reward shows";
    EXPECT_EQ(Stored().lastDailyReward, 20261223);
    Wait(0.7f);
    EXPECT_EQ(TextOf("goRewardCoinsText"), "28,000");
    EXPECT_TRUE(Shows("coinParticles2"));
    Wait(0.7f);
    EXPECT_EQ(TextOf("goRewardCoinsText"), "42,000") << "three times the base on the third day";
    EXPECT_TRUE(Shows("coinParticles3"));
    EXPECT_EQ(Sounds(GameCore::SOUND_TREASURE) - treasures, 2) << "one chime for each day counted up";
    ASSERT_TRUE(Shows("buttonBack"));

    Tap("buttonDouble");
    Wait(0.2f);
    EXPECT_EQ(TextOf("goRewardCoinsText"), "84,000") << "six times the base when doubled";
    EXPECT_EQ(game->EventCount("AdView:Rewarded:DailyDouble"), 1);
    EXPECT_FALSE(game->engine->scene().Find("buttonDouble")->GetComponent<eng::Button>()->interactable);

    eng::LogCapture log;
    Tap("buttonBack");
    Wait(0.6f);
    EXPECT_EQ(State(), S::GAME_STATE_LEVEL_SELECT);
    EXPECT_EQ(Stored().totalCoins, 1000 + 6 * kBase);
    EXPECT_EQ(log.Count("LocalNotificationHandler::LoadDailyNotification"), 1);
    EXPECT_TRUE(map->gameActive);
}

TEST_F(DailyFeatures, TheVideosOtherAnswersLeaveTheAmountAndDisableTheButton) {
    struct Case {
        const char* what;
        bool ready;
        eng::VideoResult result;
        int rewardedEvents;
        int unavailableLines;
    };
    const Case cases[] = {
        {"no video ready", false, eng::VideoResult::Granted, 0, 0},
        {"declined", true, eng::VideoResult::Declined, 0, 0},
        {"unavailable after the show", true, eng::VideoResult::Unavailable, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch([](GamePersistence& r) { r.lastDailyReward = 0; });
        ToMap();
        OpenTheChest();
        game->ads->videoReady = c.ready;
        game->ads->videoResult = c.result;
        eng::LogCapture log;
        Tap("buttonDouble");
        Wait(0.2f);
        EXPECT_EQ(TextOf("goRewardCoinsText"), "14,000");
        EXPECT_FALSE(game->engine->scene().Find("buttonDouble")->GetComponent<eng::Button>()->interactable);
        EXPECT_EQ(game->EventCount("AdView:Rewarded"), c.rewardedEvents);
        EXPECT_EQ(log.Count("LogError: info : Reward Unavailable - Daily Chest"), c.unavailableLines);
        Tap("buttonBack");
        Wait(0.6f);
        EXPECT_EQ(Stored().totalCoins, 1000 + kBase);
    }
}

TEST_F(DailyFeatures, TheBackKeyLeavesTheChestForTomorrowOnceItHasOpened) {
    Launch([](GamePersistence& r) { r.lastDailyReward = 0; });
    ToMap();
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_DAILY_CHEST);
    // Before the chest opens, it is offered again at the next run.
    game->PressBack();
    EXPECT_EQ(State(), S::GAME_STATE_LEVEL_SELECT);
    Relaunch({2026, 12, 23, 13, 0, 0});
    ToMap();
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_DAILY_CHEST);
    // Once open, the back key closes it without its coins, and today is served.
    OpenTheChest();
    game->PressBack();
    Wait(0.6f);
    EXPECT_EQ(State(), S::GAME_STATE_LEVEL_SELECT);
    EXPECT_EQ(Stored().totalCoins, 1000);
    EXPECT_EQ(Stored().lastDailyReward, 20261223);
}

TEST_F(DailyFeatures, TheChestIsTakenOnceWhateverThePlayerTries) {
    Launch([](GamePersistence& r) { r.lastDailyReward = 0; });
    ToMap();
    // Two taps on the chest in one frame open it once.
    DoubleClickInOneFrame("goChest");
    Wait(2.4f);
    EXPECT_EQ(Sounds(GameCore::SOUND_TAP2), 1);
    // Two taps on the collect button in one frame, and the back key in the same frame, collect once.
    game->engine->input().KeyDown(eng::KeyCode::Escape);
    DoubleClickInOneFrame("buttonBack");
    game->engine->input().KeyUp(eng::KeyCode::Escape);
    Wait(0.6f);
    EXPECT_EQ(Stored().totalCoins, 1000 + kBase);
    EXPECT_EQ(Stored().consecutiveLoginDays, 1);
    // The back key, after the chest has closed, took the map back to the title.
    EXPECT_EQ(State(), S::GAME_STATE_MAIN_MENU);

    // Relaunched the same day: no chest. With the clock moved back a day: none either,
    // and none when the clock comes forward to today again.
    for (const LocalDateTime now : {LocalDateTime{2026, 12, 23, 20}, LocalDateTime{2026, 12, 22, 9},
                                    LocalDateTime{2026, 12, 23, 23, 59, 59}}) {
        SCOPED_TRACE(now.Stamp());
        Relaunch(now);
        ToMap();
        EXPECT_EQ(State(), S::GAME_STATE_LEVEL_SELECT);
        EXPECT_EQ(Stored().totalCoins, 1000 + kBase);
    }
    // The next day it is there again, a streak of two.
    Relaunch({2026, 12, 24, 0, 0, 1});
    ToMap();
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_DAILY_CHEST);
    OpenTheChest();
    Wait(1);
    Tap("buttonBack");
    Wait(0.6f);
    EXPECT_EQ(Stored().totalCoins, 1000 + kBase + 2 * kBase);
}

TEST_F(DailyFeatures, AChestOpenedButNotCollectedIsNotOfferedAgainAfterARelaunch) {
    Launch([](GamePersistence& r) { r.lastDailyReward = 0; });
    ToMap();
    OpenTheChest();
    Relaunch({2026, 12, 23, 12, 30, 0});
    ToMap();
    EXPECT_EQ(State(), S::GAME_STATE_LEVEL_SELECT);
    EXPECT_EQ(Stored().totalCoins, 1000);
    EXPECT_EQ(Stored().consecutiveLoginDays, 1);
}

TEST_F(DailyFeatures, TheFirstChestEverComesWhenTheFirstLevelDetailClosesOntoTheMap) {
    Launch([](GamePersistence& r) {
        r.lastDailyReward = 20261223;
        r.levelsCompleted = 1;
    });
    ToMap();
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT);
    Record().lastDailyReward = 0;
    // Leaving the detail for a level brings no chest over the level.
    Tap("LevelHolderSprite1");
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_LEVEL_DETAIL);
    Tap("buttonPlaySwap");
    Tap("buttonSizeSmall");
    Wait(0.6f);
    EXPECT_NE(State(), S::GAME_STATE_LEVEL_SELECT_DAILY_CHEST);
    EXPECT_FALSE(daily->goDailyChest->IsOpen());
    Core().EndGameEarly(false);
    Wait(0.6f);
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT);
    // Closing it onto the map does.
    Tap("LevelHolderSprite1");
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_LEVEL_DETAIL);
    Tap("buttonBackToGame");
    Wait(0.6f);
    EXPECT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_DAILY_CHEST);
}

// --- the title's indicator ------------------------------------------------------------------

TEST_F(DailyFeatures, TheTitlesIndicatorFollowsTheClockAndLeadsToTheChest) {
    Launch([](GamePersistence& r) { r.lastDailyReward = 20261223; });
    Device().now = {2026, 12, 23, 18, 53, 0};
    Wait(1.1f);
    ASSERT_EQ(State(), S::GAME_STATE_MAIN_MENU);
    EXPECT_TRUE(Shows("goChestUnavailable"));
    EXPECT_EQ(TextOf("goUnavailableTextDetails"), "Available in: 5:07");
    Device().now = {2026, 12, 23, 23, 59, 59};
    Wait(1.1f);
    EXPECT_EQ(TextOf("goUnavailableTextDetails"), "Available in: 0:00");
    Device().now = {2026, 12, 24, 0, 0, 0};
    Wait(1.1f);
    ASSERT_TRUE(Shows("goChestAvailable")) << "ready at midnight, with the title up";
    Wait(2);  // the indicator's fade-in
    Tap("goChestAvailable");
    Wait(1);
    EXPECT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_DAILY_CHEST);
}

// --- the play meter ---------------------------------------------------------------------------

TEST_F(DailyFeatures, TheMeterShowsItsFillAndPaysThreeTimesTheBase) {
    Launch([](GamePersistence& r) {
        r.lastDailyReward = 20261223;
        r.playMeterVisible = true;
        r.playMeterFill = 1.3f;  // rotate levels on a full meter
        r.playMeterResetTime = LocalDateTime{2026, 12, 24}.Ticks();
        r.dailyQuestVisible = true;
        daily::StartQuest(r, DailyQuestKind::PlayMeters, {2026, 12, 23, 8});
        r.dailyQuestProgress = 1;
    });
    ToMap();
    EXPECT_EQ(TextOf("playMeterText"), "100%");
    EXPECT_FLOAT_EQ(Record().playMeterFill, 1) << "brought back to full at the refresh";
    EXPECT_TRUE(Shows("playMeterParticles"));

    Tap("playMeter");
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_PLAY_METER);
    EXPECT_TRUE(Shows("subPanelWaiting"));
    DoubleClickInOneFrame("goChest");
    Wait(2.4f);
    EXPECT_EQ(Sounds(GameCore::SOUND_TAP2), 1) << "one opening for two taps";
    EXPECT_EQ(TextOf("goRewardCoinsText"), "42,000");
    EXPECT_FLOAT_EQ(Stored().playMeterFill, 0) << "emptied, and saved so, as the reward shows";
    EXPECT_EQ(game->EventCount("PlayMeterReward"), 1);
    Tap("buttonDouble");
    Wait(0.2f);
    EXPECT_EQ(TextOf("goRewardCoinsText"), "84,000");
    EXPECT_EQ(game->EventCount("AdView:Rewarded:DoublePlayMeter"), 1);

    // Collect twice in one frame: the coins and the quest's step once.
    DoubleClickInOneFrame("buttonCollect");
    Wait(0.6f);
    EXPECT_EQ(State(), S::GAME_STATE_LEVEL_SELECT);
    const GamePersistence stored = Stored();
    EXPECT_EQ(stored.totalCoins, 1000 + 6 * kBase);
    EXPECT_EQ(stored.dailyQuestProgress, 2) << "a play meter's chest counts towards its quest";
    EXPECT_TRUE(stored.dailyQuestComplete);
    EXPECT_EQ(TextOf("playMeterText"), "0%");
    EXPECT_FALSE(Shows("playMeterParticles"));
    EXPECT_TRUE(Shows("questParticles")) << "the quest's button sparkles at its goal";

    // Relaunched, or with the clock moved back: an empty meter, nothing to open.
    for (const LocalDateTime now : {LocalDateTime{2026, 12, 23, 12, 30}, LocalDateTime{2026, 12, 20, 12}}) {
        Relaunch(now);
        ToMap();
        Tap("playMeter");
        EXPECT_TRUE(Shows("panelLocked"));
        EXPECT_EQ(TextOf("textKeyPercentage"), "0%");
        EXPECT_FALSE(Shows("goChest"));
        game->PressBack();
        EXPECT_EQ(Stored().totalCoins, 1000 + 6 * kBase);
    }
}

TEST_F(DailyFeatures, TheMeterEmptiesAtLocalMidnightWhetherCollectedOrNot) {
    Launch([](GamePersistence& r) {
        r.lastDailyReward = 20261223;
        r.playMeterVisible = true;
        r.playMeterFill = 1;
        r.playMeterResetTime = LocalDateTime{2026, 12, 24}.Ticks();
    });
    ToMap();
    Tap("playMeter");
    ASSERT_TRUE(Shows("subPanelWaiting"));
    game->PressBack();
    Device().now = {2026, 12, 23, 23, 59, 58};
    Wait(1.1f);
    EXPECT_EQ(TextOf("playMeterText"), "100%");
    Device().now = {2026, 12, 24, 0, 0, 1};
    Wait(1.1f);
    EXPECT_EQ(TextOf("playMeterText"), "0%") << "the once-a-second refresh clears it";
    EXPECT_FLOAT_EQ(Stored().playMeterFill, 0);
    EXPECT_EQ(Stored().playMeterResetTime, (LocalDateTime{2026, 12, 25}.Ticks()));

    // The locked panel counts down to the next clear.
    Device().now = {2026, 12, 24, 21, 54, 51};
    Tap("playMeter");
    EXPECT_EQ(TextOf("textReset"), "RESETS IN 02:05:09");
    Device().now = {2026, 12, 24, 21, 54, 52};
    Wait(1.1f);
    EXPECT_EQ(TextOf("textReset"), "RESETS IN 02:05:08");
}

// --- the daily quest ------------------------------------------------------------------------------

TEST_F(DailyFeatures, WorkCountsOnlyTowardsARunningQuestOfItsKind) {
    struct Case {
        const char* what;
        DailyQuestKind running;
        bool complete;
        DailyQuestKind counted;
        int gained;
    };
    const Case cases[] = {
        {"its own kind", DailyQuestKind::ChestTreasures, false, DailyQuestKind::ChestTreasures, 1},
        {"another kind", DailyQuestKind::ChestTreasures, false, DailyQuestKind::SpinnerSpins, 0},
        {"after the goal", DailyQuestKind::WordsGuessed, true, DailyQuestKind::WordsGuessed, 0},
        {"no quest running", DailyQuestKind::None, false, DailyQuestKind::None, 0},
    };
    Launch([](GamePersistence& r) {
        r.lastDailyReward = 20261223;
        r.dailyQuestVisible = true;
    });
    ToMap();
    for (const Case& c : cases) {
        GamePersistence& r = Record();
        r.dailyQuestType = static_cast<int>(c.running);
        r.dailyQuestGoal = 10;
        r.dailyQuestProgress = 3;
        r.dailyQuestComplete = c.complete;
        r.dailyQuestResetTime = LocalDateTime{2026, 12, 24}.Ticks();
        map->CountDailyQuest(c.counted);
        EXPECT_EQ(Record().dailyQuestProgress, 3 + c.gained) << c.what;
        if (c.gained) EXPECT_EQ(Stored().dailyQuestProgress, 3 + c.gained) << "saved at once";
    }
}

TEST_F(DailyFeatures, APickAChestTreasureCountsForAQuestOfChests) {
    Launch([](GamePersistence& r) {
        r.dailyQuestVisible = true;
        daily::StartQuest(r, DailyQuestKind::ChestTreasures, {2026, 12, 23, 8});
        r.dailyQuestProgress = 9;
    });
    auto* picker = game->engine->scene().FindObjectOfType<GamePickAChest>(true);
    ASSERT_NE(picker, nullptr);
    Core().goGameCanvas->SetActive(true);  // the puzzle screen the panel lies on
    picker->FadePanel(true);
    picker->Init();
    Wait(0.6f);
    picker->ClickOpenChest(1);
    Wait(2.4f);
    EXPECT_EQ(Stored().dailyQuestProgress, 10);
    EXPECT_TRUE(Stored().dailyQuestComplete) << "noticed at once: the button sparkles when the map comes back";
}

TEST_F(DailyFeatures, ACompleteQuestPaysTwiceTheBaseOnceAndCountsDownToTheNext) {
    Launch([](GamePersistence& r) {
        r.lastDailyReward = 20261223;
        r.dailyQuestVisible = true;
        // Begun at 23:59 the night before: its day is over, but it stays until collected.
        daily::StartQuest(r, DailyQuestKind::FlipLevels, {2026, 12, 22, 23, 59});
        r.dailyQuestProgress = 5;
    });
    Device().now = {2026, 12, 23, 8, 0, 0};
    ToMap();
    EXPECT_EQ(Record().dailyQuestType, 2) << "a quest not collected does not expire";
    EXPECT_TRUE(Shows("questParticles"));
    Tap("questButton");
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_DAILY_QUEST);
    EXPECT_EQ(TextOf("textQuest"), "Solve 5 levels in FLIP mode");
    EXPECT_EQ(TextOf("textQuestCompletion"), "5 / 5");
    DoubleClickInOneFrame("buttonOpenIt");
    Tap("goChest");  // and the chest itself while it shakes
    Wait(2.4f);
    EXPECT_EQ(TextOf("textReward"), "28,000");
    GamePersistence stored = Stored();
    EXPECT_EQ(stored.totalCoins, 1000 + 2 * kBase) << "paid once, as the reward shows";
    EXPECT_EQ(game->EventCount("DailyQuestComplete"), 1);
    // The reset time had passed: the next quest starts at once.
    EXPECT_NE(stored.dailyQuestType, 0);
    EXPECT_EQ(stored.dailyQuestProgress, 0);
    EXPECT_EQ(stored.dailyQuestResetTime, (LocalDateTime{2026, 12, 24}.Ticks()));
    DoubleClickInOneFrame("buttonCollect");
    Wait(0.6f);
    EXPECT_EQ(State(), S::GAME_STATE_LEVEL_SELECT);
    EXPECT_FALSE(Shows("questTimer"));
    EXPECT_TRUE(daily->questButton->interactable);
}

TEST_F(DailyFeatures, TheNextQuestWaitsForMidnightAndNothingBringsItSooner) {
    Launch([](GamePersistence& r) {
        r.lastDailyReward = 20261223;
        r.dailyQuestVisible = true;
        daily::StartQuest(r, DailyQuestKind::InsaneLevels, {2026, 12, 23, 9});
        r.dailyQuestProgress = 2;
    });
    Device().now = {2026, 12, 23, 16, 54, 30};
    ToMap();
    Tap("questButton");
    Tap("buttonOpenIt");
    Wait(2.4f);
    Tap("buttonCollect");
    Wait(0.6f);
    EXPECT_EQ(Stored().dailyQuestType, 0);
    EXPECT_TRUE(Shows("questTimer"));
    EXPECT_EQ(TextOf("questText"), "7:05");
    EXPECT_FALSE(daily->questButton->interactable) << "grey until the next quest";
    const int coins = Stored().totalCoins;
    EXPECT_EQ(coins, 1000 + 2 * kBase);

    // Relaunched, or with the clock moved back: still waiting, nothing paid again.
    for (const LocalDateTime now : {LocalDateTime{2026, 12, 23, 17}, LocalDateTime{2026, 12, 21, 9}}) {
        Relaunch(now);
        ToMap();
        EXPECT_EQ(Stored().dailyQuestType, 0);
        EXPECT_FALSE(daily->questButton->interactable);
        daily->ClickDailyQuest();
        EXPECT_EQ(State(), S::GAME_STATE_LEVEL_SELECT) << "the grey button opens nothing";
    }
    // At midnight the next quest starts on the map's refresh.
    Device().now = {2026, 12, 24, 0, 0, 0};
    Wait(1.1f);
    EXPECT_NE(Stored().dailyQuestType, 0);
    EXPECT_EQ(Stored().totalCoins, coins);
    EXPECT_TRUE(daily->questButton->interactable);
    EXPECT_FALSE(Shows("questTimer"));
}

// --- the reveals on the return from a level ----------------------------------------------------------

TEST_F(DailyFeatures, TheReturnsSeventhAndFifteenthLevelsRevealTheQuestAndTheMeter) {
    struct Case {
        int completedBefore;
        bool quest, meter;
    };
    const Case cases[] = {{5, false, false}, {6, true, false}, {13, false, false}, {14, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completedBefore + 1);
        Launch([&](GamePersistence& r) {
            r.lastDailyReward = 20261223;
            r.levelsCompleted = c.completedBefore;
            r.buttonGalleryRevealed = r.spinnerVisible = true;
            r.dailyQuestVisible = c.completedBefore >= 7;
            r.guessWordVisible = r.reviewAsked = c.completedBefore >= 12;
            r.playMeterFill = 0.8f;
        });
        ToMap();
        EXPECT_EQ(Shows("questButton"), c.completedBefore >= 7) << "before the return";
        EXPECT_FALSE(Shows("playMeter")) << "before the return";
        Core().currentLevel = 0;
        Core().BackToMap(false);
        Wait(0.6f);
        EXPECT_EQ(Shows("questButton"), c.quest || c.completedBefore >= 7);
        EXPECT_EQ(Shows("playMeter"), c.meter);
        if (c.quest) {
            EXPECT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_GENERAL_MESSAGE);
            EXPECT_EQ(Record().dailyQuestType, 1);
            EXPECT_EQ(Record().dailyQuestGoal, 10);
            EXPECT_TRUE(daily->questButton->interactable);
            EXPECT_FALSE(Shows("questTimer"));
        }
        if (c.meter) {
            EXPECT_EQ(TextOf("playMeterText"), "0%");
            Tap("buttonMessageContinue");
            Wait(0.6f);
            Tap("playMeter");
            EXPECT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_PLAY_METER) << "the revealed button opens its panel";
        }
    }
}

}  // namespace
