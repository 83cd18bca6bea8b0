// The loop a player lives in, from a first launch, by scripted taps on named
// objects only, on the GLES renderer over the offscreen driver: level 0's
// walkthrough and the level to its end, the win panel's lines, back to the
// map with the coins and star booked, the next level too dear, level 0 again
// in Flip and in Rotate after their first-time summaries, the hint and swap
// powerups' pages, the next level bought at half price after the house
// SDK's video, played, and a second launch that keeps everything. The saved
// record is read from the data folder after each step.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "map/GameLevelDetail.h"
#include "map/GameMapLevelHolder.h"
#include "map/GameMapModel.h"
#include "testkit/GlesGame.h"

namespace {

// Long frames: the test follows where the game ends up, not how smoothly it
// moves. The launch bar fills a step a frame, so the title takes some 8 s of them.
constexpr float kFrame = 1.0f / 20;

// Level 0's walkthrough, then its fixed 3 x 3 board solved in perfect swaps.
const std::string kLevelZero = R"(
wait 8
tap @goButtonPlay
wait 2.5
)" + std::string(GlesGame::kLevelZeroWalkthrough) + GlesGame::kLevelZeroLastSwaps;

GameMapModel* Map(GlesGame& g) { return dynamic_cast<GameMapModel*>(g.core()->modelMap); }
GameMapLevelHolder* Holder(GlesGame& g, int slot) {
    eng::GameObject* go = g.Find("LevelHolderSprite" + std::to_string(slot));
    return go ? go->GetComponent<GameMapLevelHolder>() : nullptr;
}
int StarsShown(GameMapLevelHolder* h) {
    int n = 0;
    for (eng::GameObject* s : h->stars) n += s && s->activeSelf();
    return n;
}
std::string TextOf(GlesGame& g, const std::string& name) {
    eng::GameObject* go = g.Find(name);
    auto* t = go ? go->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<none: " + name + ">";
}
int CountInAdsLog(GlesGame& g, const std::string& needle) {
    std::ifstream in(g.dataDir() / "ads-events.jsonl");
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.find(needle) != std::string::npos;
    return n;
}

// The win panel's total from the board's own score, as the panel computes it.
int ExpectedTotal(const PuzzleLogic& l) {
    int bonus = l.board.score.perfect ? (l.currentSize == GameSize::Small ? 1000 : 3000) : 0;
    return (l.board.score.points + bonus) * static_cast<int>(GameSettings::MASTERY_MULTIPLIERS[ModeIndex(l.currentMastery)]);
}

// After a map level's win panel: the chest panel, one free chest opened and
// its prize saved at once, before the level is booked on the way out.
// Answers the coins the record holds then.
int OpenAChest(GlesGame& game) {
    EXPECT_TRUE(game.Run("tap @goButtonBackToMenu\nwait 1\n")) << game.error;
    EXPECT_EQ(game.core()->gameState, GameSettings::GAME_STATE_PLAYING_PICK_CHEST);
    EXPECT_TRUE(game.Run("tap @chest0\nwait 3.5\n")) << game.error;
    EXPECT_TRUE(game.Shows("panelReward"));
    return game.SavedRecord().totalCoins;
}

}  // namespace

TEST(CoreLoop, FromFirstLaunchThroughUnlockAndSecondLaunch) {
    GlesGame game({.width = 270, .height = 480, .ads = GlesGame::Ads::House, .frameSeconds = kFrame});
    if (!game.engine) GTEST_SKIP() << "no offscreen GLES here: " << game.error;
    game.houseAds->rewardedSeconds = 2;
    game.houseAds->interstitialSeconds = 1;
    std::printf("screenshots in %s\n", game.dir.c_str());

    // Level 0, Continue, the win panel's lines one after another.
    ASSERT_TRUE(game.Run(kLevelZero)) << game.error;
    PuzzleLogic* logic = game.logic();
    int total0 = ExpectedTotal(*logic);  // from the board, before the panel turns the score into its total
    ASSERT_TRUE(game.Run("tap @buttonContinue\nwait 1.2\nscreenshot win-1.png\nwait 1.5\nscreenshot win-2.png\n"
                         "wait 2\nscreenshot win-3.png\n")) << game.error;
    EXPECT_EQ(game.core()->gameState, GameSettings::GAME_STATE_PLAYING_WIN_PANEL);
    EXPECT_EQ(total0, (4950 + 1000) * 1);
    EXPECT_EQ(logic->Score(), total0);
    EXPECT_EQ(TextOf(game, "goTotalValue"), "5,950");
    EXPECT_TRUE(game.Shows("goButtonBackToMenu"));

    // Through the chests back to the map: the first return's message, then the booked coins and star.
    int coins = OpenAChest(game) + total0;
    ASSERT_TRUE(game.Run("screenshot chest-prize.png\ntap @buttonBackToMap\nwait 1.5\nscreenshot map-message.png\n"))
        << game.error;
    EXPECT_EQ(game.core()->gameState, GameSettings::GAME_STATE_LEVEL_SELECT_GENERAL_MESSAGE);
    EXPECT_EQ(CountInAdsLog(game, "\"interstitial\""), 0) << "the first return of a run shows no interstitial";
    ASSERT_TRUE(game.Run("tap @buttonMessageContinue\nwait 2\nscreenshot map-after-level0.png\n")) << game.error;
    EXPECT_EQ(game.core()->gameState, GameSettings::GAME_STATE_LEVEL_SELECT);
    {
        GamePersistence r = game.SavedRecord();
        ASSERT_TRUE(game.error.empty()) << game.error;
        EXPECT_EQ(r.totalCoins, coins);
        EXPECT_EQ(r.totalStars, 0);  // a first Swap completion adds none to the running total
        EXPECT_TRUE(r.levels[0].masteries[0].completed);
        EXPECT_FALSE(r.levels[0].masteries[1].completed);
        EXPECT_EQ(r.levels[0].masteries[0].bestScore, 5950);
        EXPECT_EQ(r.levelsCompleted, 1);
        EXPECT_TRUE(r.backToMapTutorialShown);
        EXPECT_TRUE(r.levels[1].locked);
    }
    EXPECT_EQ(TextOf(game, "textCoins"), GameCore::ConvertIntToPaddedString(coins, 10));
    EXPECT_EQ(TextOf(game, "textStars"), "001");
    ASSERT_NE(Holder(game, 0), nullptr);
    EXPECT_EQ(StarsShown(Holder(game, 0)), 1);
    EXPECT_TRUE(Holder(game, 1)->lockImage->activeSelf());
    // Under the message, the first level's detail is still open, now with Flip to play next.
    EXPECT_TRUE(game.Shows("panelPlay"));
    EXPECT_TRUE(game.Find("buttonPlayFlip")->GetComponent<eng::Button>()->interactable);
    ASSERT_TRUE(game.Run("tap @buttonBackToGame\nwait 1\n")) << game.error;
    // Closing the first level detail ever brings the first daily chest: the base, level 0 being unlocked.
    EXPECT_EQ(game.core()->gameState, GameSettings::GAME_STATE_LEVEL_SELECT_DAILY_CHEST);
    ASSERT_TRUE(game.Run("tap @goChest\nwait 3\nscreenshot first-daily-chest.png\ntap @buttonBack\nwait 1.5\n"))
        << game.error;
    coins += 8000 + 2000 * 1;
    EXPECT_EQ(game.SavedRecord().totalCoins, coins);
    EXPECT_EQ(game.core()->gameState, GameSettings::GAME_STATE_LEVEL_SELECT);

    // Level 1 costs 12,000, or half after a video: too dear unless the chest paid enough coins.
    ASSERT_TRUE(game.Run("tap @LevelHolderSprite1\nwait 1\nscreenshot detail-level1.png\n")) << game.error;
    EXPECT_EQ(game.core()->gameState, GameSettings::GAME_STATE_LEVEL_SELECT_LEVEL_DETAIL);
    EXPECT_TRUE(game.Shows(coins < 6000 ? "panelNoCoins" : "panelPurchase"));
    if (coins < 6000) {
        EXPECT_EQ(TextOf(game, "textCostLarge"), "12,000");
    }
    ASSERT_TRUE(game.Run("key back\nwait 1\n")) << game.error;
    EXPECT_EQ(game.core()->gameState, GameSettings::GAME_STATE_LEVEL_SELECT);

    // Level 0 again in Flip, then in Rotate: each starts from its holder's
    // detail, and first shows its mode's summary. One level completed
    // brings the hint's page 3 s after the Flip board's shuffle.
    for (const std::string mode : {"Flip", "Rotate"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(game.Run("tap @LevelHolderSprite0\nwait 1\ntap @buttonPlay" + mode + "\nwait 2.5\n")) << game.error;
        ASSERT_EQ(game.core()->gameState, GameSettings::GAME_STATE_PLAYING_TUTORIAL);
        ASSERT_TRUE(game.Run("tap @buttonSummary" + mode + "Close\nwait 0.6\ntap @buttonPlay\nwait 2.5\n"))
            << game.error;
        if (mode == "Flip") {
            ASSERT_TRUE(game.Run("wait 0.7\n")) << game.error;
            ASSERT_EQ(game.core()->gameState, GameSettings::GAME_STATE_PLAYING_TUTORIAL);
            ASSERT_TRUE(game.Run("tap @buttonTutorialHintDone\nwait 0.6\n")) << game.error;
            EXPECT_TRUE(game.SavedRecord().powerupHintUnlocked);
        }
        ASSERT_EQ(game.core()->gameState, GameSettings::GAME_STATE_PLAYING_ENGINE);
        ASSERT_TRUE(game.SolveBoard()) << game.error;
        int total = ExpectedTotal(*game.logic());
        ASSERT_TRUE(game.Run("wait 3\ntap @buttonContinue\nwait 4.5\n")) << game.error;
        EXPECT_EQ(game.logic()->Score(), total);
        // The second and later returns show an interstitial; the house card is closed.
        coins = OpenAChest(game) + total;
        ASSERT_TRUE(game.Run("tap @buttonBackToMap\nwait 1.2\ntap @HouseAdCollect\nwait 1.5\n")) << game.error;
        GamePersistence r = game.SavedRecord();
        EXPECT_EQ(r.totalCoins, coins);
        EXPECT_TRUE(r.levels[0].masteries[mode == "Flip" ? 1 : 2].completed);
    }
    EXPECT_EQ(CountInAdsLog(game, "\"interstitial\""), 2);
    // The third finished level reveals the gallery.
    EXPECT_EQ(game.core()->gameState, GameSettings::GAME_STATE_LEVEL_SELECT_GENERAL_MESSAGE);
    ASSERT_TRUE(game.Run("tap @buttonMessageContinue\nwait 2\nscreenshot map-three-stars.png\n")) << game.error;
    {
        GamePersistence r = game.SavedRecord();
        EXPECT_EQ(r.totalStars, 0 + 1 + 2);
        EXPECT_EQ(r.levelsCompleted, 3);
        EXPECT_TRUE(r.buttonGalleryRevealed);
    }
    EXPECT_EQ(StarsShown(Holder(game, 0)), 3);
    EXPECT_EQ(TextOf(game, "textStars"), "003");
    EXPECT_TRUE(game.Shows("buttonGallery"));

    // Level 1 now offers 12,000 coins, or 6,000 after a video; the video is watched.
    ASSERT_TRUE(game.Run("tap @LevelHolderSprite1\nwait 1\nscreenshot detail-offers.png\n")) << game.error;
    EXPECT_TRUE(game.Shows("panelPurchase"));
    EXPECT_EQ(TextOf(game, "textUnlockCoins"), "12,000");
    EXPECT_EQ(TextOf(game, "textUnlockVideo"), "6,000");
    ASSERT_TRUE(game.Run("tap @buttonUnlockVideo\nwait 2.5\nscreenshot house-video.png\ntap @HouseAdCollect\nwait 1\n"
                         "screenshot detail-unlocked.png\n")) << game.error;
    coins -= 6000;
    {
        GamePersistence r = game.SavedRecord();
        EXPECT_EQ(r.totalCoins, coins);
        EXPECT_FALSE(r.levels[1].locked);
        EXPECT_TRUE(r.logLevelCompletion[1].levelUnlocked);
    }
    EXPECT_EQ(CountInAdsLog(game, "AdView:Rewarded:HalfPrice"), 1);
    EXPECT_TRUE(game.Shows("panelPlay"));

    // Level 1 in Swap at the small size, then back on the map. Three levels
    // completed bring the swap powerup's page.
    ASSERT_TRUE(game.Run("tap @buttonPlaySwap\nwait 0.5\ntap @buttonSizeSmall\nwait 2.5\ntap @buttonPlay\nwait 3.2\n"
                         "tap @buttonTutorialSwapDone\nwait 0.6\n"))
        << game.error;
    EXPECT_TRUE(game.SavedRecord().powerupSwapUnlocked);
    ASSERT_EQ(game.logic()->currentScene, 1);
    ASSERT_TRUE(game.SolveBoard()) << game.error;
    int total1 = ExpectedTotal(*game.logic());
    ASSERT_TRUE(game.Run("wait 3\ntap @buttonContinue\nwait 4.5\n")) << game.error;
    coins = OpenAChest(game) + total1;
    ASSERT_TRUE(game.Run("tap @buttonBackToMap\nwait 1.2\ntap @HouseAdCollect\nwait 1.5\nscreenshot map-level1.png\n"))
        << game.error;
    EXPECT_EQ(game.core()->gameState, GameSettings::GAME_STATE_LEVEL_SELECT);
    GamePersistence before = game.SavedRecord();
    EXPECT_EQ(before.totalCoins, coins);
    EXPECT_TRUE(before.levels[1].masteries[0].completed);
    EXPECT_EQ(before.levelsCompleted, 4);
    EXPECT_TRUE(before.levels[2].locked);

    // A second launch keeps every star, coin and unlock, and opens level 1's detail.
    std::filesystem::path dir = game.dir;
    game.engine.reset();
    GlesGame again({.width = 270, .height = 480, .ads = GlesGame::Ads::House, .dir = dir, .frameSeconds = kFrame});
    ASSERT_TRUE(again.engine) << again.error;
    ASSERT_TRUE(again.Run("wait 8\ntap @goButtonPlay\nwait 1\ntap @worldTab1\nwait 2\nscreenshot second-launch-map.png\n")) << again.error;
    EXPECT_EQ(again.core()->gameState, GameSettings::GAME_STATE_LEVEL_SELECT);
    GamePersistence after = again.SavedRecord();
    EXPECT_EQ(after.totalCoins, before.totalCoins);
    EXPECT_EQ(after.totalStars, before.totalStars);
    EXPECT_EQ(after.levelsCompleted, before.levelsCompleted);
    EXPECT_EQ(after.levels, before.levels);
    EXPECT_EQ(after.logLevelCompletion, before.logLevelCompletion);
    EXPECT_EQ(TextOf(again, "textCoins"), GameCore::ConvertIntToPaddedString(coins, 10));
    EXPECT_EQ(TextOf(again, "textStars"), "004");
    EXPECT_EQ(StarsShown(Holder(again, 0)), 3);
    EXPECT_EQ(StarsShown(Holder(again, 1)), 1);
    EXPECT_FALSE(Holder(again, 1)->lockImage->activeSelf());
    EXPECT_TRUE(Holder(again, 2)->lockImage->activeSelf());
    ASSERT_TRUE(again.Run("tap @LevelHolderSprite1\nwait 1\nscreenshot second-launch-detail.png\n")) << again.error;
    EXPECT_EQ(again.core()->gameState, GameSettings::GAME_STATE_LEVEL_SELECT_LEVEL_DETAIL);
    EXPECT_TRUE(again.Shows("panelPlay"));
    EXPECT_EQ(Map(again)->goDetailPanel->goTitle->text, "LEVEL 2");
}
