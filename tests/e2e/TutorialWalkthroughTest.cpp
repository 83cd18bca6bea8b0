// Level 0's walkthrough from a first launch, by scripted taps on named
// objects only, on the GLES renderer over the offscreen driver at the two
// reference sizes: every page is shot (the pictures stay in the test's
// folder to be looked at) and shows its cream card, no label runs past its
// box, the taps a page does not ask for are ignored, and the level plays on
// from the walkthrough's end to its win and the Continue button.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "play/PuzzleTutorialPanel.h"
#include "testkit/GlesGame.h"
#include "testkit/PanelShots.h"

namespace {

class TutorialWalkthrough : public ::testing::TestWithParam<WindowSize> {
protected:
    TutorialWalkthrough()
        : game({.width = GetParam().width, .height = GetParam().height, .frameSeconds = 1.0f / 30}) {}

    // Runs the script, then shoots the page up as "<name>-<w>x<h>.png" and
    // checks its card and its labels.
    void ShootPage(const std::string& script, const std::string& name, const std::string& page) {
        const std::filesystem::path shot = ShootScreen(game, GetParam(), script, name);
        ASSERT_FALSE(shot.empty());
        ASSERT_TRUE(game.Shows(page)) << name;
        // Pip sits in the card's top left corner: the cream is read just under him.
        const eng::Rect pip = game.Find(page + "Pip")->GetComponent<eng::RectTransform>()->ScreenRect();
        EXPECT_TRUE(ShowsCreamAt(shot, {pip.x + 0.1f * pip.width, pip.y - 0.1f * pip.height})) << name;
    }
    int Page() { return game.logic()->goTutorialPanel->currentPanel; }
    PuzzlePiece* Selected() { return game.logic()->selectedPuzzlePiece; }

    GlesGame game;
};

TEST_P(TutorialWalkthrough, FromTheFirstPageToTheWinOfLevelZero) {
    if (!game.engine) GTEST_SKIP() << "no offscreen GLES here: " << game.error;
    std::printf("screenshots in %s\n", game.dir.c_str());

    ShootPage("wait 6\ntap @goButtonPlay\nwait 2.5\n", "page0", "goTutorialPage0");
    EXPECT_EQ(game.core()->gameState, GameSettings::GAME_STATE_PLAYING_TUTORIAL);
    EXPECT_FALSE(game.Shows("buttonPlay")) << "the walkthrough starts the shuffle itself";

    ShootPage("tap @buttonTutorialStart\nwait 0.6\n", "page1", "goTutorialPage1");
    ShootPage("wait 2\ntap @buttonTutorialNext\nwait 0.5\n", "page2", "goTutorialPage2");
    EXPECT_TRUE(game.Shows("goPointer"));
    // Page 2 asks for the piece in slot 1 (piece 2); others, the frame and
    // the page's own card are ignored.
    ASSERT_TRUE(game.Run("tap @Piece 5\nwait 0.5\ntap @Piece 1\nwait 0.5\ntap @Piece 9\nwait 0.5\n"
                         "tap 20 900\nwait 0.5\ntap @goTutorialPage2Box\nwait 0.5\n"))
        << game.error;
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(Page(), 2);

    ShootPage("tap @Piece 2\nwait 0.5\n", "page3", "goTutorialPage3");
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->pieceId, 2);
    // Page 3 asks for the piece in slot 2 (piece 1): the selected piece
    // itself and any other swap nothing.
    ASSERT_TRUE(game.Run("tap @Piece 2\nwait 0.6\ntap @Piece 3\nwait 0.6\n")) << game.error;
    EXPECT_EQ(Page(), 3);
    ASSERT_NE(Selected(), nullptr);
    EXPECT_EQ(Selected()->pieceId, 2);

    ShootPage("tap @Piece 1\nwait 1\n", "page4", "goTutorialPage4");
    EXPECT_TRUE(game.logic()->board.Ready(1));
    EXPECT_TRUE(game.logic()->board.Ready(2));
    ShootPage("tap @buttonTutorialTips\nwait 0.3\n", "summary", "goTutorialSummarySwap");
    EXPECT_FALSE(game.Shows("powerupPanel")) << "no powerup introduced yet";

    // The summary's close ends the walkthrough; the level plays on to its end.
    ASSERT_TRUE(game.Run("tap @buttonSummarySwapClose\nwait 0.8\nscreenshot " + ShotName("after", GetParam()) + "\n"))
        << game.error;
    EXPECT_EQ(game.core()->gameState, GameSettings::GAME_STATE_PLAYING_ENGINE);
    EXPECT_TRUE(game.Shows("buttonHelp"));
    EXPECT_FALSE(game.Shows("goTutorialPanel"));
    ASSERT_TRUE(game.Run(GlesGame::kLevelZeroLastSwaps)) << game.error;
    ASSERT_TRUE(game.Shows("buttonContinue"));
    EXPECT_TRUE(game.logic()->board.score.perfect);
    ASSERT_TRUE(game.Run("tap @buttonContinue\nwait 1\n")) << game.error;
    EXPECT_EQ(game.core()->gameState, GameSettings::GAME_STATE_PLAYING_WIN_PANEL);
    EXPECT_EQ(game.Events("FirstPlayFunnel:Tutorial"), 1);
    EXPECT_EQ(game.Events("FirstPlayFunnel:TutorialFinal"), 1);

    GamePersistence saved = game.SavedRecord();
    ASSERT_TRUE(game.error.empty()) << game.error;
    EXPECT_TRUE(saved.tutorialsShown[0]);
    EXPECT_FALSE(saved.tutorialsShown[1]);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TutorialWalkthrough, ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
