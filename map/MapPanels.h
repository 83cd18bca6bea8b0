#pragma once
// The map's small panels: the pause panel with the two volume sliders, the
// general message panel and the review request. Each fades through
// BasicCanvasFader and hands its buttons to the map's operations.
//
// The review request asks the player to rate the game; the return to the
// map decides when (core/ReturnToMap.h). Its rate button sends the player to
// the edition's store page (on a phone, the one platform with a store page)
// and marks both requests answered; its close button records the refusal,
// which keeps the second request coming.

#include <string>

#include "core/BasicCanvasFader.h"
#include "core/ScreenPanels.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

class GameCore;
class GameMapModel;

class GameMapPausePanel : public BasicCanvasFader, public eng::Wired {
public:
    const char* WiringName() const override { return "GameMapPausePanel"; }
    std::vector<eng::Wire> Wires() const override;

    GameMapModel* model = nullptr;
    eng::Slider* sliderBG = nullptr;
    eng::Slider* sliderFX = nullptr;

    void ClickContinue();
    void SlideMusic(float v);
    void SlideFX(float v);
    // Move a slider without saving the volume again.
    void SetSliderBG(float v);
    void SetSliderFX(float v);
};

class GameGeneralMessagePanel : public MessagePanelOf<GameMapModel> {
public:
    const char* WiringName() const override { return "GameGeneralMessagePanel"; }
};

class ReviewRequestPanel : public ReviewRequestPanelOf<GameMapModel> {
public:
    const char* WiringName() const override { return "ReviewRequestPanel"; }
};
