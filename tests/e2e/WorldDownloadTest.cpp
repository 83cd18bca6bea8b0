// A world downloaded as a player meets it, on the GLES renderer over the
// offscreen driver against a loopback server serving the packs this build
// made. A returning player with 20 stars in the first world and the second
// still closed taps Play, picks the first world in the chooser, scrolls the
// map to its top and taps the gate: it opens, and the next tap on it brings
// the chooser back with world 2's tab enabled. That tab starts the download,
// whose bar stands part way while the server holds the set pack half sent
// and full once it is let go, and world 2's map follows with its own picture
// and music. The open panel (a closed world) and the error panel (a world
// the server does not have) are shot too, at both reference sizes. Then the
// game quits, the server stops, and the next launch opens world 2 from the
// cache.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "content/BaseGameConfig.h"
#include "engine/Debug.h"
#include "testkit/GlesGame.h"
#include "testkit/LocalHttpServer.h"
#include "testkit/NetworkWait.h"
#include "testkit/PanelShots.h"
#include "testkit/PreparedRecord.h"
#include "worlds/WorldPanels.h"

namespace {

using S = GameSettings;
constexpr const char* kZips = "/ambertiles-zips/";

class WorldDownload : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        // 20 stars on the first world: its first ten levels in two modes. World 2
        // is closed; world 3 is open (its tab leads to the error panel below).
        dir = FolderWithReturningPlayer([](GamePersistence& record) {
            record.mapsUnlocked[1] = false;
            record.mapsUnlocked[2] = true;
            record.levelsCompleted = 20;
            for (size_t i = 0; i < 10; ++i) {
                record.levels[i].locked = false;
                for (size_t m = 0; m < 2; ++m) record.levels[i].masteries[m] = {5950, true};
            }
        });
        server = std::make_unique<LocalHttpServer>();
        root = server->Url(kZips);
    }
    std::unique_ptr<GlesGame> Launch() {
        auto game = std::make_unique<GlesGame>(GlesGame::Options{
            .width = GetParam().width, .height = GetParam().height, .dir = dir, .frameSeconds = 1.0f / 20});
        if (!game->engine) return game;
        UseQuickRetries(game->engine->packs());
        // Up to the title, then the content root the shell's --content-root would give.
        EXPECT_TRUE(game->Run("wait 8\n")) << game->error;
        game->core()->ASSET_BUNDLE_ROOT = root;
        return game;
    }
    const BaseGameConfig& Config(GlesGame& game) { return *game.core()->gameConfig; }
    void ServeWorlds(GlesGame& game) {
        for (size_t w = 1; w < Config(game).ASSET_BUNDLE_SET_NAMES.size(); ++w)
            for (const std::string& name : {Config(game).ASSET_BUNDLE_SET_NAMES[w], Config(game).ASSET_BUNDLE_ICON_NAMES[w]})
                server->Serve(kZips + name, BuiltPack(name));
    }
    void Shoot(GlesGame& game, const std::string& script, const std::string& name, const std::string& box) {
        ShootPanel(game, GetParam(), script, name, box, ScreensToKeep());
    }

    std::filesystem::path dir;
    std::unique_ptr<LocalHttpServer> server;
    std::string root;
};

TEST_P(WorldDownload, TheOpenedGateLeadsToWorld2WhichDownloadsBehindItsBarAndLaterOpensFromTheCache) {
    std::unique_ptr<GlesGame> game = Launch();
    if (!game->engine) GTEST_SKIP() << "no offscreen GLES here: " << game->error;
    std::printf("screenshots in %s\n", (ScreensToKeep().empty() ? game->dir : ScreensToKeep()).c_str());
    ServeWorlds(*game);
    const std::string set2 = Config(*game).ASSET_BUNDLE_SET_NAMES[1];
    server->Serve(kZips + set2, LocalHttpServer::Response{200, BuiltPack(set2), true});  // held half sent
    // World 3's set pack is not on the server.
    server->Serve(kZips + Config(*game).ASSET_BUNDLE_SET_NAMES[2], LocalHttpServer::Response{404, "not here"});
    GameCore& core = *game->core();

    // Play: the chooser, with world 2 still closed; the first world's map, scrolled to its top.
    Shoot(*game, "tap @goButtonPlay\nwait 1.5\n", "world-chooser", "goWorldChooserBox");
    ASSERT_EQ(core.gameState, S::GAME_STATE_WORLD_CHOOSER);
    auto& chooser = dynamic_cast<GameWorldChooser&>(*core.modelWorldChooser);
    EXPECT_TRUE(chooser.tabs().at(1)->goLock->activeSelf()) << "world 2 shows its lock";
    ASSERT_TRUE(game->Run("tap @worldTab1\nwait 1\n"
                          "drag 540 300 540 1700 0.4\nwait 1.5\ndrag 540 300 540 1700 0.4\nwait 1.5\n"
                          "drag 540 300 540 1700 0.4\nwait 1.5\n"))
        << game->error;
    ASSERT_EQ(core.gameState, S::GAME_STATE_LEVEL_SELECT);
    ASSERT_EQ(core.currentMap, 0);

    // The gate: open after its shake, and saved so.
    ShootScreen(*game, GetParam(), "tap @MapLockSprite\nwait 3.5\n", "world1-gate-open", ScreensToKeep());
    EXPECT_TRUE(game->Shows("nextWorldPanel"));
    EXPECT_TRUE(game->SavedRecord().mapsUnlocked.at(1));
    // Its next tap: the chooser, world 2's tab now open.
    ASSERT_TRUE(game->Run("tap @MapLockSprite\nwait 1\n")) << game->error;
    ASSERT_EQ(core.gameState, S::GAME_STATE_WORLD_CHOOSER);
    EXPECT_FALSE(chooser.tabs().at(1)->goLock->activeSelf()) << "world 2's lock is gone";

    ASSERT_TRUE(game->Run("tap @worldTab2\nwait 0.6\n")) << game->error;
    auto* bar = game->Find("sliderDownloading")->GetComponent<eng::Slider>();
    ASSERT_TRUE(StepUntilWall(*game->engine, [&] { return bar->value() > 0.3f; }));
    Shoot(*game, "", "world-download-half", "goWorldDownloadPanelBox");
    EXPECT_LT(bar->value(), 0.7f) << "the bar stands where the set pack's bytes stand";
    EXPECT_EQ(core.bundleState[1], S::BUNDLE_STATE_LOADING);

    server->Release();
    ASSERT_TRUE(StepUntilWall(*game->engine, [&] { return bar->value() >= 0.99f; }));
    ShootScreen(*game, GetParam(), "", "world-download-done", ScreensToKeep());
    ASSERT_TRUE(StepUntilWall(*game->engine, [&] { return !core.LoadingWorld(); }));

    ShootScreen(*game, GetParam(), "wait 2.5\n", "world2-map", ScreensToKeep());
    EXPECT_EQ(core.gameState, S::GAME_STATE_LEVEL_SELECT);
    EXPECT_EQ(core.currentMap, 1);
    const eng::SpritePtr& mapPicture = game->Find("levelMap")->GetComponent<eng::SpriteRenderer>()->sprite;
    EXPECT_EQ(mapPicture, Config(*game).mapSprites[1]);
    EXPECT_NE(mapPicture, Config(*game).mapSprites[0]);
    EXPECT_EQ(core.bgMusic->clip, Config(*game).bgClips[1]) << "world 2's music plays";
    EXPECT_TRUE(core.currentSetBundle->Contains("20"));

    // Over world 2's map again: a closed world's tab offers it for coins.
    ASSERT_TRUE(game->Run("key back\nwait 1\ntap @goButtonPlay\nwait 1.5\n")) << game->error;
    Shoot(*game, "tap @worldTab4\nwait 1\n", "world-open", "goWorldOpenPanelBox");
    EXPECT_EQ(core.gameState, S::GAME_STATE_WORLD_OPEN);
    // A world the server does not have: the error panel, and world 1 again under the chooser.
    ASSERT_TRUE(game->Run("tap @buttonWorldOpenBack\nwait 1\ntap @worldTab3\nwait 0.1\n")) << game->error;
    ASSERT_TRUE(StepUntilWall(*game->engine, [&] { return !core.LoadingWorld(); }));
    Shoot(*game, "wait 1\n", "world-error", "goWorldDownloadErrorPanelBox");
    EXPECT_EQ(core.gameState, S::GAME_STATE_WORLD_CHOOSER);
    EXPECT_EQ(core.currentMap, 0);
    ASSERT_TRUE(game->Run("tap @buttonWorldErrorBack\nwait 1\ntap @buttonWorldChooserBack\nwait 1\n")) << game->error;
    EXPECT_EQ(core.gameState, S::GAME_STATE_LEVEL_SELECT);

    // Quit and stop the server: the next launch opens world 2 from the cache.
    game.reset();
    server.reset();
    std::unique_ptr<GlesGame> again = Launch();
    ASSERT_TRUE(again->engine) << again->error;
    eng::LogCapture log;
    ASSERT_TRUE(again->Run("tap @goButtonPlay\nwait 1.5\ntap @worldTab2\nwait 2.5\n")) << again->error;
    EXPECT_TRUE(log.Contains("World is Cached: 1"));
    EXPECT_EQ(again->core()->currentMap, 1);
    EXPECT_EQ(again->core()->gameState, S::GAME_STATE_LEVEL_SELECT);
    EXPECT_FALSE(again->Shows("goWorldDownloadErrorPanel"));
    const eng::SpritePtr& picture = again->Find("levelMap")->GetComponent<eng::SpriteRenderer>()->sprite;
    EXPECT_EQ(picture, Config(*again).mapSprites[1]);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorldDownload, ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
