/*
 * Passes the pause panel's clicks and slider moves straight to the model, which must be wired
 * before any of them arrives; SetSliders runs the other way and must not raise slide events.
 */
#include "classic/ClassicPanels.h"

#include "classic/ClassicModeModel.h"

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
