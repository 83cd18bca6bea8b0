// Classic mode as a player goes through it, from the title, by scripted taps
// on named objects only, on the GLES renderer over the offscreen driver:
// Classic, the world chooser's first world, Flip, the first scene's cell,
// its detail and Play; the board solved to its end, the win panel and back
// to the classic grid with the scene marked and nothing of the map's (no
// chests); then a locked scene bought at the classic price and a picture
// saved to the gallery, each read back from the saved record.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "classic/ClassicModeLevelDetail.h"
#include "classic/ClassicModeLevelHolder.h"
#include "classic/ClassicModeModel.h"
#include "testkit/GlesGame.h"
#include "testkit/PreparedRecord.h"

namespace {

using S = GameSettings;

ClassicModeLevelHolder* Cell(GlesGame& game, int i) {
    eng::GameObject* go = game.Find("LevelHolderSpriteClassic" + std::to_string(i));
    return go ? go->GetComponent<ClassicModeLevelHolder>() : nullptr;
}

TEST(ClassicPlay, FromTheTitleThroughAFlipLevelBackToTheMarkedGridThenAnUnlockAndAGallerySave) {
    const std::filesystem::path dir = FolderWithReturningPlayer([](GamePersistence& record) {
        record.totalCoins = 30000;
        record.levelsCompleted = 1;
    });
    GlesGame game({.dir = dir, .frameSeconds = 1.0f / 20});
    if (!game.engine) GTEST_SKIP() << "no offscreen GLES here: " << game.error;
    std::printf("screenshots in %s\n", game.dir.c_str());

    ASSERT_TRUE(game.Run("wait 8\ntap @goButtonClassicMode\nwait 1.5\n")) << game.error;
    EXPECT_EQ(game.core()->gameState, S::GAME_STATE_WORLD_CHOOSER);
    ASSERT_TRUE(game.Run("tap @worldTab1\nwait 1\ntap @buttonModeFLIP\nwait 1\nscreenshot grid.png\n")) << game.error;
    EXPECT_EQ(game.core()->gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
    ASSERT_NE(Cell(game, 0), nullptr);
    EXPECT_TRUE(Cell(game, 0)->levelImage->DrawsGrey()) << "not yet finished in any mode";

    ASSERT_TRUE(game.Run("tap @LevelHolderSpriteClassic0\nwait 1\nscreenshot detail.png\ntap @buttonClassicPlay\nwait 3\nscreenshot level.png\n"
                         "tap @buttonPlay\nwait 2.5\n"))
        << game.error;
    ASSERT_NE(game.logic(), nullptr);
    ASSERT_EQ(game.core()->gameState, S::GAME_STATE_PLAYING_ENGINE);
    EXPECT_TRUE(game.logic()->classicMode);
    EXPECT_EQ(game.logic()->CurrentMastery(), ModeType::Flip);
    EXPECT_EQ(game.logic()->CurrentSize(), GameSize::Medium) << "flip is played at medium in classic mode";
    ASSERT_TRUE(game.SolveBoard()) << game.error;
    ASSERT_TRUE(game.Run("wait 1\ntap @buttonContinue\nwait 4\nscreenshot win.png\ntap @goButtonBackToMenu\nwait 1.5\n"
                         "screenshot back.png\n"))
        << game.error;

    // Straight back to the grid: no chests in classic mode, the scene marked.
    EXPECT_EQ(game.core()->gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
    EXPECT_TRUE(game.Shows("goClassicModeLevelHolder"));
    EXPECT_FALSE(game.Shows("panelReward"));
    EXPECT_FALSE(Cell(game, 0)->levelImage->DrawsGrey());
    EXPECT_TRUE(Cell(game, 0)->stars[1]->activeSelf());
    GamePersistence record = game.SavedRecord();
    ASSERT_TRUE(game.error.empty()) << game.error;
    EXPECT_TRUE(record.levels[0].masteries[1].completed);
    EXPECT_EQ(record.levelsCompleted, 2);
    const int coins = record.totalCoins;
    EXPECT_GT(coins, 30000) << "the level's score is booked";

    // Scene 2, locked: 11,000 at the classic price.
    ASSERT_TRUE(game.Run("tap @LevelHolderSpriteClassic1\nwait 1\nscreenshot offers.png\ntap @buttonUnlockCoins\nwait 1\n"))
        << game.error;
    record = game.SavedRecord();
    EXPECT_FALSE(record.levels[1].locked);
    EXPECT_EQ(record.totalCoins, coins - 11000);
    EXPECT_TRUE(game.Shows("buttonClassicPlay")) << "the detail now offers the scene to play";
    EXPECT_FALSE(Cell(game, 1)->lockImage->activeSelf());

    // Its picture saved to the gallery for 5,000.
    ASSERT_TRUE(game.Run("tap @buttonSaveToGallery\nwait 1\nscreenshot saved.png\n")) << game.error;
    record = game.SavedRecord();
    EXPECT_TRUE(record.levels[1].savedToGallery);
    EXPECT_EQ(record.totalCoins, coins - 16000);
    auto* classic = dynamic_cast<ClassicModeModel*>(game.core()->modelClassicMode);
    EXPECT_TRUE(classic->goDetailPanel->textInGallery->activeInHierarchy());
    // The way on: closed, the grid again.
    ASSERT_TRUE(game.Run("tap @buttonClassicDetailClose\nwait 1\n")) << game.error;
    EXPECT_EQ(game.core()->gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
}

}  // namespace
