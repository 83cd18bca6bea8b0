// Guess the word in the game: the map's button and its sparkles once every
// letter is won, the panel's word line and theme, the claim paid once for
// five times the reward base (tapped twice in a frame, or with the game
// stopped mid-shake), the typed guess for a rewarded video with its notice
// for a wrong answer, and the video that does not come.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/BaseGameConfig.h"
#include "daily/GuessTheWord.h"
#include "engine/Input.h"
#include "engine/Particles.h"
#include "map/GuessWord.h"
#include "testkit/TempDir.h"
#include "tests/daily/DailyGame.h"

namespace {

using S = GameSettings;

// A revealed word with every letter but the last won, 2 unlocked levels (a reward of 60,000).
DailyGame::Prepare WordOf(const std::string& word, std::vector<std::string> letters) {
    return [word, letters](GamePersistence& r) {
        r.guessWordVisible = true;
        r.currentGuessWord = word;
        r.currentLetters = letters;
        r.guessWordComplete = false;
        r.totalCoins = 500;
        UnlockLevels(r, 2);
    };
}
const DailyGame::Prepare kDaisy = WordOf("DAISY", {"D", "A", "I", "S", ""});

bool Sparkling(const eng::ParticleSystem& p) { return p.isPlaying() && p.visible(); }

void OpenPanel(DailyGame& g) {
    g.Tap("guessButton");
    g.Wait(0.6f);
}

void TypeAnswer(DailyGame& g, const std::string& text) {
    g.Tap("textAnswer");
    g.engine().input().TextTyped(text);
    g.Step();
}

TEST(GuessTheWord, AWordWonLetterByLetterIsClaimedOnceForFiveTimesTheBase) {
    TempDir dir;
    // A daily quest of solved words is running: the claim counts towards it.
    DailyGame g(dir.path, [](GamePersistence& r) {
        kDaisy(r);
        QuestRunning(r, DailyQuestKind::WordsGuessed, 2);
    });
    ASSERT_TRUE(g.ok);
    GameGuessTheWord& panel = *g.guessPanel;
    EXPECT_TRUE(g.Shows("guessButton"));
    EXPECT_FALSE(Sparkling(*g.guess->guessParticles));

    OpenPanel(g);
    EXPECT_EQ(g.state(), S::GAME_STATE_LEVEL_SELECT_GUESS_THE_WORD);
    EXPECT_EQ(panel.textTheme->text, "THEME: " + g.core->gameConfig->themeName);
    EXPECT_EQ(panel.textWord->text, "D A I S _");
    EXPECT_EQ(panel.textGuess->text, "Guess the correct word for a huge reward!");
    EXPECT_TRUE(g.Shows("buttonGuessIt"));
    EXPECT_FALSE(g.Shows("buttonClaim"));
    EXPECT_FALSE(panel.goChest->interactable);
    g.Tap("buttonBack");
    g.Wait(0.6f);
    EXPECT_EQ(g.state(), S::GAME_STATE_LEVEL_SELECT);

    // The last letter, as a chest or the spinner gives it: the button sparkles at once.
    g.map->GetGuessLetter();
    g.Step();
    EXPECT_TRUE(g.record().guessWordComplete);
    EXPECT_TRUE(Sparkling(*g.guess->guessParticles));

    OpenPanel(g);
    EXPECT_EQ(panel.textWord->text, "D A I S Y");
    EXPECT_EQ(panel.textGuess->text, "Tap the chest to claim the reward!");
    EXPECT_FALSE(g.Shows("buttonGuessIt"));
    EXPECT_TRUE(g.Shows("buttonClaim"));
    EXPECT_TRUE(panel.goChest->interactable);

    // The claim, the chest and the claim again, all before the frame runs: one reward.
    panel.buttonClaim->Click();
    panel.goChest->Click();
    panel.buttonClaim->Click();
    g.Step();
    EXPECT_EQ(g.Sounds(GameCore::SOUND_TAP2), 1);
    const GamePersistence booked = g.Stored();
    EXPECT_EQ(booked.totalCoins, 500 + 60000);
    EXPECT_NE(booked.currentGuessWord, "") << "a new word at once";
    EXPECT_EQ(booked.currentLetters, std::vector<std::string>(guessword::Characters(booked.currentGuessWord).size()));
    EXPECT_FALSE(booked.guessWordComplete);
    EXPECT_EQ(g.Events("WordGuessed"), 1);
    EXPECT_EQ(booked.dailyQuestProgress, 1) << "one word towards the quest";

    // The way back waits for the chest, the back key as well.
    EXPECT_FALSE(panel.buttonBack->interactable);
    g.PressBack();
    EXPECT_EQ(g.state(), S::GAME_STATE_LEVEL_SELECT_GUESS_THE_WORD);
    EXPECT_FALSE(g.Shows(g.guessPanel->panelReward));
    g.Wait(3.1f);
    EXPECT_TRUE(g.Shows(g.guessPanel->panelReward));
    EXPECT_FALSE(g.Shows(g.guessPanel->panelWaiting));
    EXPECT_TRUE(g.Shows("chestOpen"));
    EXPECT_EQ(panel.textReward->text, "60,000");
    EXPECT_EQ(g.Sounds(GameCore::SOUND_UNLOCK), 1);
    EXPECT_EQ(g.Sounds(GameCore::SOUND_TREASURE3), 1);

    g.Tap("buttonFinalBack");
    g.Wait(0.6f);
    EXPECT_EQ(g.state(), S::GAME_STATE_LEVEL_SELECT);
    EXPECT_EQ(g.map->targetCoins, 500 + 60000);
    EXPECT_FALSE(Sparkling(*g.guess->guessParticles)) << "the new word has everything still to win";
    EXPECT_EQ(g.Stored().totalCoins, 500 + 60000);
}

TEST(GuessTheWord, AGameStoppedDuringTheShakePaysOnce) {
    TempDir dir;
    std::string word;
    {
        DailyGame g(dir.path, WordOf("DAISY", {"D", "A", "I", "S", "Y"}));
        ASSERT_TRUE(g.ok);
        OpenPanel(g);
        g.Tap("buttonClaim");
        g.Wait(1);
        word = g.record().currentGuessWord;
        g.engine().prefs().FlushSync();
    }
    DailyGame again(dir.path);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.record().totalCoins, 500 + 60000);
    EXPECT_EQ(again.record().currentGuessWord, word);
    OpenPanel(again);
    EXPECT_FALSE(again.Shows("buttonClaim")) << "nothing left to claim";
    EXPECT_FALSE(again.guessPanel->goChest->interactable);
}

TEST(GuessTheWord, ATypedGuessForAVideoWrongThenRight) {
    TempDir dir;
    DailyGame g(dir.path, WordOf("BARN OWL", {"B", "", "", "", "", "O", "", ""}));
    ASSERT_TRUE(g.ok);
    GameGuessTheWord& panel = *g.guessPanel;
    OpenPanel(g);
    EXPECT_EQ(panel.textWord->text, "B _ _ _   O _ _");

    g.Tap("buttonGuessIt");
    g.Step();
    EXPECT_TRUE(g.Shows(g.guessPanel->panelAnswer));
    EXPECT_FALSE(g.Shows(g.guessPanel->panelWaiting));
    EXPECT_EQ(g.Events("AdView:Rewarded:GuessIt"), 1);
    // Nothing typed yet: the answer waits.
    g.Tap("buttonCheckAnswer");
    EXPECT_TRUE(g.Shows(g.guessPanel->panelAnswer));

    TypeAnswer(g, "barn");
    EXPECT_EQ(panel.textAnswer->text, "barn");
    g.Tap("buttonCheckAnswer");
    EXPECT_TRUE(g.Shows(g.guessPanel->panelIncorrect));
    EXPECT_FALSE(g.Shows(g.guessPanel->panelAnswer));
    EXPECT_EQ(g.Stored().totalCoins, 500);
    EXPECT_EQ(g.Stored().currentGuessWord, "BARN OWL");
    // One answer a video: the right word now opens nothing.
    panel.textAnswer->text = "BARN OWL";
    panel.GuessIt();
    EXPECT_EQ(g.Events("WordGuessed"), 0);

    g.Tap("buttonTryAgain");
    EXPECT_TRUE(g.Shows(g.guessPanel->panelWaiting));
    EXPECT_TRUE(panel.buttonGuessIt->interactable);
    g.Tap("buttonGuessIt");
    g.Step();
    ASSERT_TRUE(g.Shows(g.guessPanel->panelAnswer));
    EXPECT_EQ(panel.textAnswer->text, "") << "a fresh answer";
    // Typed in lower case with blanks around it, sent with the enter key.
    TypeAnswer(g, "  barn owl ");
    g.engine().input().KeyDown(eng::KeyCode::Return);
    g.Step();
    g.engine().input().KeyUp(eng::KeyCode::Return);
    g.Step();
    EXPECT_EQ(g.Events("WordGuessed"), 1);
    EXPECT_EQ(g.Stored().totalCoins, 500 + 60000);
    EXPECT_NE(g.Stored().currentGuessWord, "BARN OWL");
    g.Wait(3.1f);
    EXPECT_TRUE(g.Shows(g.guessPanel->panelReward));
    EXPECT_EQ(panel.textReward->text, "60,000");
}

TEST(GuessTheWord, TheAnswerPanelHasAWayBackThatSpendsItsAnswer) {
    TempDir dir;
    DailyGame g(dir.path, kDaisy);
    ASSERT_TRUE(g.ok);
    OpenPanel(g);
    g.Tap("buttonGuessIt");
    g.Step();
    ASSERT_TRUE(g.Shows(g.guessPanel->panelAnswer));
    g.Tap("buttonAnswerBack");
    g.Wait(0.6f);
    EXPECT_EQ(g.state(), S::GAME_STATE_LEVEL_SELECT);
    OpenPanel(g);
    EXPECT_TRUE(g.Shows(g.guessPanel->panelWaiting));
    g.guessPanel->textAnswer->text = "DAISY";
    g.guessPanel->GuessIt();
    EXPECT_EQ(g.Events("WordGuessed"), 0) << "the video's answer went with the panel";
}

TEST(GuessTheWord, AVideoThatDoesNotComeTurnsTheOfferOffUntilThePanelOpensAgain) {
    struct Case {
        const char* name;
        bool ready;
        eng::VideoResult result;
    };
    const Case cases[] = {{"declined", true, eng::VideoResult::Declined},
                          {"unavailable", true, eng::VideoResult::Unavailable},
                          {"not ready", false, eng::VideoResult::Granted}};
    for (const Case& c : cases) {
        TempDir dir;
        DailyGame g(dir.path, kDaisy);
        ASSERT_TRUE(g.ok) << c.name;
        g.ads().videoReady = c.ready;
        g.ads().videoResult = c.result;
        OpenPanel(g);
        g.Tap("buttonGuessIt");
        g.Wait(0.1f);
        EXPECT_FALSE(g.Shows(g.guessPanel->panelAnswer)) << c.name;
        EXPECT_FALSE(g.guessPanel->buttonGuessIt->interactable) << c.name;
        g.Tap("buttonBack");
        g.Wait(0.6f);
        OpenPanel(g);
        EXPECT_TRUE(g.guessPanel->buttonGuessIt->interactable) << c.name;
    }
}

}  // namespace
