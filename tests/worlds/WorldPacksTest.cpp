// The core's pack routines on the real web client against a loopback server
// serving the built packs, with the pack cache in the game's temporary data
// folder: a download and the switch to its world, a cached world opened
// without the network, failed downloads falling back to the first world,
// wrong bytes refused, the emptied cache, no content server, a second choice
// while a world opens, and a game torn down in the middle of a download.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Debug.h"
#include "engine/Pack.h"
#include "testkit/LocalHttpServer.h"
#include "worlds/WorldsGame.h"

namespace {

using S = GameSettings;

// Every world open in the record, so each tab loads its world at once.
void AllWorldsOpen(GamePersistence& r) { r.mapsUnlocked.assign(r.mapsUnlocked.size(), true); }

// Pack files in the cache folder (no temporary or half file among them).
std::vector<std::string> CachedFiles(WorldsGame& game) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(game.engine->packs().cacheDir(), ec))
        names.push_back(e.path().filename().string());
    return names;
}

TEST(WorldPacks, ADownloadShowsItsBarThenSwitchesToTheWorldAndACachedVisitNeedsNoServer) {
    WorldsGame game(AllWorldsOpen);
    ASSERT_TRUE(game.started());
    LocalHttpServer server;
    game.ServeWorlds(server);
    const std::string setPath = std::string(WorldsGame::kZips) + game.SetName(1);
    server.Serve(setPath, LocalHttpServer::Response{200, BuiltPack(game.SetName(1)), true});  // held after half
    game.ChooserOverMap();
    eng::LogCapture log;
    game.TapTab(1);
    EXPECT_TRUE(log.Contains("World NOT Cached: 1"));
    EXPECT_EQ(game.core().bundleState[1], S::BUNDLE_STATE_LOADING);
    game.engine->StepSeconds(0.6f);
    EXPECT_TRUE(game.Shows("goWorldDownloadPanel"));
    auto* bar = game.Find("sliderDownloading")->GetComponent<eng::Slider>();
    ASSERT_TRUE(StepUntilWall(*game.engine, [&] { return bar->value() > 0.3f; }));
    EXPECT_LT(bar->value(), 0.7f) << "the bar follows the set pack, half sent";
    EXPECT_EQ(game.core().currentMap, 0);

    server.Release();
    ASSERT_TRUE(game.SettleLoad());
    EXPECT_EQ(game.core().gameState, S::GAME_STATE_LEVEL_SELECT);
    EXPECT_EQ(game.core().currentMap, 1);
    EXPECT_EQ(game.core().bundleState[1], S::BUNDLE_STATE_LOADED);
    EXPECT_TRUE(WorldsGame::HoldsScene(game.core().currentSetBundle, 20));
    EXPECT_TRUE(WorldsGame::HoldsScene(game.core().currentIconBundle, 20));
    EXPECT_EQ(game.map.Count("BuildMap 1"), 1);
    EXPECT_FALSE(game.Shows("goWorldDownloadPanel"));
    EXPECT_FALSE(game.core().goWorldChooserCanvas->activeSelf());

    // Back to the first world, then world 2 again: from the cache, no panel, no request.
    game.ChooserOverMap();
    game.TapTab(0);
    ASSERT_TRUE(game.SettleLoad());
    EXPECT_EQ(game.core().currentMap, 0);
    EXPECT_TRUE(WorldsGame::HoldsScene(game.core().currentSetBundle, 0));
    const int hits = game.Hits(server, 1);
    game.ChooserOverMap();
    log.Clear();
    game.TapTab(1);
    EXPECT_TRUE(log.Contains("World is Cached: 1"));
    bool panelSeen = false;
    StepUntilWall(*game.engine, [&] {
        panelSeen = panelSeen || game.Shows("goWorldDownloadPanel");
        return !game.core().LoadingWorld();
    });
    EXPECT_FALSE(panelSeen);
    EXPECT_EQ(game.core().currentMap, 1);
    EXPECT_EQ(game.Hits(server, 1), hits);
}

TEST(WorldPacks, AFailedDownloadShowsTheErrorPanelAndFallsBackToTheFirstWorld) {
    struct Case {
        const char* what;
        int onShow;  // the world on show when world 4 (index 3) is chosen
        std::function<void(WorldsGame&, LocalHttpServer&)> breakIt;
        const char* logged;
    };
    const Case cases[] = {
        {"404", 0,
         [](WorldsGame& g, LocalHttpServer& s) { s.Serve(std::string(WorldsGame::kZips) + g.SetName(3), {404, "gone"}); },
         "LogError: error : Unable to download set[3]: "},
        {"nobody listens", 0,
         [](WorldsGame& g, LocalHttpServer&) {
             LocalHttpServer closed;  // its port is free again once it goes
             g.core().ASSET_BUNDLE_ROOT = closed.Url(WorldsGame::kZips);
         },
         "LogError: error : Unable to download set[3]: "},
        {"world 2 on show, 404", 1,
         [](WorldsGame& g, LocalHttpServer& s) { s.Serve(std::string(WorldsGame::kZips) + g.SetName(3), {404, "gone"}); },
         "LogError: error : Unable to download set[3]: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldsGame game(AllWorldsOpen);
        ASSERT_TRUE(game.started());
        LocalHttpServer server;
        game.ServeWorlds(server);
        if (c.onShow) {
            game.ChooserOverMap();
            game.TapTab(c.onShow);
            ASSERT_TRUE(game.SettleLoad());
            ASSERT_EQ(game.core().currentMap, c.onShow);
        }
        c.breakIt(game, server);
        game.ChooserOverMap();
        eng::LogCapture log;
        game.TapTab(3);
        ASSERT_TRUE(game.SettleLoad());
        EXPECT_EQ(log.Count(c.logged), 1);
        EXPECT_TRUE(game.Shows("goWorldDownloadErrorPanel"));
        EXPECT_FALSE(game.Shows("goWorldDownloadPanel"));
        EXPECT_EQ(game.core().gameState, S::GAME_STATE_WORLD_CHOOSER) << "the chooser stays";
        EXPECT_EQ(game.core().bundleState[3], S::BUNDLE_STATE_LOADING);
        EXPECT_EQ(game.core().bundleState[0], S::BUNDLE_STATE_LOADED);
        EXPECT_TRUE(WorldsGame::HoldsScene(game.core().currentSetBundle, 0));
        EXPECT_TRUE(WorldsGame::HoldsScene(game.core().currentIconBundle, 0));
        EXPECT_EQ(game.core().currentMap, 0) << "the screen follows the open packs";
        EXPECT_FALSE(game.SetCached(3));
        EXPECT_FALSE(game.Tab(1).button->interactable) << "the tabs rest until the chooser is shown again";

        // The error panel's back button leaves the chooser, which closes as ever.
        game.Click("buttonWorldErrorBack");
        game.engine->StepSeconds(0.6f);
        EXPECT_FALSE(game.Shows("goWorldDownloadErrorPanel"));
        game.Click("buttonWorldChooserBack");
        EXPECT_EQ(game.core().gameState, S::GAME_STATE_LEVEL_SELECT);
    }
}

TEST(WorldPacks, BytesThatDoNotMatchTheVersionAreRefusedAndNothingIsCached) {
    WorldsGame game(AllWorldsOpen);
    ASSERT_TRUE(game.started());
    LocalHttpServer server;
    game.ServeWorlds(server);
    // World 4's set pack under world 3's name: a real pack, of another version.
    server.Serve(std::string(WorldsGame::kZips) + game.SetName(2), BuiltPack(game.SetName(3)));
    game.ChooserOverMap();
    eng::LogCapture log;
    game.TapTab(2);
    ASSERT_TRUE(game.SettleLoad());
    EXPECT_EQ(log.Count("LogError: error : Unable to download set[2]: "), 1);
    EXPECT_TRUE(log.Contains("does not match version"));
    EXPECT_TRUE(game.Shows("goWorldDownloadErrorPanel"));
    EXPECT_FALSE(game.SetCached(2));
    EXPECT_EQ(game.core().currentMap, 0);
    EXPECT_TRUE(WorldsGame::HoldsScene(game.core().currentSetBundle, 0));
    for (const std::string& name : CachedFiles(game))
        EXPECT_TRUE(name.ends_with(".pack")) << name << ": only whole, verified packs stay in the cache";
}

TEST(WorldPacks, AfterTheCacheIsEmptiedTheNextVisitDownloadsBothPacksAgain) {
    WorldsGame game(AllWorldsOpen);
    ASSERT_TRUE(game.started());
    LocalHttpServer server;
    game.ServeWorlds(server);
    game.ChooserOverMap();
    game.TapTab(1);
    ASSERT_TRUE(game.SettleLoad());
    ASSERT_EQ(game.core().currentMap, 1);
    const int hits = game.Hits(server, 1);

    game.core().PurgeBundleCache();
    EXPECT_EQ(game.core().bundleState[1], S::BUNDLE_STATE_NOT_LOADED);
    EXPECT_EQ(game.core().bundleState[0], S::BUNDLE_STATE_LOADED);
    EXPECT_TRUE(WorldsGame::HoldsScene(game.core().currentSetBundle, 0));
    EXPECT_TRUE(WorldsGame::HoldsScene(game.core().currentIconBundle, 0));
    EXPECT_EQ(game.core().currentMap, 0) << "the map follows the first world's packs";
    EXPECT_FALSE(game.SetCached(1));

    game.ChooserOverMap();
    eng::LogCapture log;
    game.TapTab(1);
    EXPECT_TRUE(log.Contains("World NOT Cached: 1"));
    ASSERT_TRUE(game.SettleLoad());
    EXPECT_EQ(game.core().currentMap, 1);
    // Icons twice (the download fills the cache, the open reads it) and the set once, as the first time.
    EXPECT_EQ(game.Hits(server, 1), 2 * hits);
}

TEST(WorldPacks, WithoutAContentServerOnlyCachedWorldsOpen) {
    WorldsGame game(AllWorldsOpen);
    ASSERT_TRUE(game.started());
    {
        LocalHttpServer server;
        game.ServeWorlds(server);
        game.ChooserOverMap();
        game.TapTab(1);
        ASSERT_TRUE(game.SettleLoad());
        game.ChooserOverMap();
        game.TapTab(0);
        ASSERT_TRUE(game.SettleLoad());
    }
    game.core().ASSET_BUNDLE_ROOT.clear();
    game.ChooserOverMap();
    EXPECT_TRUE(game.Tab(1).button->interactable) << "its packs are in the cache";
    EXPECT_EQ(game.Tab(1).worldText->text, "0 / 60");
    EXPECT_FALSE(game.Tab(2).button->interactable);
    eng::LogCapture log;
    game.TapTab(1);
    ASSERT_TRUE(game.SettleLoad());
    EXPECT_TRUE(log.Contains("World is Cached: 1"));
    EXPECT_EQ(game.core().currentMap, 1);
    EXPECT_TRUE(WorldsGame::HoldsScene(game.core().currentSetBundle, 20));

    // A world neither cached nor fetchable, chosen all the same, fails with a reason.
    game.ChooserOverMap();
    log.Clear();
    game.core().ChooseWorld(2);
    EXPECT_EQ(log.Count("LogError: error : Unable to download world 2: no content server is set"), 1);
    EXPECT_TRUE(game.Shows("goWorldDownloadErrorPanel"));
    EXPECT_EQ(game.core().currentMap, 0);
}

TEST(WorldPacks, ASecondChoiceWhileAWorldDownloadsStartsNoSecondLoad) {
    WorldsGame game(AllWorldsOpen);
    ASSERT_TRUE(game.started());
    LocalHttpServer server;
    game.ServeWorlds(server);
    server.Serve(std::string(WorldsGame::kZips) + game.SetName(1),
                 LocalHttpServer::Response{200, BuiltPack(game.SetName(1)), true});
    game.ChooserOverMap();
    game.TapTab(1);
    game.engine->StepSeconds(0.5f);
    ASSERT_TRUE(game.core().LoadingWorld());
    // The back key closes the chooser over the download; shown again, its tabs rest.
    game.PressBack();
    EXPECT_EQ(game.core().gameState, S::GAME_STATE_LEVEL_SELECT);
    game.ChooserOverMap();
    EXPECT_FALSE(game.Tab(2).button->interactable);
    EXPECT_TRUE(game.Shows("goWorldDownloadPanel")) << "the running download keeps its panel";
    eng::LogCapture log;
    game.core().ChooseWorld(2);
    EXPECT_TRUE(log.Contains("LogError: warning : World 2 chosen while world 1 is still opening"));
    EXPECT_FALSE(log.Contains("BeginBundleLoad: 2"));
    EXPECT_EQ(game.core().loadingMap, 1);

    server.Release();
    ASSERT_TRUE(game.SettleLoad());
    EXPECT_EQ(game.core().currentMap, 1);
    EXPECT_EQ(game.Hits(server, 2), 0);
}

TEST(WorldPacks, AGameTornDownDuringADownloadLeavesNoRoutineBehind) {
    LocalHttpServer server;
    {
        WorldsGame game(AllWorldsOpen);
        ASSERT_TRUE(game.started());
        game.ServeWorlds(server);
        server.Serve(std::string(WorldsGame::kZips) + game.SetName(1),
                     LocalHttpServer::Response{200, BuiltPack(game.SetName(1)), true});
        game.ChooserOverMap();
        game.TapTab(1);
        game.engine->StepSeconds(0.5f);
        ASSERT_TRUE(game.core().LoadingWorld());
        game.engine->scene().Destroy(&game.core().gameObject());
        game.engine->Step(1.0f / 60);
        server.Release();
        for (int i = 0; i < 120; ++i) game.engine->Step(1.0f / 60);  // the fetch ends with no core to resume
    }
    SUCCEED();
}

}  // namespace
