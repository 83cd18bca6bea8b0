// A world downloaded as a player meets it, on the GLES renderer over the
// offscreen driver against a loopback server serving the packs this build
// made: a returning player with world 2 open taps Play on the title, the
// chooser comes up, world 2's tab starts the download, whose bar stands
// half way while the server holds the set pack half sent, and world 2's map
// follows with its own picture and music. The open panel (a closed world)
// and the error panel (a world the server does not have) are shot too, at
// both reference sizes. Then the game quits and comes back with the server
// gone: world 2 opens from the cache.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "content/BaseGameConfig.h"
#include "engine/Debug.h"
#include "testkit/GlesGame.h"
#include "testkit/LocalHttpServer.h"
#include "testkit/NetworkWait.h"
#include "testkit/PanelShots.h"
#include "testkit/PreparedRecord.h"

namespace {

using S = GameSettings;
constexpr const char* kZips = "/ambertiles-zips/";

class WorldDownload : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        dir = FolderWithReturningPlayer([](GamePersistence& record) {
            record.mapsUnlocked[1] = record.mapsUnlocked[2] = true;
            record.levelsCompleted = 1;
            record.levels[0].masteries[0] = {5950, true};
        });
        root = server.Url(kZips);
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
                server.Serve(kZips + name, BuiltPack(name));
    }
    void Shoot(GlesGame& game, const std::string& script, const std::string& name, const std::string& box) {
        ShootPanel(game, GetParam(), script, name, box, ScreensToKeep());
    }

    std::filesystem::path dir;
    LocalHttpServer server;
    std::string root;
};

TEST_P(WorldDownload, World2DownloadsBehindItsBarOpensWithItsOwnArtAndLaterFromTheCache) {
    std::unique_ptr<GlesGame> game = Launch();
    if (!game->engine) GTEST_SKIP() << "no offscreen GLES here: " << game->error;
    std::printf("screenshots in %s\n", game->dir.c_str());
    ServeWorlds(*game);
    const std::string set2 = Config(*game).ASSET_BUNDLE_SET_NAMES[1];
    server.Serve(kZips + set2, LocalHttpServer::Response{200, BuiltPack(set2), true});  // held half sent
    // World 3's set pack is not on the server.
    server.Serve(kZips + Config(*game).ASSET_BUNDLE_SET_NAMES[2], LocalHttpServer::Response{404, "not here"});

    Shoot(*game, "tap @goButtonPlay\nwait 1.5\n", "world-chooser", "goWorldChooserBox");
    ASSERT_EQ(game->core()->gameState, S::GAME_STATE_WORLD_CHOOSER);

    ASSERT_TRUE(game->Run("tap @worldTab2\nwait 0.6\n")) << game->error;
    auto* bar = game->Find("sliderDownloading")->GetComponent<eng::Slider>();
    ASSERT_TRUE(StepUntilWall(*game->engine, [&] { return bar->value() > 0.3f; }));
    Shoot(*game, "", "world-download-half", "goWorldDownloadPanelBox");
    EXPECT_LT(bar->value(), 0.7f) << "the bar stands where the set pack's bytes stand";
    EXPECT_EQ(game->core()->bundleState[1], S::BUNDLE_STATE_LOADING);

    server.Release();
    ASSERT_TRUE(StepUntilWall(*game->engine, [&] { return bar->value() >= 0.99f; }));
    ShootScreen(*game, GetParam(), "", "world-download-done", ScreensToKeep());
    ASSERT_TRUE(StepUntilWall(*game->engine, [&] { return !game->core()->LoadingWorld(); }));

    ShootScreen(*game, GetParam(), "wait 2.5\n", "world2-map", ScreensToKeep());
    GameCore& core = *game->core();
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
    ASSERT_TRUE(StepUntilWall(*game->engine, [&] { return !game->core()->LoadingWorld(); }));
    Shoot(*game, "wait 1\n", "world-error", "goWorldDownloadErrorPanelBox");
    EXPECT_EQ(core.gameState, S::GAME_STATE_WORLD_CHOOSER);
    EXPECT_EQ(core.currentMap, 0);
    ASSERT_TRUE(game->Run("tap @buttonWorldErrorBack\nwait 1\ntap @buttonWorldChooserBack\nwait 1\n")) << game->error;
    EXPECT_EQ(core.gameState, S::GAME_STATE_LEVEL_SELECT);
    const int hits = server.Hits(kZips + set2);

    // Quit; the server goes; the next launch opens world 2 from the cache.
    game.reset();
    server.Serve(kZips + set2, LocalHttpServer::Response{503, "down"});
    std::unique_ptr<GlesGame> again = Launch();
    ASSERT_TRUE(again->engine) << again->error;
    eng::LogCapture log;
    ASSERT_TRUE(again->Run("tap @goButtonPlay\nwait 1.5\ntap @worldTab2\nwait 2.5\n")) << again->error;
    EXPECT_TRUE(log.Contains("World is Cached: 1"));
    EXPECT_EQ(again->core()->currentMap, 1);
    EXPECT_EQ(again->core()->gameState, S::GAME_STATE_LEVEL_SELECT);
    EXPECT_FALSE(again->Shows("goWorldDownloadErrorPanel"));
    EXPECT_EQ(server.Hits(kZips + set2), hits) << "nothing was asked of the server";
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorldDownload, ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
