#pragma once
// The guess-the-word panel over the map. It shows the theme, the word with
// the letters won so far and a closed chest on turning rays. While letters
// are missing the player may watch a rewarded video to type the word (one
// typed answer a video; a wrong one says so); once every letter is in, or
// after the right answer, the chest shakes and opens and pays five times the
// reward base, and a new word is drawn.
//
// The reward and the new word are booked in one save as the chest starts to
// shake (the shake only shows them), so a game stopped mid-shake neither
// pays twice nor loses the reward; a second tap on the chest or the claim
// button then finds nothing to open. The way back waits for the chest.

#include "core/BasicCanvasFader.h"
#include "engine/Shake.h"
#include "engine/UI.h"
#include "engine/Wiring.h"
#include "play/PanelShake.h"

class ChestBurst;
class GameMapModel;
class GuessTheWordButton;
class TurningPicture;

class GameGuessTheWord : public BasicCanvasFader, public eng::Wired {
public:
    // 3 s at most, strong for 1 s, up to 4 degrees, about the chest's own place.
    static constexpr eng::ShakeDesc kShake{.totalDuration = 3, .decreasePoint = 1, .angle = 4, .local = true};

    const char* WiringName() const override { return "GameGuessTheWord"; }
    std::vector<eng::Wire> Wires() const override;

    // Wired by the scene.
    GameMapModel* model = nullptr;
    GuessTheWordButton* button = nullptr;  // the map's button, which opens and closes the panel
    eng::Button* goChest = nullptr;
    eng::GameObject* chestClosed = nullptr;
    eng::GameObject* chestOpen = nullptr;
    TurningPicture* goRays = nullptr;
    ChestBurst* particlesPop = nullptr;
    eng::Text* textTheme = nullptr;
    eng::Text* textWord = nullptr;
    eng::Text* textGuess = nullptr;
    eng::InputField* textAnswer = nullptr;
    eng::GameObject* panelWaiting = nullptr;
    eng::GameObject* panelAnswer = nullptr;
    eng::GameObject* panelIncorrect = nullptr;
    eng::GameObject* panelReward = nullptr;
    eng::Text* textReward = nullptr;
    eng::GameObject* rewardGroup = nullptr;
    eng::Button* buttonGuessIt = nullptr;
    eng::Button* buttonClaim = nullptr;
    eng::Button* buttonBack = nullptr;
    eng::Button* buttonFinalBack = nullptr;

    float rotationSpeed = 75;  // degrees a second of the rays
    int coinsRewarded = 0;

    // Fills the panel from the saved record: the word, and the claim or the
    // video offer.
    void Init();
    // The chest, the claim button and a right answer: opens the chest.
    void ClickOpenChest();
    // The video offer: a typed answer for a rewarded video.
    void ClickGuessItVideo();
    // The answer panel's check button (and the field's enter key).
    void GuessIt();
    // The wrong-answer notice's button: back to the word.
    void ClickTryAgain();
    // The back buttons: the waiting panel's (false) and the reward's (true).
    void ClickBackToGame(bool bFinal);

    // A chest is opening (shaking) and its reward not shown yet.
    bool opening() const { return shake_.shaking() || rewardDue_; }

protected:
    void Update() override;

private:
    void BookTheReward();
    void ShowTheReward();
    eng::ShakeLatch shake_;
    PanelShake shakeView_;
    bool answerAllowed_ = false;  // a video was watched and its one answer not yet checked
    bool answeredRight_ = false;
    bool rewardDue_ = false;
};
