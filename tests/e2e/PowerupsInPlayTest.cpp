// The helpers of a level as a player uses them, on the GLES renderer with
// the house SDK: the hint, the swap and the super swap from the top strip,
// each spending a unit of its saved stock; a powerup with no stock left
// opening the bank, the bank too short of coins opening the coin store, a
// video there paying for it, and the bank selling the powerup; then the
// chests after the win panel, the second chest paid for by the house SDK's
// video, and their prizes in the saved record before the level is booked.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/GameCore.h"
#include "engine/UI.h"
#include "play/PuzzleLogic.h"
#include "play/PuzzlePiece.h"
#include "save/GamePersistence.h"
#include "testkit/GlesGame.h"
#include "testkit/PreparedRecord.h"

namespace {

using S = GameSettings;

std::string TextOf(GlesGame& game, const std::string& name) {
    return game.Find(name)->GetComponent<eng::Text>()->text;
}

// The first playable piece that is not in its own slot, or 0.
int FirstOutOfPlace(const PuzzleLogic& logic) {
    for (int id = 1; id <= logic.PlayableCount(); ++id)
        if (logic.PieceAt(id)->pieceSlot() != id) return id;
    return 0;
}

TEST(PowerupsInPlay, EachPowerupSpendsItsStockAndTheBankAndStoreRefillIt) {
    auto folder = FolderWithReturningPlayer([](GamePersistence& r) {
        r.levelsCompleted = 5;
        r.totalCoins = 3000;
        r.powerupHintUnlocked = r.powerupSwapUnlocked = r.powerupSuperSwapUnlocked = true;
        r.boosterHints = 1;
        r.boosterSwaps = 1;
        r.boosterSuperSwaps = 0;
    });
    GlesGame game({.width = 270, .height = 480, .ads = GlesGame::Ads::House, .dir = folder, .frameSeconds = 1.0f / 20});
    if (!game.engine) GTEST_SKIP() << "no offscreen GLES here: " << game.error;
    game.houseAds->rewardedSeconds = 1;
    game.houseAds->interstitialSeconds = 1;
    std::printf("screenshots in %s\n", game.dir.c_str());

    // Level 0 from the map, in Swap at the medium size.
    ASSERT_TRUE(game.Run("wait 8\ntap @goButtonPlay\nwait 1\ntap @worldTab1\nwait 2\ntap @LevelHolderSprite0\nwait 1\ntap @buttonPlaySwap\n"
                         "wait 0.5\ntap @buttonSizeMedium\nwait 2.5\ntap @buttonPlay\nwait 2.5\n"))
        << game.error;
    PuzzleLogic* logic = game.logic();
    ASSERT_EQ(game.core()->gameState, S::GAME_STATE_PLAYING_ENGINE);
    EXPECT_EQ(TextOf(game, "textPowerupHint"), "x1");
    EXPECT_EQ(TextOf(game, "textPowerupSuperSwap"), "x0");

    // The hint: one unit spent and saved at once, the finished picture shown, play back after it.
    ASSERT_TRUE(game.Run("tap @buttonPowerupHint\nwait 1.5\nscreenshot hint.png\n")) << game.error;
    EXPECT_TRUE(logic->showingHint);
    EXPECT_EQ(TextOf(game, "textPowerupHint"), "x0");
    EXPECT_EQ(game.SavedRecord().boosterHints, 0);
    ASSERT_TRUE(game.Run("wait 4.5\n")) << game.error;
    EXPECT_FALSE(logic->showingHint);
    EXPECT_TRUE(logic->gameActive);

    // The swap: the tapped slot's own piece is brought home.
    const int tapped = FirstOutOfPlace(*logic);
    ASSERT_GT(tapped, 0);
    const int slot = logic->PieceAt(tapped)->pieceSlot();
    ASSERT_TRUE(game.Run("tap @buttonPowerupSwap\nwait 0.8\nscreenshot swap-strip.png\ntap @Piece " +
                         std::to_string(tapped) + "\nwait 1.5\n"))
        << game.error;
    EXPECT_EQ(logic->PieceAt(slot)->pieceSlot(), slot) << "slot " << slot << " holds its own piece";
    EXPECT_EQ(logic->activePowerUp, 0);
    EXPECT_EQ(game.SavedRecord().boosterSwaps, 0);

    // No super swap left: the bank opens; it is short of 5,000 coins, so the
    // coin store opens over it; its video pays 40,000 and the store closes back
    // to the bank, which sells one.
    ASSERT_TRUE(game.Run("tap @buttonPowerupSuperSwap\nwait 0.8\n")) << game.error;
    EXPECT_EQ(game.core()->gameState, S::GAME_STATE_POWERUP_BANK);
    EXPECT_EQ(game.SavedRecord().boosterSuperSwaps, 0) << "nothing spent";
    ASSERT_TRUE(game.Run("tap @buttonPurchaseSuperSwap\nwait 0.8\n")) << game.error;
    EXPECT_EQ(game.core()->gameState, S::GAME_STATE_LEVEL_SELECT_SHOP);
    ASSERT_TRUE(game.Run("tap @buttonWatchVideo\nwait 1.5\ntap @HouseAdCollect\nwait 0.8\n")) << game.error;
    EXPECT_EQ(game.SavedRecord().totalCoins, 43000);
    ASSERT_TRUE(game.Run("tap @buttonShopBack\nwait 1.2\n")) << game.error;
    EXPECT_EQ(game.core()->gameState, S::GAME_STATE_POWERUP_BANK);
    ASSERT_TRUE(game.Run("tap @buttonPurchaseSuperSwap\nwait 0.8\nscreenshot bank.png\ntap @buttonClosePowerupShop\n"
                         "wait 0.8\n"))
        << game.error;
    EXPECT_EQ(game.core()->gameState, S::GAME_STATE_PLAYING_ENGINE);
    {
        GamePersistence r = game.SavedRecord();
        EXPECT_EQ(r.totalCoins, 38000);
        EXPECT_EQ(r.boosterSuperSwaps, 1);
    }
    EXPECT_EQ(TextOf(game, "textPowerupSuperSwap"), "x1");

    // The super swap on a piece out of place: its queue runs to the end and
    // every slot of the block around it holds its own piece.
    const int centre = FirstOutOfPlace(*logic);
    ASSERT_GT(centre, 0);
    const int at = logic->PieceAt(centre)->pieceSlot();
    ASSERT_TRUE(game.Run("tap @buttonPowerupSuperSwap\nwait 0.8\ntap @Piece " + std::to_string(centre) +
                         "\nwait 6\nscreenshot super-swap.png\n"))
        << game.error;
    EXPECT_EQ(logic->activePowerUp, 0);
    EXPECT_TRUE(logic->autoSwapList.empty() || logic->superSwapIndex >= static_cast<int>(logic->autoSwapList.size()));
    const int perRow = logic->plan.piecesPerRow;
    for (int row : {at - perRow, at, at + perRow})
        for (int k : {row - 1, row, row + 1}) {
            if (row <= 0 || row > logic->PlayableCount() || k <= 0 || k > logic->PlayableCount()) continue;
            if ((k == row - 1 && row % perRow == 1) || (k == row + 1 && row % perRow == 0)) continue;
            EXPECT_EQ(logic->FindPieceBySlotId(k)->pieceId, k) << "slot " << k;
        }
    EXPECT_EQ(game.SavedRecord().boosterSuperSwaps, 0);

    // The rest by the player's own swaps, the win panel, then the chests: a
    // free one and a second one for the house SDK's video.
    ASSERT_TRUE(game.SolveBoard()) << game.error;
    ASSERT_TRUE(game.Run("wait 3\ntap @buttonContinue\nwait 4.5\ntap @goButtonBackToMenu\nwait 1\n")) << game.error;
    ASSERT_EQ(game.core()->gameState, S::GAME_STATE_PLAYING_PICK_CHEST);
    const GamePersistence beforeChests = game.SavedRecord();
    ASSERT_TRUE(game.Run("tap @chest0\nwait 3.5\n")) << game.error;
    const GamePersistence afterOne = game.SavedRecord();
    EXPECT_FALSE(afterOne == beforeChests) << "the first prize is saved as its chest opens";
    ASSERT_TRUE(game.Run("tap @buttonPickAgain\nwait 1.5\nscreenshot chest-video.png\ntap @HouseAdCollect\nwait 0.6\n"
                         "tap @chest1\nwait 3.5\nscreenshot chests.png\n"))
        << game.error;
    const GamePersistence afterTwo = game.SavedRecord();
    // The top strip, seen under the panel, counts what the chests gave.
    EXPECT_EQ(TextOf(game, "textPowerupSuperSwap"), "x" + std::to_string(afterTwo.boosterSuperSwaps));
    EXPECT_EQ(TextOf(game, "textPowerupHint"), "x" + std::to_string(afterTwo.boosterHints));
    EXPECT_FALSE(afterTwo == afterOne) << "the second prize is saved too";
    EXPECT_EQ(afterTwo.levelsCompleted, 5) << "nothing booked before the way out";
    ASSERT_TRUE(game.Run("tap @buttonBackToMap\nwait 1.2\n")) << game.error;
    EXPECT_EQ(game.SavedRecord().levelsCompleted, 6);
}

}  // namespace
