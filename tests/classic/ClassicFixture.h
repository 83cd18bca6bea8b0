#pragma once
// The whole game headless with the classic screen up, as the title's
// Classic button and the world chooser leave it: the real main scene, the
// saved record in a preferences file, scripted ads. Buttons are pressed by
// taps on their objects' centres, as a finger would.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "classic/ClassicModeLevelDetail.h"
#include "classic/ClassicModeLevelHolder.h"
#include "classic/ClassicModeModel.h"
#include "classic/ClassicPanels.h"
#include "core/GameCore.h"
#include "engine/Debug.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "testkit/GameFixture.h"

class ClassicFixture : public GameFixture {
protected:
    explicit ClassicFixture(eng::Backends backends = {}) : GameFixture(std::move(backends)) {}

    void SetUp() override {
        ASSERT_TRUE(game.ReachMainScene());
        game.engine->Step(1.0f / 60);  // start-up
        classic = dynamic_cast<ClassicModeModel*>(core().modelClassicMode);
        ASSERT_NE(classic, nullptr);
        detail = classic->goDetailPanel;
        core().ClickClassicMode();
        core().ChooseWorld(0);  // the chooser's first tab
        Wait(0.6f);
        ASSERT_EQ(core().gameState, GameSettings::GAME_STATE_CLASSIC_MODE_STEP_1);
    }

    void Wait(float seconds) { game.engine->StepSeconds(seconds); }
    // A tap on an object on screen; the name must be the one of an object up now.
    void Tap(eng::GameObject* go) {
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->activeInHierarchy()) << go->name << " is not on screen";
        const eng::Vec2 at = go->GetComponent<eng::RectTransform>()->ScreenCenter();
        game.engine->input().MouseMove(at);
        game.TapAt(at);
    }
    void Tap(eng::Component* c) { Tap(&c->gameObject()); }
    void Tap(const std::string& name) { Tap(OnScreen(name)); }
    // The object of that name that is on screen (several screens name parts alike).
    eng::GameObject* OnScreen(const std::string& name) { return game.engine->scene().Find(name); }

    // The scene step in a mode (and, for swap, a size), as the step buttons reach it.
    void ReachScenes(int mode, int size = 0) {
        classic->ClickChooseMode(mode);
        if (mode == 0) classic->ClickChooseSize(size);
        Wait(0.6f);
    }
    ClassicModeLevelHolder* Cell(int i) { return classic->classicLevelHolders[static_cast<size_t>(i)]; }
    // Opens the detail of grid cell `i`, as a tap on it does, once the fade has ended.
    void OpenDetail(int i) {
        classic->ClickLevel(Cell(i));
        Wait(0.6f);
    }

    ClassicModeModel* classic = nullptr;
    ClassicModeLevelDetail* detail = nullptr;
};
