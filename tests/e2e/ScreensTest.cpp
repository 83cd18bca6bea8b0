// Every screen and panel the loop reaches, at the two reference sizes, on
// the GLES renderer over the offscreen driver: each is shot (the pictures
// stay in the test's folder to be looked at), no label may run past its box,
// and the back key is pressed on each, landing where the game's state table
// says. The player is a returning one with level 0 solved in Swap.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "testkit/GlesGame.h"
#include "testkit/PanelShots.h"
#include "testkit/PreparedRecord.h"

namespace {

class Screens : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        std::filesystem::path dir = FolderWithReturningPlayerBeforeTutorials([](GamePersistence& record) {
            record.buttonGalleryRevealed = true;
            record.buttonFacebookRevealed = true;
            record.levelsCompleted = 1;
            record.totalCoins = 5950;
            record.levels[0].masteries[0] = {5950, true};
        });
        game = std::make_unique<GlesGame>(GlesGame::Options{.width = GetParam().width, .height = GetParam().height,
                                                            .dir = dir, .frameSeconds = 1.0f / 20});
    }

    // Runs `script`, shoots the screen as `name`, and checks every label fits.
    void Shot(const std::string& script, const std::string& name) { ShootScreen(*game, GetParam(), script, name); }
    // The back key, then where it should have led.
    void Back(int expectedState, const std::string& from) {
        ASSERT_TRUE(game->Run("key back\nwait 0.8\n")) << game->error;
        EXPECT_EQ(game->core()->gameState, expectedState) << "back key on " << from;
    }
    int State() const { return game->core()->gameState; }

    std::unique_ptr<GlesGame> game;
};

TEST_P(Screens, EachScreenFitsAndTheBackKeyLeadsOut) {
    if (!game->engine) GTEST_SKIP() << "no offscreen GLES here: " << game->error;
    std::printf("screenshots in %s\n", game->dir.c_str());
    using S = GameSettings;

    Shot("wait 8\n", "title");  // long frames: the launch bar fills a step a frame
    ASSERT_EQ(State(), S::GAME_STATE_MAIN_MENU);
    Back(S::GAME_STATE_MAIN_MENU, "the title (nothing to leave)");

    // Play opens the world chooser over the map; the back key closes it.
    Shot("tap @goButtonPlay\nwait 2.5\n", "world-chooser");
    ASSERT_EQ(State(), S::GAME_STATE_WORLD_CHOOSER);
    Back(S::GAME_STATE_LEVEL_SELECT, "the world chooser");
    Shot("", "map");
    Back(S::GAME_STATE_MAIN_MENU, "the map");
    ASSERT_TRUE(game->Run("wait 0.6\ntap @goButtonPlay\nwait 1\ntap @worldTab1\nwait 1\n")) << game->error;
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT);

    Shot("tap @LevelHolderSprite0\nwait 1\n", "detail-play");
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_LEVEL_DETAIL);
    Shot("tap @buttonPlaySwap\nwait 0.6\n", "detail-sizes");
    Back(S::GAME_STATE_LEVEL_SELECT, "the size choice");

    Shot("tap @LevelHolderSprite1\nwait 1\n", "detail-no-coins");
    ASSERT_TRUE(game->Shows("panelNoCoins"));
    Shot("tap @buttonNeedCoins\nwait 1\n", "store-need-coins");
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_SHOP);
    Back(S::GAME_STATE_LEVEL_SELECT, "the coin store");

    Shot("tap @buttonMapPause\nwait 1\n", "map-pause");
    ASSERT_EQ(State(), S::GAME_STATE_LEVEL_SELECT_PAUSED);
    Back(S::GAME_STATE_LEVEL_SELECT, "the map's pause panel");

    Shot("tap @buttonGallery\nwait 1\n", "gallery");
    ASSERT_EQ(State(), S::GAME_STATE_GALLERY);
    Back(S::GAME_STATE_LEVEL_SELECT, "the gallery");

    // A level: its mode's first-time summary, the puzzle, the hint's page
    // (one level is completed), its pause panel, help, the win panel and the chests.
    // The back key leaves a tutorial page up: its own button closes it.
    Shot("wait 0.6\ntap @LevelHolderSprite0\nwait 1\ntap @buttonPlayFlip\nwait 2.5\n", "tutorial-summary");
    ASSERT_EQ(State(), S::GAME_STATE_PLAYING_TUTORIAL);
    Back(S::GAME_STATE_PLAYING_TUTORIAL, "the first-time summary");
    Shot("tap @buttonSummaryFlipClose\nwait 0.6\ntap @buttonPlay\nwait 2.5\n", "puzzle");
    ASSERT_EQ(State(), S::GAME_STATE_PLAYING_ENGINE);
    Shot("wait 1.2\n", "tutorial-hint");
    ASSERT_EQ(State(), S::GAME_STATE_PLAYING_TUTORIAL);
    Back(S::GAME_STATE_PLAYING_TUTORIAL, "the hint's page");
    ASSERT_TRUE(game->Run("tap @buttonTutorialHintDone\nwait 0.8\n")) << game->error;
    ASSERT_EQ(State(), S::GAME_STATE_PLAYING_ENGINE);
    Back(S::GAME_STATE_PLAYING_PAUSED, "the puzzle");
    Shot("", "puzzle-pause");
    Back(S::GAME_STATE_PLAYING_ENGINE, "the puzzle's pause panel");
    Shot("wait 0.6\ntap @buttonHelp\nwait 0.6\n", "help");
    ASSERT_EQ(State(), S::GAME_STATE_PLAYING_TUTORIAL);
    Back(S::GAME_STATE_PLAYING_TUTORIAL, "help");
    ASSERT_TRUE(game->Run("tap @buttonSummaryFlipClose\nwait 0.8\n")) << game->error;
    ASSERT_EQ(State(), S::GAME_STATE_PLAYING_ENGINE);
    game->logic()->EndGame();  // the board's last match, without playing all 36 pieces
    Shot("wait 3\ntap @buttonContinue\nwait 4.5\n", "win");
    ASSERT_EQ(State(), S::GAME_STATE_PLAYING_WIN_PANEL);
    Back(S::GAME_STATE_PLAYING_PICK_CHEST, "the win panel");
    EXPECT_EQ(game->SavedRecord().levelsCompleted, 1) << "the level is booked on the chests' way out";
    Shot("wait 0.6\n", "chests");
    Back(S::GAME_STATE_LEVEL_SELECT, "the chest panel");
    EXPECT_EQ(game->SavedRecord().levelsCompleted, 2) << "the chest panel's way out books the level";

    // Classic mode opens under the world chooser; its first step goes back to the title.
    ASSERT_TRUE(game->Run("key back\nwait 0.8\n")) << game->error;
    ASSERT_EQ(State(), S::GAME_STATE_MAIN_MENU);
    Shot("tap @goButtonClassicMode\nwait 1\n", "classic-world-chooser");
    ASSERT_EQ(State(), S::GAME_STATE_WORLD_CHOOSER);
    Back(S::GAME_STATE_CLASSIC_MODE_STEP_1, "the world chooser over classic mode");
    Shot("", "classic");
    Back(S::GAME_STATE_MAIN_MENU, "classic mode");
}

INSTANTIATE_TEST_SUITE_P(Sizes, Screens, ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
