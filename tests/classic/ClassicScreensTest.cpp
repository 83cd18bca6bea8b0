// Classic mode as a player sees it, at the two reference sizes, on the GLES
// renderer over the offscreen driver, driven by taps on named objects only:
// the world chooser over the screen, the three steps, the grid at its top
// and scrolled to its end, each state of the level detail (the picture to
// play and to save, saved, the offers of a locked scene, too few coins), the
// pause, message and review panels. No label may run past its box, and each
// panel shows its cream box where its layout puts it. With
// $AMBERTILES_SCREENS_DIR set the pictures are kept there.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "classic/ClassicModeLevelDetail.h"
#include "classic/ClassicModeModel.h"
#include "save/Statistics.h"
#include "testkit/GlesGame.h"
#include "testkit/PanelShots.h"
#include "testkit/PreparedRecord.h"

namespace {

using S = GameSettings;

class ClassicScreens : public ::testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        std::filesystem::path dir = FolderWithReturningPlayer([](GamePersistence& record) {
            record.totalCoins = 12000;
            record.levelsCompleted = 4;
            record.levels[0].masteries[0] = {5950, true};
            record.levels[0].masteries[1] = {9000, true};
            record.levels[3].locked = false;
            // Scene 1's wins in Swap at the small size: in its own layout and as a jigsaw.
            record.levelStatistics = {{0, 0, 0, 4, 3, 65.2f, 12400, 31, 140},
                                      {0, 0, 0, 2, 1, 48.4f, 8800, 26, 60, kJigsawShape}};
        });
        game = std::make_unique<GlesGame>(GlesGame::Options{.width = GetParam().width, .height = GetParam().height,
                                                            .dir = dir, .frameSeconds = 1.0f / 20});
    }
    void Panel(const std::string& script, const std::string& name, const std::string& box) {
        ShootPanel(*game, GetParam(), script, "classic-" + name, box, ScreensToKeep());
    }
    void Screen(const std::string& script, const std::string& name) {
        ShootScreen(*game, GetParam(), script, "classic-" + name, ScreensToKeep());
    }
    ClassicModeModel& Classic() { return *dynamic_cast<ClassicModeModel*>(game->core()->modelClassicMode); }

    std::unique_ptr<GlesGame> game;
};

TEST_P(ClassicScreens, EveryStepAndPanelFits) {
    if (!game->engine) GTEST_SKIP() << "no offscreen GLES here: " << game->error;
    std::printf("screenshots in %s\n", game->dir.c_str());

    Panel("wait 8\ntap @goButtonClassicMode\nwait 1.5\n", "world-chooser", "goWorldChooserBox");
    Panel("tap @worldTab1\nwait 1\n", "modes", "goModeCard");
    EXPECT_EQ(game->core()->gameState, S::GAME_STATE_CLASSIC_MODE_STEP_1);
    Panel("tap @buttonModeSWAP\nwait 1\n", "sizes", "goSizeCard");
    EXPECT_EQ(game->core()->gameState, S::GAME_STATE_CLASSIC_MODE_STEP_2);
    Screen("tap @buttonSizeEasy\nwait 1\n", "scenes");
    EXPECT_EQ(game->core()->gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);
    Screen("drag 540 1500 540 600 0.5\nwait 1.5\ndrag 540 1500 540 600 0.5\nwait 1.5\n", "scenes-scrolled");
    EXPECT_FLOAT_EQ(Classic().goClassicModeLevelHolder->transform().localPosition.y, Classic().classicMapMaxY);
    ASSERT_TRUE(game->Run("drag 540 600 540 1500 0.5\nwait 1.5\ndrag 540 600 540 1500 0.5\nwait 1.5\n")) << game->error;

    // Scene 1, solved in two modes: its picture to play and to buy.
    Panel("tap @LevelHolderSpriteClassic0\nwait 1\n", "detail-play", "goClassicDetailPanelBox");
    EXPECT_EQ(Classic().goDetailPanel->textClassicBest->text, "best 1:06 · 12,400");
    // Back to the steps for the jigsaw: the same scene, mode and size shows the jigsaw's best.
    ASSERT_TRUE(game->Run("tap @buttonClassicDetailClose\nwait 1\ntap @backButton\nwait 1\ntap @buttonModeSWAP\nwait 1\n"
                          "tap @buttonShapeJigsaw\nwait 0.5\ntap @buttonSizeEasy\nwait 1\n"))
        << game->error;
    Panel("tap @LevelHolderSpriteClassic0\nwait 1\n", "detail-play-jigsaw", "goClassicDetailPanelBox");
    EXPECT_EQ(Classic().goDetailPanel->textPlayMode->text, "SWAP  EASY  JIGSAW");
    EXPECT_EQ(Classic().goDetailPanel->textClassicBest->text, "best 0:49 · 8,800");
    EXPECT_TRUE(Classic().goDetailPanel->buttonSaveToGallery->interactable);
    Panel("tap @buttonSaveToGallery\nwait 1\n", "detail-in-gallery", "goClassicDetailPanelBox");
    EXPECT_TRUE(game->SavedRecord().levels[0].savedToGallery);
    // Scene 2 with 7,000 coins: 11,000 or 5,500 after a video.
    Panel("tap @buttonClassicDetailClose\nwait 1\ntap @LevelHolderSpriteClassic1\nwait 1\n", "detail-offers",
          "goClassicDetailPanelBox");
    ASSERT_TRUE(game->Run("tap @buttonUnlockVideo\nwait 1\n")) << game->error;
    EXPECT_FALSE(game->SavedRecord().levels[1].locked);
    EXPECT_EQ(game->SavedRecord().totalCoins, 1500);
    // Scene 3 (12,000) with 1,500: the way to the store.
    Panel("tap @buttonClassicDetailClose\nwait 1\ntap @LevelHolderSpriteClassic2\nwait 1\n", "detail-no-coins",
          "goClassicDetailPanelBox");
    ASSERT_TRUE(game->Run("tap @buttonClassicDetailClose\nwait 1\n")) << game->error;

    Panel("tap @buttonClassicPause\nwait 1\n", "pause", "goClassicPausePanelBox");
    ASSERT_TRUE(game->Run("tap @buttonClassicPauseContinue\nwait 1\n")) << game->error;
    Classic().ShowMessage(
        "You have finished the first world!  There are many more worlds to explore, tap 'switch world' in the top left!");
    Panel("wait 1\n", "message", "goClassicMessagePanelBox");
    ASSERT_TRUE(game->Run("tap @buttonClassicMessageContinue\nwait 1\n")) << game->error;
    Classic().ShowReviewRequest();
    Panel("wait 1\n", "review", "goClassicReviewRequestPanelBox");
    ASSERT_TRUE(game->Run("tap @buttonClassicReviewClose\nwait 1\n")) << game->error;
    EXPECT_TRUE(game->SavedRecord().reviewRefused);
    EXPECT_EQ(game->core()->gameState, S::GAME_STATE_CLASSIC_MODE_STEP_3);

    // The debug overlay of debugging editions, over the grid: its actions answer taps.
    Classic().goDebugPanel->SetActive(true);
    Screen("wait 1.2\n", "debug");
    ASSERT_TRUE(game->Run("tap @buttonClassicDebug0\nwait 0.2\n")) << game->error;
    EXPECT_EQ(game->SavedRecord().totalCoins, 11500);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ClassicScreens, ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
