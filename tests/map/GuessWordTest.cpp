// The guess-the-word record: a word drawn when there is none, one hidden
// position won per letter granted, blanks won like letters, nothing on a
// complete word; and the map's GetGuessLetter saving what a chest gave.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/GameCore.h"
#include "engine/Random.h"
#include "map/GameMapModel.h"
#include "map/GuessWord.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "testkit/GameLaunch.h"
#include "testkit/TempDir.h"

namespace {

int Won(const GamePersistence& save) {
    int n = 0;
    for (const std::string& l : save.currentLetters) n += !l.empty();
    return n;
}

TEST(GuessWord, CharactersKeepBlanksAndWholeMultiByteLetters) {
    EXPECT_EQ(guessword::Characters("WATERING CAN").size(), 12u);
    EXPECT_EQ(guessword::Characters("WATERING CAN")[8], " ");
    EXPECT_EQ(guessword::Characters("CAF\xC3\x89"), (std::vector<std::string>{"C", "A", "F", "\xC3\x89"}));
    EXPECT_TRUE(guessword::Characters("").empty());
}

// Each letter granted wins one hidden position, blank included, until the
// word is complete; then nothing more is granted.
TEST(GuessWord, LettersWinEveryPositionOnceThenNothing) {
    const std::vector<std::string> words = {"ROSE BED"};
    eng::Random random(5);
    GamePersistence save;
    std::set<size_t> positions;
    for (int n = 1; n <= 8; ++n) {
        EXPECT_FALSE(save.guessWordComplete) << "before letter " << n;
        ASSERT_TRUE(guessword::GrantGuessLetter(save, words, random));
        EXPECT_EQ(save.currentGuessWord, "ROSE BED") << "the word is drawn by the first letter";
        ASSERT_EQ(save.currentLetters.size(), 8u);
        EXPECT_EQ(Won(save), n);
        for (size_t i = 0; i < 8; ++i)
            if (!save.currentLetters[i].empty()) {
                EXPECT_EQ(save.currentLetters[i], std::string(1, words[0][i])) << i;
                positions.insert(i);
            }
    }
    EXPECT_EQ(positions.size(), 8u);
    EXPECT_TRUE(save.guessWordComplete) << "complete only once the blank is won too";
    const GamePersistence complete = save;
    EXPECT_FALSE(guessword::GrantGuessLetter(save, words, random));
    EXPECT_TRUE(complete == save) << "a letter granted on a complete word is lost";
}

TEST(GuessWord, ADrawnWordStartsHiddenAndEvenlyChosen) {
    const std::vector<std::string> words = {"FERN", "HAZEL", "ACORN"};
    eng::Random random(11);
    std::set<std::string> drawn;
    for (int i = 0; i < 60; ++i) {
        GamePersistence save;
        save.guessWordComplete = true;
        ASSERT_TRUE(guessword::ResetGuessWord(save, words, random));
        drawn.insert(save.currentGuessWord);
        EXPECT_EQ(save.currentLetters, std::vector<std::string>(save.currentGuessWord.size()));
        EXPECT_FALSE(save.guessWordComplete);
    }
    EXPECT_EQ(drawn.size(), 3u);
}

// A stored record whose letters do not match its word is brought to the
// word's length, keeping the letters won within it.
TEST(GuessWord, LettersOfTheWrongLengthAreMatchedToTheWord) {
    eng::Random random(3);
    GamePersistence save;
    save.currentGuessWord = "TULIP";
    save.currentLetters = {"T", "", "", "", "", "X", "Y"};
    EXPECT_TRUE(guessword::UpdateGuessWord(save, {"TULIP"}, random));
    EXPECT_EQ(save.currentLetters, (std::vector<std::string>{"T", "", "", "", ""}));
    save.currentLetters = {"T", "U"};
    ASSERT_TRUE(guessword::GrantGuessLetter(save, {"TULIP"}, random));
    EXPECT_EQ(save.currentLetters.size(), 5u);
    EXPECT_EQ(Won(save), 3);
}

TEST(GuessWord, NoWordsLeaveTheRecordAlone) {
    eng::Random random(3);
    GamePersistence save;
    const GamePersistence before = save;
    EXPECT_FALSE(guessword::GrantGuessLetter(save, {}, random));
    EXPECT_TRUE(before == save);
}

// A chest's letter reaches the data folder through the map.
TEST(GuessWord, TheMapSavesAGrantedLetter) {
    TempDir dir;
    GameLaunch game(dir.path, AMBERTILES_DATA_DIR);
    ASSERT_TRUE(game.ReachMainScene());
    game.engine->Step(1.0f / 60);
    game.core().modelMap->GetGuessLetter();
    const GamePersistence& save = *GamePersistence::current;
    ASSERT_FALSE(save.currentGuessWord.empty());
    EXPECT_EQ(Won(save), 1);
    game.engine->prefs().FlushSync();
    eng::FilePreferences prefs(dir.path, "Glimmerdell");
    GamePersistence stored;
    ASSERT_TRUE(SaveLoad::FromText(*prefs.GetString(SaveLoad::kSaveKey), stored));
    EXPECT_EQ(stored.currentGuessWord, save.currentGuessWord);
    EXPECT_EQ(stored.currentLetters, save.currentLetters);
}

}  // namespace
