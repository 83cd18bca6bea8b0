// The map's two star goals: the gate to the next world and the super chest.
// Their looks and messages over the star counts around each goal, the gate's
// opening (saved at once, postback, shake, open look, then the world
// chooser), the last world without a gate, and the chest's reward: drawn
// from its range, booked once, kept across a restart in the middle of its
// shake, and the open chest inert. The whole game runs headless on the
// stepped clock, on a data folder that a second launch finds again.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/BaseGameConfig.h"
#include "core/Amounts.h"
#include "core/GameCore.h"
#include "engine/Debug.h"
#include "engine/Particles.h"
#include "engine/Random.h"
#include "engine/Script.h"
#include "map/GameMapModel.h"
#include "map/MapLock.h"
#include "map/MapPanels.h"
#include "map/SuperChest.h"
#include "platform/Device.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "testkit/MapLaunch.h"
#include "testkit/WorldTaps.h"
#include "testkit/TempDir.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60;
constexpr int kOnTheMap = GameSettings::GAME_STATE_LEVEL_SELECT;

// `stars` stars on world `world`: whole levels of three first, then the rest.
void GiveStars(GamePersistence& record, int world, int stars) {
    for (int slot = 0; slot < 20; ++slot) {
        Level& level = record.levels[static_cast<size_t>(world * 20 + slot)];
        for (int m = 0; m < 3; ++m) level.masteries[static_cast<size_t>(m)].completed = slot * 3 + m < stars;
    }
}

// A returning player's game on the map, on the data folder `dir`; `prepare`
// changes the record (then saved) and the edition before the map is shown.
struct GoalsGame : MapLaunch {
    using MapLaunch::MapLaunch;

    MapLock& gate() { return *map->mapLock; }
    SuperChest& chest() { return *map->superChest; }
    void Wait(float seconds) { engine().StepSeconds(seconds, kFrame); }
    size_t SoundCount() { return engine().audio().played().size(); }
    std::string Message() { return map->goMessagePanel->messageText->text; }
    void CloseMessage() {
        map->goMessagePanel->ClickContinue();
        Wait(0.6f);
    }
    // A finger that rests on a world object and lifts, the map scrolled so that it is on screen.
    void TapWorld(const eng::GameObject& go) { TapOnMap(engine(), *map, go, kFrame); }
};

bool Sparkling(const eng::ParticleSystem& p) { return p.isPlaying() && p.visible(); }

TEST(MapGoals, LooksAndMessagesFollowTheStarsOfTheWorld) {
    TempDir dir;
    GoalsGame g(dir.path);
    ASSERT_TRUE(g.ok);
    MapLock& gate = g.gate();
    SuperChest& chest = g.chest();
    EXPECT_EQ(gate.gameObject().name, "MapLockSprite");
    EXPECT_EQ(chest.gameObject().name, "SuperChestSprite");
    struct Case {
        int stars;
        const char* gateText;
        float gateFill;
        bool gateReady;
        const char* gateMessage;  // null: the tap opens the gate
        const char* chestText;
        float chestFill;
        bool chestReady;
        const char* chestMessage;  // null: the tap opens the chest
    };
    const Case cases[] = {
        {19, "19 / 20", 19 / 20.0f, false, "You need to collect 1 more stars on this map to unlock the gate!", "19 / 60",
         19 / 60.0f, false, "You need to collect 41 more stars on this map to unlock the chest!"},
        {20, "20 / 20", 1, true, nullptr, "20 / 60", 20 / 60.0f, false,
         "You need to collect 40 more stars on this map to unlock the chest!"},
        // The raw count over a full bar.
        {35, "35 / 20", 1, true, nullptr, "35 / 60", 35 / 60.0f, false,
         "You need to collect 25 more stars on this map to unlock the chest!"},
        {59, "59 / 20", 1, true, nullptr, "59 / 60", 59 / 60.0f, false,
         "You need to collect 1 more stars on this map to unlock the chest!"},
        {60, "60 / 20", 1, true, nullptr, "60 / 60", 1, true, nullptr},
        {12, "12 / 20", 12 / 20.0f, false, "You need to collect 8 more stars on this map to unlock the gate!", "12 / 60",
         12 / 60.0f, false, "You need to collect 48 more stars on this map to unlock the chest!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars");
        GiveStars(g.record(), 0, c.stars);
        g.map->UpdateLevelHolders();

        EXPECT_EQ(gate.lockImage->sprite, gate.lockClosed);
        EXPECT_EQ(gate.lockText->text, c.gateText);
        EXPECT_TRUE(gate.progressPanel->activeInHierarchy());
        EXPECT_TRUE(gate.lockText->gameObject().activeInHierarchy()) << "the count shows over its bar";
        EXPECT_FALSE(gate.nextWorldPanel->activeSelf());
        EXPECT_FLOAT_EQ(gate.goProgressInner->transform().localScale.x, c.gateFill * gate.fullFillScale.x);
        EXPECT_FLOAT_EQ(gate.goProgressInner->transform().localScale.y, gate.fullFillScale.y);
        EXPECT_EQ(Sparkling(*gate.starParticles), c.gateReady);

        EXPECT_EQ(chest.chestImage->sprite, chest.chestClosed);
        EXPECT_FALSE(chest.chestImage->DrawsGrey());
        EXPECT_EQ(chest.chestText->text, c.chestText);
        EXPECT_FALSE(chest.resultsPanel->activeSelf());
        EXPECT_TRUE(chest.allowClicks);
        EXPECT_FLOAT_EQ(chest.goProgressInner->transform().localScale.x, c.chestFill * chest.fullFillScale.x);
        EXPECT_EQ(Sparkling(*chest.starParticles), c.chestReady);

        // A tap short of the goal says how many stars are missing, in state 17, until continue.
        for (auto [message, tap] : {std::pair{c.gateMessage, &GameMapModel::MapLockClicked},
                                    std::pair{c.chestMessage, &GameMapModel::SuperChestClicked}}) {
            if (!message) continue;
            const int taps = g.Sounds(GameCore::SOUND_TAP1);
            (g.map->*tap)();
            EXPECT_EQ(g.Message(), message);
            EXPECT_EQ(g.core->gameState, GameSettings::GAME_STATE_PLAYING_GENERAL_MESSAGE);
            EXPECT_FALSE(g.map->gameActive);
            EXPECT_EQ(g.Sounds(GameCore::SOUND_TAP1), taps + 1);
            g.game->PressBack();
            EXPECT_EQ(g.core->gameState, GameSettings::GAME_STATE_PLAYING_GENERAL_MESSAGE) << "the back key waits";
            g.CloseMessage();
            EXPECT_EQ(g.core->gameState, kOnTheMap);
            EXPECT_TRUE(g.map->gameActive);
        }
    }
    EXPECT_FALSE(g.record().mapsUnlocked.at(1)) << "no tap above opened anything";
    EXPECT_FALSE(g.record().superChestsUnlocked.at(0));
}

TEST(MapGoals, TapsOnTheGateAndTheChestReachThem) {
    TempDir dir;
    GoalsGame g(dir.path, [](GamePersistence& r, BaseGameConfig&) { GiveStars(r, 0, 7); });
    ASSERT_TRUE(g.ok);
    g.TapWorld(g.gate().gameObject());
    EXPECT_EQ(g.Message(), "You need to collect 13 more stars on this map to unlock the gate!");
    g.CloseMessage();
    g.TapWorld(g.chest().gameObject());
    EXPECT_EQ(g.Message(), "You need to collect 53 more stars on this map to unlock the chest!");
    g.CloseMessage();
    // Under an open panel the map takes no taps.
    g.map->ClickPause();
    const size_t sounds = g.SoundCount();
    g.map->MapLockClicked();
    g.map->SuperChestClicked();
    EXPECT_EQ(g.SoundCount(), sounds);
    EXPECT_EQ(g.core->gameState, GameSettings::GAME_STATE_LEVEL_SELECT_PAUSED);
}

TEST(MapGoals, TheGateOpensOnceShakesAndThenLeadsToTheWorldChooser) {
    TempDir dir;
    eng::LogCapture log;
    {
        GoalsGame g(dir.path, [](GamePersistence& r, BaseGameConfig&) { GiveStars(r, 0, 20); });
        ASSERT_TRUE(g.ok);
        MapLock& gate = g.gate();
        const eng::Vec3 rest = gate.lockImage->transform().localPosition;
        const int taps = g.Sounds(GameCore::SOUND_TAP1);
        g.TapWorld(gate.gameObject());
        // Saved at the start of the opening, with its postback.
        EXPECT_TRUE(g.Stored().mapsUnlocked.at(1));
        EXPECT_FALSE(g.Stored().mapsUnlocked.at(2));
        EXPECT_EQ(log.Count("Send to InfluenceMobile: world_unlocked_1"), 1);
        EXPECT_EQ(g.Sounds(GameCore::SOUND_TAP1), taps + 2) << "the tap and the opening";
        EXPECT_TRUE(g.map->gameActive);
        EXPECT_TRUE(gate.shaking());
        EXPECT_FALSE(gate.progressPanel->activeSelf());
        g.Wait(0.5f);
        EXPECT_NE(gate.lockImage->transform().localPosition, rest) << "it shakes";
        EXPECT_EQ(gate.lockImage->sprite, gate.lockClosed) << "closed until the shake ends";
        // A tap during the shake does nothing.
        const size_t sounds = g.SoundCount();
        g.map->MapLockClicked();
        EXPECT_EQ(g.SoundCount(), sounds);
        EXPECT_EQ(g.core->gameState, kOnTheMap);

        g.Wait(2);  // the shake ends within 2 s of its 1 s strong phase
        EXPECT_FALSE(gate.shaking());
        EXPECT_EQ(gate.lockImage->transform().localPosition, rest);
        EXPECT_EQ(gate.lockImage->sprite, gate.lockOpened);
        EXPECT_EQ(g.Sounds(GameCore::SOUND_UNLOCK), 1);
        EXPECT_FALSE(Sparkling(*gate.starParticles));
        EXPECT_TRUE(gate.nextWorldPanel->activeInHierarchy());

        // The next tap opens the world chooser, once more per tap.
        g.map->MapLockClicked();
        EXPECT_EQ(g.core->gameState, GameSettings::GAME_STATE_WORLD_CHOOSER);
        EXPECT_EQ(log.Count("Send to InfluenceMobile: world_unlocked_1"), 1) << "opened once";
        EXPECT_EQ(g.Sounds(GameCore::SOUND_UNLOCK), 1);
    }
    // A second launch finds the gate open, whatever the first was doing.
    GoalsGame again(dir.path);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.gate().lockImage->sprite, again.gate().lockOpened);
    EXPECT_TRUE(again.gate().nextWorldPanel->activeInHierarchy());
    EXPECT_FALSE(again.gate().progressPanel->activeSelf());
}

TEST(MapGoals, TheLastWorldHasNoGateAndItsChestStillPays) {
    TempDir dir;
    int last = 0;
    GoalsGame g(dir.path, [&](GamePersistence& r, BaseGameConfig& config) {
        last = config.TOTAL_ART_SETS - 1;
        GiveStars(r, last, 60);
        r.mapsUnlocked.assign(r.mapsUnlocked.size(), true);
        config.superChestPositionOverrides.at(static_cast<size_t>(last)) = {1, 2, -0.2f};
    });
    ASSERT_TRUE(g.ok);
    ASSERT_GT(last, 0);
    EXPECT_TRUE(g.gate().gameObject().activeInHierarchy());
    // The edition's place for the gate, unless it gives the origin: then the positions text's.
    std::vector<eng::Vec3>& gates = g.core->gameConfig->mapLockPositionOverrides;
    g.map->baseMapLockPositions[0] = {-1, 5, -0.2f};
    gates.at(0) = {};
    g.map->BuildMap(0);
    EXPECT_EQ(g.gate().transform().localPosition, (eng::Vec3{-1, 5, -0.2f}));
    gates.at(0) = {2, 6, -0.2f};
    g.map->BuildMap(0);
    EXPECT_EQ(g.gate().transform().localPosition, (eng::Vec3{2, 6, -0.2f}));

    g.core->UpdateCurrentMap(last);
    EXPECT_FALSE(g.gate().gameObject().activeInHierarchy());
    EXPECT_FALSE(g.gate().lockText->gameObject().activeInHierarchy()) << "its count goes with it";
    const size_t sounds = g.SoundCount();
    g.map->MapLockClicked();
    EXPECT_EQ(g.SoundCount(), sounds);
    EXPECT_EQ(g.chest().transform().localPosition, (eng::Vec3{1, 2, -0.2f}));
    EXPECT_EQ(g.chest().chestText->text, "60 / 60");

    const int coins = g.record().totalCoins;
    g.TapWorld(g.chest().gameObject());
    EXPECT_TRUE(g.Stored().superChestsUnlocked.at(static_cast<size_t>(last)));
    EXPECT_FALSE(g.Stored().superChestsUnlocked.at(0));
    EXPECT_GE(g.Stored().totalCoins, coins + 3 * SuperChest::RewardBase(g.record()));
}

TEST(MapGoals, TheChestPaysOnceAcrossARestartDuringItsShake) {
    TempDir dir;
    eng::LogCapture log;
    auto fiveUnlocked = [](GamePersistence& r, BaseGameConfig&) {
        GiveStars(r, 0, 60);
        for (size_t i = 0; i < r.levels.size(); ++i) r.levels[i].locked = i >= 5;
        r.totalCoins = 1000;
        r.lastDailyReward = 0;
    };
    constexpr int kBase = 8000 + 5 * 2000;
    int paid = 0;
    {
        GoalsGame g(dir.path, fiveUnlocked);
        ASSERT_TRUE(g.ok);
        ASSERT_EQ(SuperChest::RewardBase(g.record()), kBase);
        g.TapWorld(g.chest().gameObject());
        EXPECT_TRUE(g.chest().shaking());
        EXPECT_FALSE(g.chest().allowClicks);
        // Booked with the flag in one save, before the shake shows it.
        const GamePersistence stored = g.Stored();
        EXPECT_TRUE(stored.superChestsUnlocked.at(0));
        paid = stored.totalCoins - 1000;
        EXPECT_GE(paid, 3 * kBase);
        EXPECT_LE(paid, 5 * kBase - 1);
        EXPECT_EQ(stored.lastDailyReward, g.engine().device().Now().yyyymmdd()) << "today's daily chest is served";
        EXPECT_EQ(g.game->EventCount("SuperChestOpened"), 1);
        EXPECT_EQ(log.Count("Send to InfluenceMobile: super_chest_opened"), 1);
        g.Wait(1);  // the player leaves in the middle of the shake
    }
    GoalsGame again(dir.path);
    ASSERT_TRUE(again.ok);
    SuperChest& chest = again.chest();
    EXPECT_EQ(again.record().totalCoins, 1000 + paid) << "paid once, not lost";
    EXPECT_EQ(chest.chestImage->sprite, chest.chestOpened);
    EXPECT_TRUE(chest.chestImage->DrawsGrey());
    EXPECT_FALSE(chest.progressPanel->activeSelf());
    EXPECT_FALSE(chest.allowClicks);
    // The open chest ignores taps: no sound, no message, no second reward.
    const size_t sounds = again.SoundCount();
    again.TapWorld(chest.gameObject());
    again.map->SuperChestClicked();
    EXPECT_EQ(again.SoundCount(), sounds);
    EXPECT_EQ(again.core->gameState, kOnTheMap);
    EXPECT_FALSE(again.map->goMessagePanel->gameObject().activeSelf());
    EXPECT_EQ(again.Stored().totalCoins, 1000 + paid);
    EXPECT_EQ(again.game->EventCount("SuperChestOpened"), 0);
}

TEST(MapGoals, TheOpenedChestShowsItsRewardFloatingUpThenTurnsGrey) {
    TempDir dir;
    GoalsGame g(dir.path, [](GamePersistence& r, BaseGameConfig&) { GiveStars(r, 0, 60); });
    ASSERT_TRUE(g.ok);
    SuperChest& chest = g.chest();
    g.TapWorld(chest.gameObject());
    const int paid = g.record().totalCoins;
    EXPECT_NE(g.map->targetCoins, paid) << "the counter waits for the shake";
    g.Wait(2.1f);
    EXPECT_EQ(chest.chestImage->sprite, chest.chestOpened);
    EXPECT_FALSE(chest.chestImage->DrawsGrey()) << "in colour while the reward floats";
    EXPECT_EQ(g.Sounds(GameCore::SOUND_WIN_BIG), 1);
    EXPECT_EQ(g.Sounds(GameCore::SOUND_TREASURE), 1) << "the coin counter counts up";
    EXPECT_EQ(g.map->targetCoins, paid);
    EXPECT_FALSE(Sparkling(*chest.starParticles));
    EXPECT_TRUE(chest.resultsPanel->activeInHierarchy());
    EXPECT_TRUE(chest.coinsText->gameObject().activeInHierarchy());
    const std::string& text = chest.coinsText->text;
    EXPECT_EQ(text.front(), '+');
    EXPECT_NE(text.find(','), std::string::npos) << text;
    const float startY = chest.resultsPanel->transform().localPosition.y;
    g.Wait(2);
    EXPECT_GT(chest.resultsPanel->transform().localPosition.y, startY) << "it rises";
    EXPECT_LT(chest.coinsText->color.a, 1) << "and fades";
    EXPECT_LT(chest.coin->color.a, 1);
    g.Wait(2.2f);
    EXPECT_FLOAT_EQ(chest.resultsPanel->transform().localPosition.y, SuperChest::kResultsRiseTo);
    EXPECT_FALSE(chest.resultsPanel->activeSelf());
    EXPECT_FALSE(chest.coinsText->gameObject().activeInHierarchy());
    EXPECT_TRUE(chest.chestImage->DrawsGrey());
    EXPECT_EQ(g.Sounds(GameCore::SOUND_WIN_BIG), 1);
}

TEST(MapGoals, TheRewardIsDrawnEvenlyFromItsRange) {
    struct Case {
        int unlocked, base;
    };
    const Case cases[] = {{0, 8000}, {5, 18000}, {100, 208000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unlocked) + " unlocked");
        GamePersistence record;
        record.levels.assign(100, Level(1));
        for (int i = 0; i < c.unlocked; ++i) record.levels[static_cast<size_t>(i)].locked = false;
        ASSERT_EQ(SuperChest::RewardBase(record), c.base);
        eng::Random random(11);
        int low = 0, high = 0, lowest = 5 * c.base, highest = 0;
        for (int i = 0; i < 4000; ++i) {
            const int r = SuperChest::DrawReward(random, record);
            lowest = std::min(lowest, r);
            highest = std::max(highest, r);
            (r < 4 * c.base ? low : high) += 1;
        }
        EXPECT_GE(lowest, 3 * c.base);
        EXPECT_LE(highest, 5 * c.base - 1);
        EXPECT_NEAR(low, 2000, 150) << "both halves of the range alike";
        EXPECT_LT(lowest, 3 * c.base + c.base / 50) << "the range is used to its ends";
        EXPECT_GT(highest, 5 * c.base - c.base / 50);
    }
    // A record with absurdly many unlocked levels still pays an amount a balance holds.
    GamePersistence huge;
    huge.levels.assign(2'000'000, Level(1));
    for (Level& l : huge.levels) l.locked = false;
    eng::Random random(3);
    EXPECT_GT(SuperChest::DrawReward(random, huge), 0);
}

}  // namespace
