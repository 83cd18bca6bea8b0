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
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/FilePreferences.h"
#include "engine/UI.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "testkit/GlesGame.h"
#include "testkit/PanelShots.h"

namespace {

namespace fs = std::filesystem;

// A returning player's record: past the first level's walkthrough and every
// first-time page, the three powerups unlocked, 12,345 coins.
fs::path PreparedFolder() {
    const fs::path dir = eng::MakeTempDataDir();
    std::shared_ptr<GamePersistence> record = SaveLoad::NewRecord(5);
    record->firstPlayClicked = true;
    record->firstSession = false;
    record->levelsCompleted = 5;
    record->totalCoins = 12345;
    record->tutorialsShown.assign(record->tutorialsShown.size(), true);
    record->powerupHintUnlocked = record->powerupSwapUnlocked = record->powerupSuperSwapUnlocked = true;
    record->tutorialPowerupHintShown = record->tutorialPowerupSwapShown = record->tutorialPowerupSuperSwapShown = true;
    record->tutorialPowerupShopShown = true;
    record->backToMapTutorialShown = record->levelDetailExplained = record->doubleTutorialShown = true;
    eng::FilePreferences prefs(dir / "data", "Glimmerdell");
    prefs.SetString(SaveLoad::kSaveKey, SaveLoad::ToText(*record));
    prefs.FlushSync();
    return dir;
}

class PickAChestScreens : public ::testing::TestWithParam<WindowSize> {
protected:
    PickAChestScreens()
        : game({.width = GetParam().width, .height = GetParam().height, .dir = PreparedFolder(), .frameSeconds = 1.0f / 30}) {}

    void SetUp() override {
        if (!game.engine) GTEST_SKIP() << "no offscreen GLES here: " << game.error;
        if (const char* dir = std::getenv("AMBERTILES_SCREENS_DIR")) {
            keep = dir;
            fs::create_directories(keep);
        }
    }

    void Shot(const std::string& script, const std::string& name, const std::string& box) {
        const std::string shot = ShotName(name, GetParam());
        ASSERT_TRUE(game.Run(script + "screenshot " + shot + "\n")) << game.error;
        const fs::path file = game.dir / shot;
        if (!keep.empty()) fs::copy_file(file, keep / shot, fs::copy_options::overwrite_existing);
        EXPECT_EQ(game.engine->renderer().TextOverflows(), std::vector<std::string>{}) << name;
        EXPECT_TRUE(ShowsCreamBox(file, game.Find(box)->GetComponent<eng::RectTransform>()->ScreenRect()));
    }
    std::string TextOf(const std::string& name) { return game.Find(name)->GetComponent<eng::Text>()->text; }

    GlesGame game;
    fs::path keep;
};

TEST_P(PickAChestScreens, TheBankFromThePausePanelAndTheChestsAfterTheWinPanel) {
    ASSERT_TRUE(game.Run("wait 8\ntap @goButtonPlay\nwait 3\ntap @LevelHolderSprite0\nwait 1\ntap @buttonPlaySwap\n"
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
