// Guess the word's rules on their own: the word line the panel shows (a
// blank of the word as a gap, won letters in upper case), the comparison of
// a typed answer with the word, and the reward.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "daily/GuessTheWord.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

TEST(GuessWordLine, HiddenLettersAreBarsAndABlankIsAGapUntilWon) {
    struct Case {
        const char* name;
        std::string word;
        std::vector<std::string> letters;
        std::string line;
    };
    const Case cases[] = {
        {"all hidden", "DAISY", {"", "", "", "", ""}, "_ _ _ _ _"},
        {"some won", "DAISY", {"D", "", "I", "", "Y"}, "D _ I _ Y"},
        {"a blank shows as a gap before it is won", "BARN OWL", std::vector<std::string>(8), "_ _ _ _   _ _ _"},
        {"and after", "BARN OWL", {"B", "", "", "", " ", "O", "", ""}, "B _ _ _   O _ _"},
        {"won letters in upper case", "daisy", {"d", "a", "", "", ""}, "D A _ _ _"},
        {"a short list of letters hides the rest", "ROSE", {"R"}, "R _ _ _"},
        {"no word", "", {}, ""},
    };
    for (const Case& c : cases) {
        std::shared_ptr<GamePersistence> record = SaveLoad::NewRecord(5);
        record->currentGuessWord = c.word;
        record->currentLetters = c.letters;
        EXPECT_EQ(GuessWordLine(*record), c.line) << c.name;
    }
}

TEST(GuessWordAnswer, CaseAndOuterBlanksDoNotCountButInnerOnesDo) {
    struct Case {
        const char* typed;
        bool matches;
    };
    const Case cases[] = {
        {"BARN OWL", true},    {"barn owl", true}, {"  Barn Owl \t", true}, {"BARNOWL", false},
        {"barn  owl", false},  {"barn ow", false}, {"", false},             {"   ", false},
        {"BARN OWLS", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AnswerMatches(c.typed, "BARN OWL"), c.matches) << "'" << c.typed << "'";
    EXPECT_EQ(NormalisedAnswer("  rose bed "), "ROSE BED");
    EXPECT_EQ(NormalisedAnswer(" \t "), "");
}

TEST(GuessWordReward, FiveTimesTheRewardBase) {
    std::shared_ptr<GamePersistence> record = SaveLoad::NewRecord(5);
    for (Level& level : record->levels) level.locked = true;
    record->levels[0].locked = record->levels[1].locked = false;
    EXPECT_EQ(GuessWordReward(*record), 60000);
    record->levels[25].locked = false;  // unlocked levels of every world count
    EXPECT_EQ(GuessWordReward(*record), 70000);
}

}  // namespace
