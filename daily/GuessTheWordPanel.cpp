/*
 * Runs the guess panel from the saved word to the paid reward. Init lays out the waiting view;
 * from there a complete word, or a right answer typed after a video, leads to ClickOpenChest. That
 * call starts the shake and books the reward at once, and Update shows the reward when the shake
 * has ended. The flags answerAllowed_, answeredRight_ and rewardDue_ carry the progress between
 * these calls, and opening() blocks the other buttons from shake to reward.
 */
#include "daily/GuessTheWordPanel.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "content/BaseGameConfig.h"
#include "core/Amounts.h"
#include "core/GameCore.h"
#include "core/RewardedVideo.h"
#include "daily/GuessTheWord.h"
#include "daily/GuessTheWordButton.h"
#include "daily/TurningPicture.h"
#include "engine/Engine.h"
#include "map/GameMapModel.h"
#include "map/GuessWord.h"
#include "play/GamePickAChest.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {
GamePersistence& Save() { return *GamePersistence::current; }

void ClearAnswer(eng::InputField& field) {
    // The text component is emptied along with the field's value, so the last answer does not stay
    // on screen.
    field.text.clear();
    if (field.textComponent)
        if (auto* text = field.textComponent->GetComponent<eng::Text>()) text->text.clear();
}
}  // namespace

std::vector<eng::Wire> GameGuessTheWord::Wires() const {
    return {{"model", model},
            {"button", button},
            {"goChest", goChest},
            {"chestClosed", chestClosed},
            {"chestOpen", chestOpen},
            {"goRays", goRays},
            {"particlesPop", particlesPop},
            {"textTheme", textTheme},
            {"textWord", textWord},
            {"textGuess", textGuess},
            {"textAnswer", textAnswer},
            {"panelWaiting", panelWaiting},
            {"panelAnswer", panelAnswer},
            {"panelIncorrect", panelIncorrect},
            {"panelReward", panelReward},
            {"textReward", textReward},
            {"rewardGroup", rewardGroup},
            {"buttonGuessIt", buttonGuessIt},
            {"buttonClaim", buttonClaim},
            {"buttonBack", buttonBack},
            {"buttonFinalBack", buttonFinalBack}};
}

void GameGuessTheWord::Init() {
    panelWaiting->SetActive(true);
    panelAnswer->SetActive(false);
    panelReward->SetActive(false);
    panelIncorrect->SetActive(false);
    chestClosed->SetActive(true);
    chestOpen->SetActive(false);
    particlesPop->Hide();
    goChest->interactable = false;
    buttonClaim->interactable = buttonBack->interactable = buttonGuessIt->interactable = true;
    ClearAnswer(*textAnswer);
    // Both permissions end here, so a video watched or an answer given before the panel is filled
    // again no longer counts.
    answerAllowed_ = answeredRight_ = false;

    const GamePersistence& save = Save();
    textTheme->text = "THEME: " + model->gameCore->gameConfig->themeName;
    textWord->text = GuessWordLine(save);
    const bool complete = guessword::WordComplete(save);
    buttonGuessIt->gameObject().SetActive(!complete);
    buttonClaim->gameObject().SetActive(complete);
    // Overrides the false set above once the word is complete; a right answer needs no tap, as
    // GuessIt opens the chest itself.
    goChest->interactable = complete;
    textGuess->text = complete ? "Tap the chest to claim the reward!" : "Guess the correct word for a huge reward!";
}

void GameGuessTheWord::ClickGuessItVideo() {
    if (!buttonGuessIt->interactable || answerAllowed_ || opening()) return;
    // Off from the request on: one video a press; Init puts it back.
    if (RewardedVideo::Offer(*model->gameCore, *this, {.eventName = "GuessIt", .button = buttonGuessIt}, [this] {
            panelWaiting->SetActive(false);
            panelIncorrect->SetActive(false);
            panelAnswer->SetActive(true);
            ClearAnswer(*textAnswer);
            // Set only in this callback, so GuessIt ignores its button and the enter key until the
            // video has granted an answer.
            answerAllowed_ = true;
        }))
        buttonGuessIt->interactable = false;
}

void GameGuessTheWord::GuessIt() {
    if (!answerAllowed_) return;
    const std::string answer = NormalisedAnswer(textAnswer->text);
    if (answer.empty()) return;  // nothing typed yet: the field stays for the answer
    // The one answer is used up before it is checked, so pressing enter twice cannot check two
    // answers.
    answerAllowed_ = false;
    panelAnswer->SetActive(false);
    if (AnswerMatches(answer, Save().currentGuessWord)) {
        answeredRight_ = true;
        // The waiting panel returns for the shake; ShowTheReward later swaps it for the reward
        // panel.
        panelWaiting->SetActive(true);
        ClickOpenChest();
        ClearAnswer(*textAnswer);
    } else {
        panelIncorrect->SetActive(true);
    }
}

void GameGuessTheWord::ClickTryAgain() { Init(); }

void GameGuessTheWord::ClickOpenChest() {
    if (opening()) return;
    // Either every letter has been won or GuessIt has just accepted the answer; the second
    // permission is spent on the next line.
    if (!guessword::WordComplete(Save()) && !answeredRight_) return;
    answeredRight_ = false;
    model->gameCore->PlaySound(GameCore::SOUND_TAP2);
    eng::GameObject& chest = goChest->gameObject();
    // The view takes hold of the chest before the shake starts, and lets go at once if the shake
    // is refused. In that case nothing is booked and the buttons stay as they were.
    shakeView_.Hold(chest);
    if (!shake_.Shake(*this, chest, kShake)) {
        shakeView_.Release();
        return;
    }
    goChest->interactable = buttonClaim->interactable = buttonBack->interactable = false;
    buttonGuessIt->interactable = false;
    BookTheReward();
}

void GameGuessTheWord::BookTheReward() {
    GamePersistence& save = Save();
    coinsRewarded = GuessWordReward(save);
    // Added in 64 bits and capped: 2147450000 plus 60000 would pass the int limit, so the balance
    // becomes 2147483647. coinsRewarded keeps the full 60000 for the reward text.
    save.totalCoins = static_cast<int>(
        std::min<int64_t>(int64_t{save.totalCoins} + coinsRewarded, std::numeric_limits<int>::max()));
    // The word is spent with its reward: a new one, in the same save.
    if (!guessword::ResetGuessWord(save, model->gameCore->gameConfig->guessWords, engine().random())) {
        model->gameCore->LogError("warning", "The edition has no words to draw the next word from");
        // With no next word the old one must still go, or it could be answered and paid again. An
        // empty word matches no typed answer.
        save.currentGuessWord.clear();
        save.currentLetters.clear();
        save.guessWordComplete = false;
    }
    SaveLoad::Save(engine().prefs());
    model->CountDailyQuest(DailyQuestKind::WordsGuessed);
    // Keeps opening() true after the shake stops, until ShowTheReward clears it, so there is no
    // gap in which the panel could be closed.
    rewardDue_ = true;
    model->gameCore->LogCustomEvent("WordGuessed");
    model->gameCore->SendInfluenceMobileEvent("word_guessed");
}

void GameGuessTheWord::ShowTheReward() {
    rewardDue_ = false;
    GameCore& core = *model->gameCore;
    core.PlaySound(GameCore::SOUND_UNLOCK);
    core.PlaySound(GameCore::SOUND_TREASURE3);
    chestClosed->SetActive(false);
    chestOpen->SetActive(true);
    particlesPop->Play();
    textReward->text = FormatAmount(coinsRewarded);
    panelWaiting->SetActive(false);
    panelReward->SetActive(true);
}

void GameGuessTheWord::ClickBackToGame(bool bFinal) {
    if (opening()) return;
    if (bFinal) model->UpdateCoinDisplay(true, true);
    button->CloseGuessTheWord();
}

void GameGuessTheWord::Update() {
    if (shake_.shaking()) shakeView_.Follow();
    // The chest is released before the reward view replaces the closed picture with the open one.
    if (shake_.Ended()) {
        shakeView_.Release();
        ShowTheReward();
    }
    goRays->angle += engine().time().deltaTime * rotationSpeed;
    // Taking off one turn is enough while a frame turns less than 360 degrees, which at 75 degrees
    // a second means frames under 4.8 seconds.
    if (goRays->angle > 360) goRays->angle -= 360;
    // This override replaces the fader's own Update, so the base call is needed for FadePanel's
    // fades to advance.
    BasicCanvasFader::Update();
}
