#pragma once
// The whole game headless on the stepped clock with a returning player on
// the map, for the daily games' tests: the record prepared before the map
// shows, the map reached as a player reaches it (Play, then the first
// world's tab), and the daily buttons and panels found in the real scene. A
// second DailyGame on the same folder is the next launch.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/GameCore.h"
#include "daily/FindTheCharacter.h"
#include "daily/GuessTheWordButton.h"
#include "daily/GuessTheWordPanel.h"
#include "daily/PrizeSpinnerButton.h"
#include "daily/PrizeSpinnerPanel.h"
#include "engine/Script.h"
#include "headless/Headless.h"
#include "map/GameMapModel.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "testkit/GameLaunch.h"
#include "testkit/MapLaunch.h"
#include "testkit/WorldTaps.h"

struct DailyGame : MapLaunch {
    static constexpr float kFrame = 1.0f / 60;
    using Prepare = std::function<void(GamePersistence&)>;

    PrizeSpinnerButton* spinner = nullptr;
    GamePrizeSpinnerPanel* spinnerPanel = nullptr;
    GuessTheWordButton* guess = nullptr;
    GameGuessTheWord* guessPanel = nullptr;
    GameFindTheCharacter* found = nullptr;

    explicit DailyGame(const std::filesystem::path& dir, const Prepare& prepare = {})
        : MapLaunch(dir, [&](GamePersistence& r, BaseGameConfig&) {
              r.firstSession = false;
              r.backToMapTutorialShown = true;
              if (prepare) prepare(r);
          }) {
        if (!ok) return;
        auto& scene = engine().scene();
        spinner = scene.FindObjectOfType<PrizeSpinnerButton>(true);
        spinnerPanel = scene.FindObjectOfType<GamePrizeSpinnerPanel>(true);
        guess = scene.FindObjectOfType<GuessTheWordButton>(true);
        guessPanel = scene.FindObjectOfType<GameGuessTheWord>(true);
        found = scene.FindObjectOfType<GameFindTheCharacter>(true);
        ok = spinner && spinnerPanel && guess && guessPanel && found;
    }

    int state() const { return game->core().gameState; }
    void Wait(float seconds) { engine().StepSeconds(seconds, kFrame); }
    void Step() { engine().Step(kFrame); }

    // The simulated local clock, moved as the script line "clock +N" moves it.
    eng::HeadlessDevice& device() { return dynamic_cast<eng::HeadlessDevice&>(engine().device()); }
    int64_t NowTicks() { return device().Now().Ticks(); }
    void ClockForward(int64_t seconds) { device().SetNow(device().Now().PlusSeconds(seconds)); }

    bool Shows(const std::string& name) { return Shows(game->Find(name)); }
    // For the objects that share their names with other panels' (panelReward, rewardGroup, ...).
    bool Shows(const eng::GameObject* go) { return go && go->activeInHierarchy(); }
    bool Shows(const eng::Component* c) { return c && c->gameObject().activeInHierarchy(); }
    // A tap on a button as a finger makes it, and the frames its answer takes.
    void Tap(const std::string& name) {
        ASSERT_TRUE(Shows(name)) << name << " is not on screen";
        game->Tap(name);
    }
    void PressBack() { game->PressBack(); }

    int Events(const std::string& name) { return game->EventCount(name); }
    eng::ScriptedAds& ads() { return *game->ads; }

    // A finger that rests on a world object and lifts, the map scrolled so that it is on screen.
    void TapWorld(const eng::GameObject& go) { TapOnMap(engine(), *map, go, kFrame); }

    // The spinner's panel opened from the map's button, once its fade is done.
    void OpenSpinner() {
        Tap("spinnerButton");
        Wait(0.6f);
    }
    // The free spin, and the frames until the wheel stops.
    void SpinToTheStop(const std::string& button = "goSpinButton") {
        Tap(button);
        EXPECT_TRUE(spinnerPanel->bSpinning);
        EXPECT_TRUE(engine().StepUntil([&] { return !spinnerPanel->bSpinning; }, kFrame, 1200));
        Wait(0.6f);
    }
};

// A record whose daily quest of `kind` runs towards `goal`, nothing done yet.
inline void QuestRunning(GamePersistence& record, DailyQuestKind kind, int goal) {
    record.dailyQuestType = static_cast<int>(kind);
    record.dailyQuestGoal = goal;
    record.dailyQuestProgress = 0;
}

// A record whose first `levels` levels are unlocked (the reward base is 8000 + 2000 x levels).
inline void UnlockLevels(GamePersistence& record, int levels) {
    for (size_t i = 0; i < record.levels.size(); ++i) record.levels[i].locked = static_cast<int>(i) >= levels;
}
