// The powerup bank and the pick-a-chest panel as a player sees them: the
// game on the GLES renderer over SDL's offscreen driver at the two reference
// sizes, from a saved record of a player who has seen every tutorial and
// unlocked every powerup. Level 0 is started from the map; the pause panel
// (with its way into the bank), the bank, a purchase in it, the chests after
// the win panel, a prize and a second pick are each shot and checked: the
// panel's cream box where the layout puts it, no label past its box. The
// pictures go to $AMBERTILES_SCREENS_DIR when it is set.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/UI.h"
#include "testkit/GlesGame.h"
#include "testkit/PanelShots.h"
#include "testkit/PreparedRecord.h"

namespace {

namespace fs = std::filesystem;

// A returning player's record: past the first level's walkthrough and every
// first-time page, the three powerups unlocked, 12,345 coins.
fs::path PreparedFolder() {
    return FolderWithReturningPlayer([](GamePersistence& record) {
        record.levelsCompleted = 5;
        record.totalCoins = 12345;
        record.powerupHintUnlocked = record.powerupSwapUnlocked = record.powerupSuperSwapUnlocked = true;
    });
}

class PickAChestScreens : public ::testing::TestWithParam<WindowSize> {
protected:
    PickAChestScreens()
        : game({.width = GetParam().width, .height = GetParam().height, .dir = PreparedFolder(), .frameSeconds = 1.0f / 30}) {}

    void SetUp() override {
        if (!game.engine) GTEST_SKIP() << "no offscreen GLES here: " << game.error;
        keep = ScreensToKeep();
    }

    // Runs the script, then takes "<name>-<w>x<h>.png" and checks it: the box
    // `box` shows its cream face, and the frame drew every label inside its box.
    void Shot(const std::string& script, const std::string& name, const std::string& box) {
        ShootPanel(game, GetParam(), script, name, box, keep);
    }
    std::string TextOf(const std::string& name) { return game.Find(name)->GetComponent<eng::Text>()->text; }

    GlesGame game;
    fs::path keep;
};

TEST_P(PickAChestScreens, TheBankFromThePausePanelAndTheChestsAfterTheWinPanel) {
    ASSERT_TRUE(game.Run("wait 8\ntap @goButtonPlay\nwait 1\ntap @worldTab1\nwait 2\ntap @LevelHolderSprite0\nwait 1\ntap @buttonPlaySwap\n"
                         "wait 0.5\ntap @buttonSizeSmall\nwait 2.5\ntap @buttonPlay\nwait 2.5\n"))
        << game.error;
    Shot("tap @buttonPause\nwait 0.8\n", "pause-powerups", "goGamePausePanelBox");
    EXPECT_TRUE(game.Shows("buttonPausePowerups"));

    Shot("tap @buttonPausePowerups\nwait 0.8\n", "bank", "goPowerupShopBox");
    EXPECT_EQ(TextOf("textBank"), "000000012345");
    Shot("tap @buttonPurchaseSwap\nwait 0.5\n", "bank-bought", "goPowerupShopBox");
    EXPECT_EQ(TextOf("textBank"), "0000010345");
    EXPECT_EQ(TextOf("textPowerupSwapCount"), "x6");
    EXPECT_EQ(game.SavedRecord().totalCoins, 10345);
    ASSERT_TRUE(game.Run("wait 4\ntap @buttonClosePowerupShop\nwait 0.8\n")) << game.error;
    EXPECT_EQ(game.core()->gameState, GameSettings::GAME_STATE_PLAYING_ENGINE);

    ASSERT_TRUE(game.SolveBoard()) << game.error;
    ASSERT_TRUE(game.Run("wait 1.2\ntap @buttonContinue\nwait 4.5\n")) << game.error;
    Shot("tap @goButtonBackToMenu\nwait 0.8\n", "chests", "goPickPanelBox");
    Shot("tap @chest1\nwait 2.5\n", "chest-prize", "goPickPanelBox");
    EXPECT_TRUE(game.Shows("panelReward"));
    EXPECT_FALSE(TextOf("textReward").empty());
    Shot("tap @buttonPickAgain\nwait 0.6\n", "chests-again", "goPickPanelBox");
    EXPECT_TRUE(game.Shows("panelPickOne")) << "a second pick after the video";
    ASSERT_TRUE(game.Run("tap @chest2\nwait 2.5\ntap @buttonBackToMap\nwait 1.5\n")) << game.error;
    EXPECT_EQ(game.SavedRecord().levelsCompleted, 6) << "the level booked on the way out";
    std::printf("screens in %s\n", (keep.empty() ? game.dir : keep).c_str());
}

INSTANTIATE_TEST_SUITE_P(Sizes, PickAChestScreens, ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
