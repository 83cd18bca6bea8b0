#include "daily/GuessTheWordButton.h"

#include "content/BaseGameConfig.h"
#include "core/GameCore.h"
#include "daily/GuessTheWordPanel.h"
#include "engine/Engine.h"
#include "engine/Particles.h"
#include "map/GuessWord.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

std::vector<eng::Wire> GuessTheWordButton::Wires() const {
    return {{"model", model}, {"goGuessPanel", goGuessPanel}, {"guessButton", guessButton}, {"guessParticles", guessParticles}};
}

void GuessTheWordButton::ResetGuessWord() {
    if (guessword::ResetGuessWord(*GamePersistence::current, model->gameCore->gameConfig->guessWords, engine().random()))
        SaveLoad::Save(engine().prefs());
}

void GuessTheWordButton::UpdateGuessWord() {
    GamePersistence& save = *GamePersistence::current;
    const bool visible = save.guessWordVisible;
    // The record's word is drawn once the feature shows (or by the first letter won).
    if (visible && guessword::UpdateGuessWord(save, model->gameCore->gameConfig->guessWords, engine().random()))
        SaveLoad::Save(engine().prefs());
    guessButton->gameObject().SetActive(visible);
    // Sparkles on a button that shows: a word completed before the reveal waits for it.
    if (visible && save.guessWordComplete) {
        guessParticles->Show();
        if (!guessParticles->isPlaying()) guessParticles->Play();
    } else {
        guessParticles->Stop(true);
        guessParticles->Hide();
    }
}

void GuessTheWordButton::ClickGuessTheWord() {
    if (!model->gameActive) return;
    model->gameCore->PlaySound(GameCore::SOUND_TAP1);
    goGuessPanel->Init();
    goGuessPanel->FadePanel(true);
    model->gameActive = true;
    model->gameCore->gameState = GameSettings::GAME_STATE_LEVEL_SELECT_GUESS_THE_WORD;
}

void GuessTheWordButton::CloseGuessTheWord() {
    model->gameCore->PlaySound(GameCore::SOUND_TAP1);
    goGuessPanel->FadePanel(false);
    // Whichever way the panel closes, the counter ends at the balance.
    model->UpdateCoinDisplay(false, true);
    UpdateGuessWord();
    model->gameActive = true;
    model->gameCore->gameState = GameSettings::GAME_STATE_LEVEL_SELECT;
}

bool GuessTheWordButton::CloseFeaturePanel(int gameState) {
    if (gameState != GameSettings::GAME_STATE_LEVEL_SELECT_GUESS_THE_WORD) return false;
    // As the back button, the back key waits for an opening chest.
    if (!goGuessPanel->opening()) CloseGuessTheWord();
    return true;
}
