// The core's pack routines on the real web client against a loopback server
// serving the built packs, with the pack cache in the game's temporary data
// folder: a download and the switch to its world, a cached world opened
// without the network, a server that misbehaves in each way it can (a cut
// ridden out, every other fault falling back to the first world), the
// emptied cache, no content server, a second choice
// while a world opens, and a game torn down in the middle of a download.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Debug.h"
#include "engine/Pack.h"
#include "testkit/LocalHttpServer.h"
#include "worlds/WorldsGame.h"

namespace {

using S = GameSettings;

// The lines a capture holds, for a failure's message: what the game said while it opened a world.
std::string Joined(const eng::LogCapture& log) {
    std::string all;
    for (const std::string& line : log.Lines()) all += line + "\n";
    return all;
}

// Every world open in the record, so each tab loads its world at once.
void AllWorldsOpen(GamePersistence& r) { r.mapsUnlocked.assign(r.mapsUnlocked.size(), true); }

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
    ASSERT_TRUE(game.OpenWorld(0));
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

// World 4's set pack (index 3) served badly, chosen from the chooser over
// the first world's map (or world 2's). A cut is ridden out; every other
// fault ends in the error panel over the first world. After each, the cache
// holds only verified packs and the map still works: world 3, served well,
// opens from the same chooser.
TEST(WorldPacks, AServerThatMisbehavesEndsInTheWorldOrTheErrorPanelOverAWorkingMap) {
    using Response = LocalHttpServer::Response;
    struct Case {
        const char* what;
        // World 4's set pack as the server answers it, given the pack itself and world 3's.
        std::function<Response(const std::string& pack, const std::string& otherPack)> answer;
        const char* error;  // in the log line; empty: the world opens
        int onShow = 0;     // the world on show when world 4 is chosen
        uint64_t maxPackBytes = 64u << 20;
        double stallSeconds = 5;
    };
    const Case cases[] = {
        {"cut halfway: resumed and opened",
         [](const std::string& pack, const std::string&) { return Response{.body = pack, .cuts = {pack.size() / 2}}; },
         ""},
        {"stalled: timed out, retried, then refused",
         [](const std::string& pack, const std::string&) { return Response{.body = pack, .stallAt = pack.size() / 2}; },
         "failed after 3 retries: no data for 0.5 s", 0, 64u << 20, 0.5},
        {"wrong bytes: another version of a real pack",
         [](const std::string&, const std::string& other) { return Response{200, other}; }, "does not match version"},
        {"not found", [](const std::string&, const std::string&) { return Response{404, "gone"}; }, "HTTP 404"},
        {"not found, world 2 on show", [](const std::string&, const std::string&) { return Response{404, "gone"}; },
         "HTTP 404", 1},
        {"server down", nullptr, "failed after 3 retries"},
        {"larger than the limit",
         [](const std::string& pack, const std::string&) { return Response{.body = pack, .sendLength = false}; },
         "larger than", 0, 1u << 20},
        {"redirect to plain http off loopback",
         [](const std::string&, const std::string&) {
             return Response{.status = 302, .location = "http://content.example.com/ambertiles-zips/set"};
         },
         "redirect refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldsGame game(AllWorldsOpen);
        ASSERT_TRUE(game.started());
        LocalHttpServer server;
        game.ServeWorlds(server);
        if (c.onShow) {
            game.ChooserOverMap();
            eng::LogCapture opening;
            game.TapTab(c.onShow);
            ASSERT_TRUE(game.SettleLoad());
            ASSERT_EQ(game.core().currentMap, c.onShow) << Joined(opening);
        }
        const std::string root = game.core().ASSET_BUNDLE_ROOT;
        if (c.answer) {
            server.Serve(std::string(WorldsGame::kZips) + game.SetName(3),
                         c.answer(BuiltPack(game.SetName(3)), BuiltPack(game.SetName(2))));
        } else {
            LocalHttpServer closed;  // its port is free again once it goes
            game.core().ASSET_BUNDLE_ROOT = closed.Url(WorldsGame::kZips);
        }
        game.engine->packs().limits.maxPackBytes = c.maxPackBytes;
        game.engine->packs().downloads.stallSeconds = c.stallSeconds;
        game.ChooserOverMap();
        eng::LogCapture log;
        game.TapTab(3);
        ASSERT_TRUE(game.SettleLoad());
        EXPECT_TRUE(StepUntilCacheSettles(*game.engine, game.engine->packs().cacheDir()));
        ExpectOnlyVerifiedPacks(game.engine->packs().cacheDir());
        if (!*c.error) {
            EXPECT_FALSE(game.Shows("goWorldDownloadErrorPanel"));
            EXPECT_EQ(game.core().gameState, S::GAME_STATE_LEVEL_SELECT);
            EXPECT_EQ(game.core().currentMap, 3) << Joined(log);
            EXPECT_TRUE(WorldsGame::HoldsScene(game.core().currentSetBundle, 60));
            EXPECT_TRUE(game.SetCached(3));
            const std::string path = std::string(WorldsGame::kZips) + game.SetName(3);
            EXPECT_EQ(server.RangesAsked(path).size(), 1u) << "the second request resumed from the cut";
            continue;
        }
        const std::string logged = "LogError: error : Unable to download set[3]: ";
        EXPECT_EQ(log.Count(logged), 1);
        EXPECT_TRUE(log.Contains(c.error)) << "the reason is logged:\n" << Joined(log);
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

        // The game goes on: world 3, served well, opens.
        game.core().ASSET_BUNDLE_ROOT = root;
        game.engine->packs().limits = {};
        UseQuickRetries(game.engine->packs());
        game.ChooserOverMap();
        eng::LogCapture opening;
        game.TapTab(2);
        ASSERT_TRUE(game.SettleLoad());
        EXPECT_EQ(game.core().currentMap, 2) << Joined(opening);
        EXPECT_EQ(game.core().gameState, S::GAME_STATE_LEVEL_SELECT);
        ExpectOnlyVerifiedPacks(game.engine->packs().cacheDir());
    }
}

TEST(WorldPacks, AfterTheCacheIsEmptiedTheNextVisitDownloadsBothPacksAgain) {
    WorldsGame game(AllWorldsOpen);
    ASSERT_TRUE(game.started());
    LocalHttpServer server;
    game.ServeWorlds(server);
    ASSERT_TRUE(game.OpenWorld(1));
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
        ASSERT_TRUE(game.OpenWorld(1));
        ASSERT_TRUE(game.OpenWorld(0));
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
