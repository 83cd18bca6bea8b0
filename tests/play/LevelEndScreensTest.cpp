// The end of a level as a player sees it: the game on the GLES renderer over
// SDL's offscreen driver at the two reference sizes, level 0 walked through
// and played by scripted taps on named objects, with pictures of the pause
// panel, the win panel half-way through its reveal, complete, and doubled.
// Each picture must show the panel's cream box where the layout puts it, and
// no label may run past its box. The pictures go to $AMBERTILES_SCREENS_DIR
// when it is set, so a person can look at them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/UI.h"
#include "testkit/GlesGame.h"
#include "testkit/PanelShots.h"

namespace {

namespace fs = std::filesystem;

class LevelEndScreens : public ::testing::TestWithParam<WindowSize> {
protected:
    LevelEndScreens() : game({.width = GetParam().width, .height = GetParam().height}) {}

    void SetUp() override {
        if (!game.engine) GTEST_SKIP() << "no offscreen GLES here: " << game.error;
        keep = ScreensToKeep();
    }

    // Runs the script, then takes "<name>-<w>x<h>.png" and checks it: the box
    // `box` shows its cream face, and the frame drew every label inside its box.
    void Shot(const std::string& script, const std::string& name, const std::string& box) {
        ShootPanel(game, GetParam(), script, name, box, keep);
    }

    GlesGame game;
    fs::path keep;  // where a person asked to see the pictures
};

TEST_P(LevelEndScreens, PausePanelAndWinPanel) {
    Shot("wait 4\ntap @goButtonPlay\nwait 2.5\n" + std::string(GlesGame::kLevelZeroWalkthrough) +
             "tap @buttonPause\nwait 0.8\n",
         "pause", "goGamePausePanelBox");
    ASSERT_TRUE(game.Run("key back\nwait 0.6\n")) << game.error;
    ASSERT_TRUE(game.SolveBoard()) << game.error;
    Shot("wait 1.2\ntap @buttonContinue\nwait 1.8\n", "win-reveal", "goWinPanelBox");
    EXPECT_TRUE(game.Shows("goBaseValue"));
    EXPECT_FALSE(game.Shows("goTotalValue")) << "half-way: the total is still to come";
    Shot("wait 3.2\n", "win-panel", "goWinPanelBox");
    EXPECT_TRUE(game.Shows("goButtonDouble"));
    Shot("tap @goButtonDouble\nwait 0.6\n", "win-doubled", "goWinPanelBox");
    EXPECT_EQ(game.Find("goDoubleVideoValue")->GetComponent<eng::Text>()->text, "2x");
    std::printf("screens in %s\n", (keep.empty() ? game.dir : keep).c_str());
}

INSTANTIATE_TEST_SUITE_P(Sizes, LevelEndScreens, ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
