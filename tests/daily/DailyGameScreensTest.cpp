// The daily games as a player meets them: the game on the GLES renderer
// over SDL's offscreen driver at the two reference sizes, driven by scripted
// taps on named objects and `clock` lines that move the device's clock.
//
// The spinner: the map's button in colour, the panel, the wheel turning, the
// prize, the grey button counting down, the 30-minute wait crossed, a second
// free spin and a video spin. Guess the word: the last letters of a word won
// on the spinner, the claim and its reward; then the next word guessed with a
// video, wrong first (with its notice) and then right. Find the character:
// the mascot found on the first world's map and then on the second's
// (downloaded from a loopback server), once each. Every panel is shot and
// passes the labels check; the pictures go to $AMBERTILES_SCREENS_DIR when it
// is set.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "content/BaseGameConfig.h"
#include "daily/FindTheCharacter.h"
#include "daily/GuessTheWordButton.h"
#include "daily/GuessTheWordPanel.h"
#include "daily/PrizeSpinnerButton.h"
#include "daily/PrizeSpinnerPanel.h"
#include "daily/TurningPicture.h"
#include "engine/Input.h"
#include "engine/Particles.h"
#include "map/GameMapModel.h"
#include "map/SuperChest.h"
#include "testkit/GlesGame.h"
#include "testkit/LocalHttpServer.h"
#include "testkit/NetworkWait.h"
#include "testkit/PanelShots.h"
#include "testkit/PreparedRecord.h"

namespace {

namespace fs = std::filesystem;
using S = GameSettings;

// From the title to the first world's map: a returning player's Play passes through the chooser.
constexpr const char* kToTheMap = "wait 8\ntap @goButtonPlay\nwait 3\ntap @worldTab1\nwait 1.5\n";
// A spin to its stop and the prize's card settled.
constexpr const char* kSpinTime = "wait 9.5\n";

class DailyGameScreens : public ScreensAtSize {
protected:
    void Run(const std::string& script) { ASSERT_TRUE(game->Run(script)) << game->error; }
    // Each picture is the second of two frames drawn in a row: on the offscreen
    // renderer the first frame drawn after frames that were not can come out
    // without the map's world sprites.
    void Panel(const std::string& script, const std::string& name, const std::string& box) {
        ShootPanel(*game, GetParam(), script + kFrameBefore, name, box, keep);
    }
    void Screen(const std::string& script, const std::string& name) {
        ShootScreen(*game, GetParam(), script + kFrameBefore, name, keep);
    }
    static constexpr const char* kFrameBefore = "screenshot frame-before.png\n";
    template <class T> T& Find() { return *game->engine->scene().FindObjectOfType<T>(true); }
    GamePersistence& Record() { return *GamePersistence::current; }
    int64_t Now() { return game->engine->device().Now().Ticks(); }
    // Typed on the keyboard while the answer field has the focus.
    void Type(const std::string& text) {
        game->engine->input().TextTyped(text);
        Run("wait 0.1\n");
    }
    // Drags the map until `go` stands in the middle part of the screen.
    void BringIntoView(const eng::GameObject& go) {
        const float height = static_cast<float>(GetParam().height);
        for (int i = 0; i < 4; ++i) {
            auto at = eng::ScreenPointOf(*game->engine, go);
            ASSERT_TRUE(at);
            const float refY = 1920 * (1 - at->y / height);
            if (refY > 500 && refY < 1400) return;
            const float dy = std::clamp(960 - refY, -1100.0f, 1100.0f);
            Run("drag 540 " + std::to_string(static_cast<int>(960 - dy / 2)) + " 540 " +
                std::to_string(static_cast<int>(960 + dy / 2)) + " 2\nwait 2\n");
        }
        FAIL() << go.name << " could not be brought into view";
    }
    void PrintWhere() { std::printf("screens in %s\n", (keep.empty() ? game->dir : keep).c_str()); }
};

fs::path FolderWithSpinner(const std::function<void(GamePersistence&)>& more = {}) {
    return FolderWithReturningPlayer([&](GamePersistence& r) {
        r.buttonGalleryRevealed = true;
        r.spinnerVisible = true;
        r.levelsCompleted = 6;
        r.totalCoins = 12345;
        for (size_t i = 0; i < r.levels.size(); ++i) r.levels[i].locked = i >= 5;
        if (more) more(r);
    });
}

TEST_P(DailyGameScreens, ASpinTheWaitCrossedASecondSpinAndAVideoSpin) {
    Open(FolderWithSpinner());
    Run(kToTheMap);
    auto& button = Find<PrizeSpinnerButton>();
    auto& panel = Find<GamePrizeSpinnerPanel>();
    Screen("", "map-spinner-ready");
    EXPECT_TRUE(game->Shows("spinnerButton"));
    EXPECT_FALSE(button.spinnerWheel->DrawsGrey());
    EXPECT_FALSE(game->Shows("spinnerText"));

    Panel("tap @spinnerButton\nwait 1\n", "spinner-panel", "goSpinnerPanelBox");
    EXPECT_EQ(game->core()->gameState, S::GAME_STATE_LEVEL_SELECT_SPINNER);
    EXPECT_TRUE(game->Shows("goSpinButton"));

    const double restAngle = panel.goColorWheel->angle;
    Panel("tap @goSpinButton\nwait 1.5\n", "spinner-spinning", "goSpinnerPanelBox");
    EXPECT_TRUE(panel.bSpinning);
    EXPECT_NE(panel.goColorWheel->angle, restAngle) << "the wheel turns";
    const int64_t firstSpin = Now();
    EXPECT_EQ(game->SavedRecord().spinnerLastSpun, firstSpin) << "booked as the wheel starts";

    Panel(kSpinTime, "spinner-prize", "goSpinnerPanelBox");
    EXPECT_FALSE(panel.bSpinning);
    EXPECT_TRUE(panel.panelReward->gameObject().activeInHierarchy());
    EXPECT_EQ(panel.payout().prize, SpinnerPrizeAt(WholeDegrees(panel.goColorWheel->angle)))
        << "the prize under the pointer";

    // Back on the map: the button grey, counting down on the device's clock.
    Screen("tap @goBackButton\nwait 1.5\nclock +10m\nwait 1.5\n", "map-spinner-waiting");
    EXPECT_EQ(game->core()->gameState, S::GAME_STATE_LEVEL_SELECT);
    EXPECT_TRUE(button.spinnerWheel->DrawsGrey());
    EXPECT_TRUE(game->Shows("spinnerText"));
    EXPECT_EQ(button.spinnerText->text, "20:00");
    EXPECT_FALSE(button.spinnerButton->interactable);
    // A tap on the grey button opens nothing.
    Run("tap @spinnerButton\nwait 1\n");
    EXPECT_EQ(game->core()->gameState, S::GAME_STATE_LEVEL_SELECT);

    // The wait crossed: in colour again, and a second free spin.
    Run("clock +20m\nwait 1.5\n");
    EXPECT_FALSE(button.spinnerWheel->DrawsGrey());
    EXPECT_TRUE(button.spinnerButton->interactable);
    Run(std::string("tap @spinnerButton\nwait 1\ntap @goSpinButton\n") + kSpinTime);
    EXPECT_EQ(game->Events("SpinnerSpun"), 2);
    EXPECT_EQ(game->SavedRecord().spinnerLastSpun, Now());

    // One more spin for a video.
    const GamePersistence beforeVideo = game->SavedRecord();
    Panel(std::string("tap @goSpinAgainButton\n") + kSpinTime, "spinner-video-prize", "goSpinnerPanelBox");
    EXPECT_EQ(game->Events("AdView:Rewarded:SpinAgain"), 1);
    EXPECT_EQ(game->Events("SpinnerSpun"), 3);
    EXPECT_TRUE(panel.panelReward->gameObject().activeInHierarchy());
    const GamePersistence afterVideo = game->SavedRecord();
    const int base = SuperChest::RewardBase(afterVideo);
    const SpinnerPrize& prize = panel.payout().prize;
    EXPECT_EQ(afterVideo.totalCoins, beforeVideo.totalCoins + (prize.kind == SpinnerPrizeKind::Coins ? base * prize.amount : 0));
    Run("tap @goBackButton\nwait 1\n");
    EXPECT_EQ(game->core()->gameState, S::GAME_STATE_LEVEL_SELECT);
    PrintWhere();
}

TEST_P(DailyGameScreens, AWordSolvedFromLettersWonThenAWrongAndARightTypedGuess) {
    Open(FolderWithSpinner([](GamePersistence& r) {
        r.levelsCompleted = 13;
        r.dailyQuestVisible = r.guessWordVisible = r.reviewAsked = true;
        r.currentGuessWord = "BROOK";
        r.currentLetters = {"B", "R", "", "O", ""};
    }));
    Run(kToTheMap);
    auto& guess = Find<GuessTheWordButton>();
    auto& panel = Find<GameGuessTheWord>();
    Panel("tap @guessButton\nwait 1\n", "guess-waiting", "goGuessPanelBox");
    EXPECT_EQ(panel.textWord->text, "B R _ O _");
    EXPECT_TRUE(game->Shows("buttonGuessIt"));
    Run("tap @buttonBack\nwait 1\n");

    // The missing letters from the spinner: the free spin, then a video spin after each prize.
    Run(std::string("tap @spinnerButton\nwait 1\ntap @goSpinButton\n") + kSpinTime);
    for (int spins = 1; !Record().guessWordComplete && spins < 40; ++spins)
        Run(std::string("tap @goSpinAgainButton\n") + kSpinTime);
    ASSERT_TRUE(Record().guessWordComplete);
    Screen("tap @goBackButton\nwait 1.5\n", "map-guess-complete");
    EXPECT_TRUE(guess.guessParticles->isPlaying());

    const int coins = game->SavedRecord().totalCoins;
    Panel("tap @guessButton\nwait 1\n", "guess-complete", "goGuessPanelBox");
    EXPECT_EQ(panel.textWord->text, "B R O O K");
    EXPECT_TRUE(game->Shows("buttonClaim"));
    Panel("tap @buttonClaim\nwait 3.5\n", "guess-reward", "goGuessPanelBox");
    EXPECT_TRUE(panel.panelReward->activeInHierarchy());
    const int reward = 5 * SuperChest::RewardBase(Record());
    EXPECT_EQ(game->SavedRecord().totalCoins, coins + reward);
    EXPECT_NE(game->SavedRecord().currentGuessWord, "BROOK") << "a new word";
    Run("tap @buttonFinalBack\nwait 1\n");
    EXPECT_EQ(game->core()->gameState, S::GAME_STATE_LEVEL_SELECT);

    // The next word, guessed for a video: wrong first, then right.
    const std::string word = Record().currentGuessWord;
    Run("tap @guessButton\nwait 1\ntap @buttonGuessIt\nwait 0.5\ntap @textAnswer\nwait 0.2\n");
    ASSERT_TRUE(panel.panelAnswer->activeInHierarchy());
    Type("not it");
    Panel("", "guess-answer", "goGuessPanelBox");
    Panel("tap @buttonCheckAnswer\nwait 0.5\n", "guess-incorrect", "goGuessPanelBox");
    EXPECT_TRUE(panel.panelIncorrect->activeInHierarchy());
    EXPECT_EQ(game->SavedRecord().currentGuessWord, word);

    std::string lower = word;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    Run("tap @buttonTryAgain\nwait 0.5\ntap @buttonGuessIt\nwait 0.5\ntap @textAnswer\nwait 0.2\n");
    Type(" " + lower + " ");
    Run("tap @buttonCheckAnswer\nwait 3.5\n");
    EXPECT_TRUE(panel.panelReward->activeInHierarchy());
    EXPECT_EQ(game->SavedRecord().totalCoins, coins + 2 * reward);
    EXPECT_EQ(game->Events("WordGuessed"), 2);
    EXPECT_EQ(game->Events("AdView:Rewarded:GuessIt"), 2);
    Run("tap @buttonFinalBack\nwait 1\n");
    EXPECT_EQ(game->core()->gameState, S::GAME_STATE_LEVEL_SELECT);
    PrintWhere();
}

TEST_P(DailyGameScreens, TheCharacterFoundOncePerWorld) {
    Open(FolderWithReturningPlayer([](GamePersistence& r) {
        r.totalCoins = 500;
        for (size_t i = 0; i < r.levels.size(); ++i) r.levels[i].locked = i >= 7;
        r.mapsUnlocked[1] = true;
    }));
    LocalHttpServer server;
    UseQuickRetries(game->engine->packs());
    Run("wait 8\n");
    const BaseGameConfig& config = *game->core()->gameConfig;
    for (const std::string& name : {config.ASSET_BUNDLE_SET_NAMES[1], config.ASSET_BUNDLE_ICON_NAMES[1]})
        server.Serve("/ambertiles-zips/" + name, BuiltPack(name));
    game->core()->ASSET_BUNDLE_ROOT = server.Url("/ambertiles-zips/");
    Run("tap @goButtonPlay\nwait 3\ntap @worldTab1\nwait 1.5\n");
    auto& map = *dynamic_cast<GameMapModel*>(game->core()->modelMap);
    auto& found = Find<GameFindTheCharacter>();

    BringIntoView(*map.clickableCharacter);
    Panel("tap @CharacterSprite\nwait 1\n", "character-found", "goFindCharacterPanelBox");
    EXPECT_EQ(game->core()->gameState, S::GAME_STATE_LEVEL_FIND_CHARACTER);
    EXPECT_EQ(found.textReward->text, "22,000");
    EXPECT_EQ(game->SavedRecord().totalCoins, 500 + 22000);
    Run("tap @buttonFoundCollect\nwait 1\ntap @CharacterSprite\nwait 1\n");
    EXPECT_EQ(game->core()->gameState, S::GAME_STATE_LEVEL_SELECT) << "found: the second tap opens nothing";
    EXPECT_EQ(game->SavedRecord().totalCoins, 500 + 22000);

    // World 2, downloaded through the chooser: its own character, found once too.
    Run("tap @buttonBackToMenu\nwait 1.5\ntap @goButtonPlay\nwait 1.5\ntap @worldTab2\nwait 0.5\n");
    ASSERT_TRUE(StepUntilWall(*game->engine, [&] { return !game->core()->LoadingWorld(); }));
    Run("wait 2.5\n");
    ASSERT_EQ(game->core()->currentMap, 1);
    BringIntoView(*map.clickableCharacter);
    Screen("", "world2-character");
    Run("tap @CharacterSprite\nwait 1\n");
    EXPECT_EQ(game->core()->gameState, S::GAME_STATE_LEVEL_FIND_CHARACTER);
    Run("tap @buttonFoundCollect\nwait 1\ntap @CharacterSprite\nwait 1\n");
    EXPECT_EQ(game->core()->gameState, S::GAME_STATE_LEVEL_SELECT);
    const GamePersistence saved = game->SavedRecord();
    EXPECT_EQ(saved.totalCoins, 500 + 2 * 22000);
    EXPECT_EQ(saved.charactersFound, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(game->Events("CharacterFound"), 2);
    PrintWhere();
}

INSTANTIATE_TEST_SUITE_P(Sizes, DailyGameScreens, ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
