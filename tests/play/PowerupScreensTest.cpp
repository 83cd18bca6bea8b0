// The powerup bar as a player sees it: the game on the GLES renderer over
// SDL's offscreen driver at the two reference sizes, level 0 on its 4 x 4
// board with every powerup unlocked, pictured at rest, with the super
// swap's and the swap's strip out, and half-way through a hint (the finished
// picture under the lifted veil). No label may run past its box, the strip
// must show its gold below the top panel only while a powerup is active, and
// the hint must show the picture whole. The pictures go to
// $AMBERTILES_SCREENS_DIR when it is set.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/UI.h"
#include "save/GamePersistence.h"
#include "testkit/GlesGame.h"
#include "testkit/PanelShots.h"

namespace {

namespace fs = std::filesystem;

class PowerupScreens : public ::testing::TestWithParam<WindowSize> {
protected:
    PowerupScreens() : game({.width = GetParam().width, .height = GetParam().height}) {}

    void SetUp() override {
        if (!game.engine) GTEST_SKIP() << "no offscreen GLES here: " << game.error;
        keep = ScreensToKeep();
    }

    // Runs the script, then takes "<name>-<w>x<h>.png"; the frame drew every
    // label inside its box.
    fs::path Shot(const std::string& script, const std::string& name) {
        return ShootScreen(game, GetParam(), script, name, keep);
    }

    // Whether the picture shows the strip's gold just below the top panel, left
    // of its words.
    bool StripShows(const fs::path& shot) {
        auto picture = eng::LoadImageFile(shot);
        if (!picture) return false;
        const eng::Rect top = game.Find("goTopPanel")->GetComponent<eng::RectTransform>()->ScreenRect();
        const float belowBand = 30 * top.height / 192;  // 30 canvas units under the band
        const eng::Pixel p = (*picture)->GetPixel(static_cast<int>(top.x + top.width * 0.04f),
                                                  static_cast<int>(top.y - belowBand));
        return p.r > 200 && p.g > 150 && p.b < 120;
    }

    GlesGame game;
    fs::path keep;
};

TEST_P(PowerupScreens, BarAtRestStripOutAndHint) {
    ASSERT_TRUE(game.Run("wait 4\n")) << game.error;
    GamePersistence& record = *GamePersistence::current;
    record.powerupHintUnlocked = record.powerupSwapUnlocked = record.powerupSuperSwapUnlocked = true;
    std::fill(record.tutorialsShown.begin(), record.tutorialsShown.end(), true);
    record.tutorialPowerupHintShown = record.tutorialPowerupSwapShown = record.tutorialPowerupSuperSwapShown = true;
    record.levelsCompleted = 1;  // level 0 on 4 x 4: pieces left for every powerup

    fs::path rest = Shot("tap @goButtonPlay\nwait 2.5\ntap @buttonPlay\nwait 2.5\n", "powerups-rest");
    EXPECT_TRUE(game.Shows("textPowerupSwap"));
    EXPECT_FALSE(StripShows(rest));

    // Each powerup's strip, its target tapped once the strip is out.
    PuzzleLogic* logic = game.logic();
    for (const char* name : {"SuperSwap", "Swap"}) {
        SCOPED_TRACE(name);
        fs::path strip = Shot("tap @buttonPowerup" + std::string(name) + "\nwait 0.8\n", std::string("powerups-") + name);
        EXPECT_TRUE(StripShows(strip));
        EXPECT_EQ(game.Find("textPowerup" + std::string(name))->GetComponent<eng::Text>()->text, "x4");
        // The first piece out of place.
        int target = 1;
        while (logic->PieceAt(target)->pieceSlot() == target) ++target;
        ASSERT_TRUE(game.Run("tap @Piece " + std::to_string(target) + "\nwait 3.5\n")) << game.error;
        ASSERT_EQ(logic->activePowerUp, 0);
    }
    fs::path hint = Shot("tap @buttonPowerupHint\nwait 1.5\n", "powerups-hint");
    EXPECT_TRUE(StripShows(hint));
    for (int id = 1; id <= logic->PlayableCount(); ++id) {
        EXPECT_FALSE(logic->puzzlePieces[id]->activeSelf()) << id;
        EXPECT_TRUE(logic->correctPieces[id]->activeSelf()) << id;
    }
    std::printf("screens in %s\n", (keep.empty() ? game.dir : keep).c_str());
}

INSTANTIATE_TEST_SUITE_P(Sizes, PowerupScreens, ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
