#pragma once
// Classic mode's small panels over its screen: the pause panel with the two
// volume sliders, the message panel (the follow-ups after a level) and the
// request to rate the game. Each fades through BasicCanvasFader and hands
// its buttons to the classic screen's operations.

#include <string>

#include "core/BasicCanvasFader.h"
#include "core/ScreenPanels.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

class ClassicModeModel;

class ClassicPausePanel : public BasicCanvasFader, public eng::Wired {
public:
    const char* WiringName() const override { return "ClassicPausePanel"; }
    std::vector<eng::Wire> Wires() const override;

    ClassicModeModel* model = nullptr;
    eng::Slider* sliderBG = nullptr;
    eng::Slider* sliderFX = nullptr;

    void ClickContinue();
    void SlideMusic(float v);
    void SlideFX(float v);
    // Show the saved volumes without saving them again.
    void SetSliders(float music, float effects);
};

class ClassicModeGeneralMessagePanel : public MessagePanelOf<ClassicModeModel> {
public:
    const char* WiringName() const override { return "ClassicModeGeneralMessagePanel"; }
};

class ClassicModeReviewRequestPanel : public ReviewRequestPanelOf<ClassicModeModel> {
public:
    const char* WiringName() const override { return "ClassicModeReviewRequestPanel"; }
};
