/*
 * Links the two volume sliders with the game core: values set from code go in without a change
 * event, so they do not come back through SlideMusic or SlideFX.
 */
#include "play/GamePausePanel.h"

#include "core/GameCore.h"
#include "play/PuzzleLogic.h"

void GamePausePanel::SetSliderBG(float v) { sliderBG->SetValueWithoutNotify(v); }
void GamePausePanel::SetSliderFX(float v) { sliderFX->SetValueWithoutNotify(v); }

void GamePausePanel::SlideMusic(float v) {
    if (!ignoreSlides) model->gameCore->SetBGVolume(v);
}

void GamePausePanel::SlideFX(float v) {
    if (!ignoreSlides) model->gameCore->SetFXVolume(v);
}

std::vector<eng::Wire> GamePausePanel::Wires() const {
    return {{"model", model}, {"sliderBG", sliderBG}, {"sliderFX", sliderFX}};
}
