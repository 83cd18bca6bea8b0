#include "classic/ClassicPanels.h"

#include "classic/ClassicModeModel.h"
#include "core/GameCore.h"
#include "engine/Engine.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

// --- the pause panel ---------------------------------------------------------

std::vector<eng::Wire> ClassicPausePanel::Wires() const {
    return {{"model", model}, {"sliderBG", sliderBG}, {"sliderFX", sliderFX}};
}
void ClassicPausePanel::ClickContinue() { model->ClosePauseMenu(); }
void ClassicPausePanel::SlideMusic(float v) { model->SetBGVolume(v); }
void ClassicPausePanel::SlideFX(float v) { model->SetFXVolume(v); }
void ClassicPausePanel::SetSliders(float music, float effects) {
    sliderBG->SetValueWithoutNotify(music);
    sliderFX->SetValueWithoutNotify(effects);
}

// --- the message panel -------------------------------------------------------

std::vector<eng::Wire> ClassicModeGeneralMessagePanel::Wires() const {
    return {{"model", model}, {"messageText", messageText}, {"characterImage", characterImage}};
}
void ClassicModeGeneralMessagePanel::InitMessage(const std::string& message) {
    messageText->text = message;
    model->gameCore->SetAnimatingCharacter(characterImage);
}
void ClassicModeGeneralMessagePanel::ClickContinue() { model->CloseMessagePanel(); }

// --- the review request ------------------------------------------------------

std::vector<eng::Wire> ClassicModeReviewRequestPanel::Wires() const {
    return {{"model", model}, {"characterImage", characterImage}};
}
void ClassicModeReviewRequestPanel::Init() { model->gameCore->SetAnimatingCharacter(characterImage); }
void ClassicModeReviewRequestPanel::ClickYes() { model->ClickReview(); }
void ClassicModeReviewRequestPanel::ClickBackToGame() {
    model->ClickCloseReviewRequestPanel();
    GamePersistence::current->reviewRefused = true;
    SaveLoad::Save(engine().prefs());
}
