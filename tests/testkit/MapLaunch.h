#pragma once
// A returning player's game on the first world's map, reached as a player
// reaches it (the title's Play, then the chooser's first tab) on the data
// folder `dir`; a second one on the same folder is the next launch.
// `prepare` changes the record (then saved) and the edition first.

#include <filesystem>
#include <memory>

#include "core/GameCore.h"
#include "map/GameMapModel.h"
#include "save/GamePersistence.h"
#include "testkit/GameFixture.h"
#include "testkit/GameLaunch.h"

struct MapLaunch {
    using Prepare = GameLaunch::Prepare;
    std::unique_ptr<GameLaunch> game;
    GameCore* core = nullptr;
    GameMapModel* map = nullptr;
    bool ok = false;  // on the map, and the map built

    explicit MapLaunch(const std::filesystem::path& dir, const Prepare& prepare = {}) {
        game = std::make_unique<GameLaunch>(dir, AMBERTILES_DATA_DIR);
        if (!game->ReachMapAsReturningPlayer(prepare)) return;
        core = &game->core();
        map = dynamic_cast<GameMapModel*>(core->modelMap);
        ok = map && map->isInitialized;
    }

    eng::Engine& engine() { return *game->engine; }
    GamePersistence& record() { return *GamePersistence::current; }
    // The record as the preferences store holds it now.
    GamePersistence Stored() { return StoredRecord(engine()); }
    int Sounds(int index) { return SoundsPlayed(engine(), *core, index); }
};
