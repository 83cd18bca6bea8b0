// The world chooser and its open panel in the real main scene: the tabs as
// the record has them, what a tab's tap does with 19 and 20 stars in the
// world before, the tab of the world on show, buying a world with and
// without the coins, and the back key over the chooser and the open panel.

#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Debug.h"
#include "testkit/LocalHttpServer.h"
#include "worlds/WorldsGame.h"

namespace {

using S = GameSettings;

// Drives the world chooser through taps, clicks and the back key, and reads the outcome from the
// core's state, the log, the saved record and the widgets. A test sets up the record in the
// WorldsGame constructor's callback, serves the packs where a closed world has to take a tap, and
// opens the chooser before tapping. The core's state changes with the input itself, while panels
// are given 0.6 s of engine steps to come or go. World numbers are zero-based throughout.
std::string Text(WorldsGame& game, const std::string& name) { return game.Find(name)->GetComponent<eng::Text>()->text; }
GameWorldTab& Tab(WorldsGame& game, int world) { return game.Tab(world); }
// Matches by clip name, not by slot, over all sounds the engine has recorded as played; two slots
// with the same clip name would be counted together.
int SoundsPlayed(WorldsGame& game, int index) {
    const std::string& clip = game.core().soundEffects[static_cast<size_t>(index)]->clip->name;
    int n = 0;
    for (const auto& p : game.engine->audio().played()) n += p.clip == clip;
    return n;
}

TEST(WorldChooser, TabsShowEachWorldOpenOrClosedWithItsStarsAndWhetherItCanBeFetched) {
    WorldsGame game([](GamePersistence& r) {
        r.mapsUnlocked = {true, true, false, false, false};
        GiveStars(r, 1, 45);
        GiveStars(r, 3, 7);
    });
    ASSERT_TRUE(game.started());
    ASSERT_EQ(game.chooser->tabs().size(), 5u);
    struct Row {
        bool open;
        const char* text;
    };
    // Open or closed follows mapsUnlocked alone: world 3 has 7 stars and is still closed, while
    // world 0 is open with none.
    const Row withServer[] = {{true, "0 / 60"}, {true, "45 / 60"}, {false, "0 / 60"}, {false, "7 / 60"}, {false, "0 / 60"}};
    LocalHttpServer server;
    game.ServeWorlds(server);
    game.ChooserOverMap();
    for (int w = 0; w < 5; ++w) {
        SCOPED_TRACE(w);
        GameWorldTab& tab = Tab(game, w);
        // Object names count from 1, so world 0 sits on worldTab1.
        EXPECT_EQ(tab.gameObject().name, "worldTab" + std::to_string(w + 1));
        EXPECT_EQ(tab.worldTab->sprite, withServer[w].open ? game.chooser->tabEnabledSprite : game.chooser->tabDisabledSprite);
        EXPECT_EQ(tab.goLock->activeSelf(), !withServer[w].open);
        EXPECT_EQ(tab.worldTitle->sprite, game.config().worldTitles[static_cast<size_t>(w)]);
        EXPECT_EQ(tab.worldText->text, withServer[w].text);
        // With a server even a closed world's tab takes taps, since the tap is what opens it for
        // free or offers it for coins.
        EXPECT_TRUE(tab.button->interactable);
    }

    // Without a content server only the first world (built in) and the one
    // on show can open; the others say why and take no taps.
    game.core().ASSET_BUNDLE_ROOT.clear();
    // The chooser is closed and shown again so that its tabs are set up anew, now without a server
    // address.
    game.core().CloseWorldChooser();
    game.ChooserOverMap();
    for (int w = 0; w < 5; ++w) {
        SCOPED_TRACE(w);
        EXPECT_EQ(Tab(game, w).button->interactable, w == 0);
        // World 1 is open in the record and has 45 stars, yet its text gives way to the notice:
        // being unlocked does not help when its packs cannot be fetched.
        EXPECT_EQ(Tab(game, w).worldText->text, w == 0 ? "0 / 60" : GameWorldTab::kNotAvailable);
        EXPECT_EQ(Tab(game, w).goStar->activeSelf(), w == 0);
    }
    // The capture starts just before the tap, so lines logged while the chooser was set up cannot
    // affect the check.
    eng::LogCapture log;
    game.TapTab(1);
    EXPECT_FALSE(log.Contains("BeginBundleLoad")) << "a tab that cannot open its world answers nothing";
}

TEST(WorldChooser, ATabOpensItsWorldForFreeAtTwentyStarsBeforeItAndOffersItForCoinsBelow) {
    struct Case {
        int starsBefore;
        bool freeOpen;
    };
    // The two values sit on either side of the limit: 19 stars still lead to the offer, 20 open
    // the world.
    for (const Case c : {Case{19, false}, Case{20, true}}) {
        SCOPED_TRACE(c.starsBefore);
        WorldsGame game([&](GamePersistence& r) {
            r.mapsUnlocked = {true, true, false, false, false};
            // The stars go to world 1 because world 2 is the one tapped; only the world directly
            // before it is given any.
            GiveStars(r, 1, c.starsBefore);
        });
        ASSERT_TRUE(game.started());
        LocalHttpServer server;
        game.ServeWorlds(server);
        game.ChooserOverMap();
        eng::LogCapture log;
        game.TapTab(2);
        EXPECT_EQ(SoundsPlayed(game, GameCore::SOUND_TAP1), 1);
        EXPECT_EQ(log.Count("Force opening gate for map: 2"), c.freeOpen ? 1 : 0);
        EXPECT_EQ(game.record().mapsUnlocked[2], c.freeOpen);
        // Holds in both cases: below the limit the world stays closed, and the stored text must
        // still equal the record in memory.
        EXPECT_EQ(SaveLoad::ToText(game.record()), game.Stored()) << "what the tap changed is saved";
        if (c.freeOpen) {
            EXPECT_TRUE(log.Contains("BeginBundleLoad: 2"));
            // No engine step has run since the tap, so the load has begun but not finished and the
            // chooser is still the current screen.
            EXPECT_EQ(game.core().gameState, S::GAME_STATE_WORLD_CHOOSER);
            EXPECT_FALSE(Tab(game, 3).button->interactable) << "the tabs rest while the world opens";
        } else {
            EXPECT_FALSE(log.Contains("BeginBundleLoad"));
            EXPECT_EQ(game.core().gameState, S::GAME_STATE_WORLD_OPEN);
            // loadingMap already names the offered world although no load has begun, so it cannot
            // be read as a sign that one is running.
            EXPECT_EQ(game.core().loadingMap, 2);
            game.engine->StepSeconds(0.6f);
            EXPECT_TRUE(game.Shows("goWorldOpenPanel"));
            EXPECT_EQ(Text(game, "textCost"), "1,000,000");
        }
    }
}

TEST(WorldChooser, TheTabOfTheWorldOnShowOnlyClosesTheChooser) {
    WorldsGame game;
    ASSERT_TRUE(game.started());
    // Kept from before the tap to compare with afterwards: the same packs must still be in place,
    // not reloaded ones.
    const eng::ContentPackPtr icons = game.core().currentIconBundle, set = game.core().currentSetBundle;
    game.ChooserOverMap();
    eng::LogCapture log;
    game.TapTab(0);
    EXPECT_EQ(game.core().gameState, S::GAME_STATE_LEVEL_SELECT);
    game.engine->StepSeconds(0.6f);
    EXPECT_FALSE(game.core().goWorldChooserCanvas->activeSelf());
    EXPECT_FALSE(log.Contains("BeginBundleLoad"));
    EXPECT_EQ(game.core().currentIconBundle, icons);
    EXPECT_EQ(game.core().currentSetBundle, set);
    EXPECT_EQ(game.map.Count("BuildMap 0"), 0) << "the map on show is not rebuilt";
}

TEST(WorldChooser, TheOpenPanelSellsTheWorldForCoinsOrSendsThePlayerToTheStore) {
    struct Case {
        int coins;
        bool bought;
    };
    // The price is 1,000,000. With 999,999 the player is one coin short and keeps them all; with
    // 1,500,000 the purchase leaves 500,000.
    for (const Case c : {Case{999999, false}, Case{1500000, true}}) {
        SCOPED_TRACE(c.coins);
        // World 1 is left closed and world 0 gets no stars here, so the tap on tab 1 has to end in
        // the offer, which the ASSERT on the state confirms.
        WorldsGame game([&](GamePersistence& r) { r.totalCoins = c.coins; });
        ASSERT_TRUE(game.started());
        LocalHttpServer server;
        game.ServeWorlds(server);
        game.ChooserOverMap();
        game.TapTab(1);
        game.engine->StepSeconds(0.6f);
        ASSERT_EQ(game.core().gameState, S::GAME_STATE_WORLD_OPEN);
        eng::LogCapture log;
        game.Click("buttonWorldBuy");
        EXPECT_EQ(game.record().mapsUnlocked[1], c.bought);
        EXPECT_EQ(game.record().totalCoins, c.bought ? 500000 : c.coins);
        EXPECT_EQ(SoundsPlayed(game, GameCore::SOUND_SPEND), c.bought ? 1 : 0);
        if (c.bought) {
            EXPECT_EQ(game.core().gameState, S::GAME_STATE_WORLD_CHOOSER);
            EXPECT_EQ(SaveLoad::ToText(game.record()), game.Stored());
            // The event carries the zero-based index: the second world, on worldTab2, is reported
            // as opened_world_1.
            EXPECT_EQ(log.Count("Send to InfluenceMobile: opened_world_1"), 1);
            // Checked without reopening the chooser, so the purchase itself has to refresh the
            // tab.
            EXPECT_EQ(Tab(game, 1).worldTab->sprite, game.chooser->tabEnabledSprite) << "the tab shows the world open";
            EXPECT_FALSE(log.Contains("BeginBundleLoad")) << "bought, not yet loaded: its tab loads it";
            game.engine->StepSeconds(0.6f);
            EXPECT_FALSE(game.Shows("goWorldOpenPanel"));
        } else {
            // The store over the open panel, and back onto it when the store closes.
            EXPECT_EQ(game.core().gameState, S::GAME_STATE_LEVEL_SELECT_SHOP);
            game.engine->StepSeconds(0.6f);
            game.PressBack();
            // The store was entered from the offer, so back must return there and not to the map,
            // even though the store's state is a level select one.
            EXPECT_EQ(game.core().gameState, S::GAME_STATE_WORLD_OPEN);
            EXPECT_TRUE(game.Shows("goWorldOpenPanel"));
            EXPECT_EQ(game.map.Count("ShopClosed"), 0) << "the map under the chooser keeps waiting";
        }
    }
}

TEST(WorldChooser, TheBackKeyClosesTheOpenPanelThenTheChooser) {
    WorldsGame game;
    ASSERT_TRUE(game.started());
    LocalHttpServer server;
    // Needed for the taps below: without a server the tab of a world that is not on show takes
    // none.
    game.ServeWorlds(server);
    struct Press {
        int under;  // the screen the chooser was opened over
    };
    for (const Press p : {Press{S::GAME_STATE_LEVEL_SELECT}, Press{S::GAME_STATE_CLASSIC_MODE_STEP_1}}) {
        SCOPED_TRACE(p.under);
        // The state is set by hand and the chooser shown directly on the core, so the chooser has
        // to remember whichever screen it was opened over. The last back press must restore
        // exactly this value.
        game.core().gameState = p.under;
        game.core().ShowWorldChooser();
        game.engine->StepSeconds(0.6f);
        game.TapTab(1);
        ASSERT_EQ(game.core().gameState, S::GAME_STATE_WORLD_OPEN);
        game.PressBack();
        EXPECT_EQ(game.core().gameState, S::GAME_STATE_WORLD_CHOOSER);
        // Lets the open panel go before the second press, and shows that the first press closed
        // only that panel and left the chooser up.
        game.engine->StepSeconds(0.6f);
        EXPECT_FALSE(game.Shows("goWorldOpenPanel"));
        EXPECT_TRUE(game.Shows("goWorldChooser"));
        game.PressBack();
        EXPECT_EQ(game.core().gameState, p.under);
        game.engine->StepSeconds(0.6f);
        EXPECT_FALSE(game.core().goWorldChooserCanvas->activeSelf());
    }
}

}  // namespace
