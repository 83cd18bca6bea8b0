// Find the character in the game: the mascot on the map, routed by its
// name's prefix, pays the reward base the first time it is tapped in a
// world, in a panel that shows it; later taps, taps while another panel is
// up and taps after a relaunch open nothing; each world keeps its own flag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BasicCanvasFader.h"
#include "map/MapPanels.h"
#include "testkit/TempDir.h"
#include "tests/daily/DailyGame.h"

namespace {

using S = GameSettings;

// 7 unlocked levels: the character pays 8000 + 7 x 2000.
void SevenLevels(GamePersistence& r) {
    r.totalCoins = 300;
    UnlockLevels(r, 7);
}

TEST(FindTheCharacter, TheFirstTapInAWorldPaysTheBaseOnce) {
    TempDir dir;
    {
        DailyGame g(dir.path, SevenLevels);
        ASSERT_TRUE(g.ok);
        eng::GameObject& character = *g.map->clickableCharacter;
        EXPECT_EQ(character.name.rfind(FindableCharacter::kNamePrefix, 0), 0u);
        ASSERT_NE(character.GetComponent<FindableCharacter>(), nullptr);

        g.TapWorld(character);
        EXPECT_EQ(g.state(), S::GAME_STATE_LEVEL_FIND_CHARACTER);
        EXPECT_FALSE(g.map->gameActive);
        g.Wait(0.6f);
        EXPECT_TRUE(g.Shows("goFindCharacterPanel"));
        EXPECT_EQ(g.found->textReward->text, "22,000");
        EXPECT_EQ(g.core->characterAnimating, g.found->characterImage);
        EXPECT_EQ(g.Sounds(GameCore::SOUND_TREASURE3), 1);
        // Paid as the panel opens, with the world's flag.
        const GamePersistence stored = g.Stored();
        EXPECT_EQ(stored.totalCoins, 300 + 22000);
        EXPECT_EQ(stored.charactersFound, (std::vector<bool>{true, false, false, false, false}));
        EXPECT_EQ(g.Events("CharacterFound"), 1);

        g.Tap("buttonFoundCollect");
        g.Wait(0.6f);
        EXPECT_EQ(g.state(), S::GAME_STATE_LEVEL_SELECT);
        EXPECT_TRUE(g.map->gameActive);
        EXPECT_EQ(g.map->targetCoins, 300 + 22000);

        // Found: the character stays and no longer answers, not even with a sound.
        const int taps = g.Sounds(GameCore::SOUND_TAP1);
        g.TapWorld(character);
        g.found->ClickFindTheCharacter();
        EXPECT_EQ(g.state(), S::GAME_STATE_LEVEL_SELECT);
        EXPECT_EQ(g.Sounds(GameCore::SOUND_TAP1), taps);
        EXPECT_TRUE(character.activeInHierarchy());
        EXPECT_EQ(g.Stored().totalCoins, 300 + 22000);

        // The next world's character is its own: it pays again.
        g.core->currentMap = 1;
        g.map->BuildMap(1);
        g.TapWorld(character);
        EXPECT_EQ(g.state(), S::GAME_STATE_LEVEL_FIND_CHARACTER);
        g.Wait(0.6f);
        g.PressBack();
        g.Wait(0.6f);
        EXPECT_EQ(g.state(), S::GAME_STATE_LEVEL_SELECT) << "the back key closes the panel";
        EXPECT_EQ(g.Stored().charactersFound, (std::vector<bool>{true, true, false, false, false}));
        EXPECT_EQ(g.Stored().totalCoins, 300 + 2 * 22000);
        g.engine().prefs().FlushSync();
    }
    // The next launch: both found, nothing more to pay.
    DailyGame again(dir.path);
    ASSERT_TRUE(again.ok);
    again.TapWorld(*again.map->clickableCharacter);
    EXPECT_EQ(again.state(), S::GAME_STATE_LEVEL_SELECT);
    EXPECT_EQ(again.record().totalCoins, 300 + 2 * 22000);
}

TEST(FindTheCharacter, TapsWhileAnotherPanelIsUpOrTwiceInAFrameOpenItOnce) {
    TempDir dir;
    DailyGame g(dir.path, SevenLevels);
    ASSERT_TRUE(g.ok);
    // The pause panel takes the map's input.
    g.Tap("buttonMapPause");
    g.Wait(0.6f);
    ASSERT_FALSE(g.map->gameActive);
    g.found->ClickFindTheCharacter();
    EXPECT_EQ(g.state(), S::GAME_STATE_LEVEL_SELECT_PAUSED);
    EXPECT_EQ(g.Stored().totalCoins, 300);
    g.Tap("buttonPauseContinue");
    g.Wait(0.6f);

    g.found->ClickFindTheCharacter();
    g.found->ClickFindTheCharacter();
    g.Step();
    EXPECT_EQ(g.Events("CharacterFound"), 1);
    EXPECT_EQ(g.Stored().totalCoins, 300 + 22000);
}

}  // namespace
