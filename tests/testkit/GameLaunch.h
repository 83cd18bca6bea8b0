#pragma once
// A headless run of the whole game on the stepped clock: the launch scene,
// the main scene with the generated data, the preferences file in a data
// folder that survives from one launch to the next, scripted ads.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/BaseGameConfig.h"
#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "engine/Engine.h"
#include "desktop/FilePreferences.h"
#include "headless/Headless.h"
#include "engine/Input.h"
#include "engine/SceneLoader.h"
#include "engine/UI.h"
#include "scene/Scenes.h"

struct GameLaunch {
    eng::ScriptedAds* ads = nullptr;
    std::unique_ptr<eng::Engine> engine;

    // Back ends the caller brings (a GLES renderer for screenshots, a phone's
    // device) are kept; the preferences and device it leaves empty are filled
    // here, and the ads are always the scripted ones.
    GameLaunch(const std::filesystem::path& dataDir, const std::filesystem::path& resourceDir,
               eng::Backends b = {}) {
        if (!b.prefs) b.prefs = std::make_unique<eng::FilePreferences>(dataDir, "Glimmerdell");
        auto sdk = std::make_unique<eng::ScriptedAds>();
        ads = sdk.get();
        b.ads = std::move(sdk);
        if (!b.device) b.device = std::make_unique<eng::HeadlessDevice>(resourceDir);
        engine = std::make_unique<eng::Engine>(
            eng::EngineDesc{.dataDir = dataDir, .resourceDir = resourceDir, .randomSeed = 7}, std::move(b));
        AppSettings settings;
        settings.dataDir = dataDir;
        settings.resourceDir = resourceDir;
        RegisterScenes(*engine, settings);
        engine->scenes().LoadScene(kLaunchSceneIndex);
    }

    // Frames until the main scene is up (its loader's assets finished first).
    bool ReachMainScene(int maxFrames = 400) {
        for (int i = 0; i < maxFrames && engine->scene().name() != "Main"; ++i) {
            engine->scenes().WaitForAssets();
            engine->Step(1.0f / 60);
        }
        return engine->scene().name() == "Main";
    }
    GameCore& core() { return *engine->scene().FindObjectOfType<GameCore>(true); }
    // The object of that name on screen, else the first of that name (panels share field names).
    eng::GameObject* Find(const std::string& name) {
        if (eng::GameObject* shown = engine->scene().Find(name)) return shown;
        return engine->scene().FindIncludingInactive(name);
    }
    float GroupAlpha(const std::string& name) {
        eng::GameObject* go = Find(name);
        auto* g = go ? go->GetComponent<eng::CanvasGroup>() : nullptr;
        return g ? g->alpha : -1;
    }
    bool TitleInteractive() {
        eng::GameObject* play = Find("goButtonPlay");
        return play && play->activeInHierarchy() && GroupAlpha("goButtonPlay") >= 1;
    }
    // From the launch to the first world's map as a returning player: the
    // title's Play, then the first world's tab of the chooser that comes up.
    // `prepare` changes the record (saved before Play) and the edition first.
    using Prepare = std::function<void(GamePersistence&, BaseGameConfig&)>;
    bool ReachMapAsReturningPlayer(const Prepare& prepare = {}) {
        if (!ReachMainScene()) return false;
        if (!engine->StepUntil([&] { return TitleInteractive(); }, 1.0f / 60, 600)) return false;
        GamePersistence& record = *GamePersistence::current;
        record.firstPlayClicked = true;
        record.lastDailyReward = engine->device().Now().yyyymmdd();  // today's chest taken
        if (prepare) prepare(record, *core().gameConfig);
        SaveLoad::Save(engine->prefs());
        Tap("goButtonPlay");
        engine->StepSeconds(1.5f);
        Tap("worldTab1");
        engine->StepSeconds(1.5f);
        // A record whose daily chest is due meets it on the map: put away unopened, it waits for the next run.
        if (core().gameState == GameSettings::GAME_STATE_LEVEL_SELECT_DAILY_CHEST) {
            PressBack();
            engine->StepSeconds(0.6f);
        }
        return core().gameState == GameSettings::GAME_STATE_LEVEL_SELECT;
    }

    // A tap on a UI object's centre, as a player's finger would make it.
    void Tap(const std::string& name) {
        auto* rect = Find(name)->GetComponent<eng::RectTransform>();
        eng::Vec2 at = rect->ScreenCenter();
        engine->input().MouseMove(at);
        TapAt(at);
    }
    // A finger down at a screen point for one frame, then up for one.
    void TapAt(eng::Vec2 at) {
        engine->input().PointerDown(0, at);
        engine->Step(1.0f / 60);
        engine->input().PointerUp(0, at);
        engine->Step(1.0f / 60);
    }
    // The back key (Escape) pressed for one frame and let go.
    void PressBack() {
        engine->input().KeyDown(eng::KeyCode::Escape);
        engine->Step(1.0f / 60);
        engine->input().KeyUp(eng::KeyCode::Escape);
        engine->Step(1.0f / 60);
    }
    int EventCount(const std::string& name) const {
        int n = 0;
        for (auto& e : ads->events) n += e.name == name;
        return n;
    }
};
