#pragma once
// The whole game headless with the map on screen, as a returning player sees
// it, and the map's panels built by the real scene. Panels are opened the way
// the map opens them (the level detail as a tapped holder would) and pressed
// by taps on their named buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "core/BasicCanvasFader.h"
#include "core/GameCore.h"
#include "engine/Debug.h"
#include "map/GameLevelDetail.h"
#include "map/GameMapModel.h"
#include "map/MapPanels.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "testkit/GameFixture.h"

class MapPanelsFixture : public GameFixture {
protected:
    explicit MapPanelsFixture(eng::Backends backends = {}) : GameFixture(std::move(backends)) {}

    void SetUp() override {
        ASSERT_TRUE(game.ReachMainScene());
        game.engine->Step(1.0f / 60);  // start-up
        map = game.engine->scene().FindObjectOfType<GameMapModel>(true);
        ASSERT_NE(map, nullptr);
        detail = map->goDetailPanel;
        ASSERT_NE(detail, nullptr);
        core().goTitleCanvas->GetComponent<BasicCanvasFader>()->FadePanel(false);
        core().goMapCanvas->GetComponent<BasicCanvasFader>()->FadePanel(true);
        // Today's daily chest taken: closing a first level detail brings no chest.
        record().lastDailyReward = game.engine->device().Now().yyyymmdd();
        map->Initialize();
        map->ShowMap();
        core().gameState = GameSettings::GAME_STATE_LEVEL_SELECT;
        Wait(0.6f);
    }

    void Wait(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) Step();
    }
    void Tap(const std::string& name) {
        eng::GameObject* go = game.Find(name);
        ASSERT_NE(go, nullptr) << name;
        ASSERT_TRUE(go->activeInHierarchy()) << name << " is not on screen";
        game.Tap(name);
    }
    void PressBack() { game.PressBack(); }
    using GameFixture::Shown;
    bool Shown(const std::string& name) { return Shown(game.Find(name)); }

    // Opens the detail as a tapped holder does, once the fade has ended.
    void OpenDetail(int levelIndex) {
        map->gameActive = false;
        detail->InitLevelDetail(levelIndex);
        detail->FadePanel(true);
        core().gameState = GameSettings::GAME_STATE_LEVEL_SELECT_LEVEL_DETAIL;
        Wait(0.6f);
    }

    GameMapModel* map = nullptr;
    GameLevelDetail* detail = nullptr;
};
