#pragma once
// The whole game headless with the real web client, a loopback server that
// serves the built world packs, and the pack cache in the game's temporary
// data folder; the map and the puzzle are the core tests' fakes (so a
// world switch is seen as the map's BuildMap). The record is prepared
// before the launch: a returning player with whatever `edit` changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "content/BaseGameConfig.h"
#include "core/FakeScreens.h"
#include "core/GameSettings.h"
#include "desktop/WebClient.h"
#include "save/SaveLoad.h"
#include "testkit/LocalHttpServer.h"
#include "testkit/NetworkWait.h"
#include "worlds/WorldPanels.h"

// Stars earned in world `world`: the first `stars` masteries, level by level.
inline void GiveStars(GamePersistence& record, int world, int stars) {
    for (int k = 0; k < stars; ++k) record.levels[static_cast<size_t>(world * 20 + k / 3)].masteries[k % 3].completed = true;
}

inline std::string ReturningRecord(const std::function<void(GamePersistence&)>& edit) {
    std::shared_ptr<GamePersistence> record = SaveLoad::NewRecord(5);
    record->firstPlayClicked = true;
    record->firstSession = false;
    record->lastDailyReward = eng::HeadlessDevice{}.now.yyyymmdd();  // today's daily chest taken
    if (edit) edit(*record);
    return SaveLoad::ToText(*record);
}

inline eng::Backends WithWebClient(eng::Backends b) {
    b.web = eng::MakeWebClient();
    return b;
}

class WorldsGame : public FakesAndStore, public GameLaunch {
public:
    static constexpr const char* kZips = "/ambertiles-zips/";

    explicit WorldsGame(const std::function<void(GamePersistence&)>& edit = {})
        : GameLaunch(dir.path, AMBERTILES_DATA_DIR, WithWebClient(MemoryStore(ReturningRecord(edit)))) {
        if (!ReachMainScene()) return;
        UseQuickRetries(engine->packs());
        engine->Step(1.0f / 60);  // start-up
        map.core = puzzle.core = &core();
        map.character = engine->scene().CreateObject("FakeMapCharacter");
        core().modelMap = &map;
        core().modelPuzzle = &puzzle;
        chooser = dynamic_cast<GameWorldChooser*>(core().modelWorldChooser);
    }

    bool started() { return engine->scene().name() == "Main" && chooser; }
    GamePersistence& record() { return *GamePersistence::current; }
    std::string Stored() const { return prefs->GetString(SaveLoad::kSaveKey).value_or(""); }
    const BaseGameConfig& config() { return *core().gameConfig; }
    const std::string& SetName(int world) { return config().ASSET_BUNDLE_SET_NAMES[static_cast<size_t>(world)]; }
    const std::string& IconName(int world) { return config().ASSET_BUNDLE_ICON_NAMES[static_cast<size_t>(world)]; }

    // The content root on `server`, serving every downloaded world's two packs.
    void ServeWorlds(LocalHttpServer& server) {
        for (int w = 1; w < config().TOTAL_ART_SETS; ++w) {
            server.Serve(kZips + SetName(w), BuiltPack(SetName(w)));
            server.Serve(kZips + IconName(w), BuiltPack(IconName(w)));
        }
        core().ASSET_BUNDLE_ROOT = server.Url(kZips);
    }
    int Hits(LocalHttpServer& server, int world) {
        return server.Hits(kZips + SetName(world)) + server.Hits(kZips + IconName(world));
    }

    // The chooser over the map, as the title's Play opens it for a returning player.
    void ChooserOverMap() {
        core().gameState = GameSettings::GAME_STATE_LEVEL_SELECT;
        core().ShowWorldChooser();
        engine->StepSeconds(0.6f);
    }
    GameWorldTab& Tab(int world) { return *chooser->tabs().at(static_cast<size_t>(world)); }
    // The chooser over the map, the world's tab, and frames until the world is open or has failed.
    bool OpenWorld(int world) {
        ChooserOverMap();
        TapTab(world);
        return SettleLoad();
    }
    // Whether the cache holds the world's set pack at its version under the content root.
    bool SetCached(int world) {
        return engine->packs().IsCached(core().ASSET_BUNDLE_ROOT + SetName(world),
                                        config().ASSET_BUNDLE_SET_HASH[static_cast<size_t>(world)]);
    }
    void TapTab(int world) {
        Find(GameWorldChooser::TabName(world))->GetComponent<eng::Button>()->Click();
    }
    void Click(const std::string& name) { Find(name)->GetComponent<eng::Button>()->Click(); }
    bool Shows(const std::string& name) {
        eng::GameObject* go = Find(name);
        return go && go->activeInHierarchy();
    }
    // Frames until the chooser has gone (a world opened) or the error panel is up.
    bool SettleLoad() {
        bool done = StepUntilWall(*engine, [&] { return !core().LoadingWorld(); });
        engine->StepSeconds(0.6f);
        return done;
    }
    // Whether a pack is the first world's (its pictures are scenes 0 to 19) or world w's.
    static bool HoldsScene(const eng::ContentPackPtr& pack, int scene) {
        return pack && pack->Contains(std::to_string(scene));
    }

    GameWorldChooser* chooser = nullptr;
};
