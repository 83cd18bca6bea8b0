#pragma once
// What the tests of a whole headless game read back from it, and the fixture
// that most of them start from: the game in a data folder of its own,
// launched by GameLaunch. The fixture leaves reaching a screen, waiting and
// tapping to the tests' own fixtures, which differ in how they do it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/GameCore.h"
#include "engine/Engine.h"
#include "headless/Headless.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "testkit/GameLaunch.h"
#include "testkit/TempDir.h"

// The saved record as the preferences store holds it now; a missing or
// unreadable one fails the test and reads as a fresh record.
inline GamePersistence StoredRecord(eng::Engine& engine) {
    GamePersistence stored;
    auto text = engine.prefs().GetString(SaveLoad::kSaveKey);
    EXPECT_TRUE(text.has_value());
    if (text) {
        EXPECT_TRUE(SaveLoad::FromText(*text, stored));
    }
    return stored;
}

// How often the game's sound effect `index` (GameCore::SOUND_...) has played.
inline int SoundsPlayed(eng::Engine& engine, const GameCore& core, int index) {
    const std::string& clip = core.soundEffects.at(static_cast<size_t>(index))->clip->name;
    const auto& played = engine.audio().played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](auto& p) { return p.clip == clip; }));
}

// A phone: the review button sends the player to the store there only.
class AndroidDevice : public eng::HeadlessDevice {
public:
    using HeadlessDevice::HeadlessDevice;
    std::string PlatformName() const override { return "Android"; }
};

class GameFixture : public ::testing::Test {
protected:
    explicit GameFixture(eng::Backends backends = {}) : game(dir.path, AMBERTILES_DATA_DIR, std::move(backends)) {}

    GameCore& core() { return game.core(); }
    GamePersistence& record() { return *GamePersistence::current; }
    void Step() { game.engine->Step(1.0f / 60); }
    bool Shown(const eng::GameObject* go) const { return go && go->activeInHierarchy(); }
    bool Shown(const eng::Component* c) const { return c && c->gameObject().activeInHierarchy(); }

    GamePersistence Stored() { return StoredRecord(*game.engine); }
    int Sounds(int index) { return SoundsPlayed(*game.engine, core(), index); }
    // What the device was asked to open (the store's pages, the like page).
    std::vector<std::string> OpenedUrls() { return dynamic_cast<eng::HeadlessDevice&>(game.engine->device()).openedUrls; }

    // Removed after the game (and its preferences writer) has gone.
    TempDir dir;
    GameLaunch game;
};
