#pragma once
// The pause panel over a level: the music and effects volume sliders, and
// buttons to go on playing or to end the level early (both the
// controller's). A slider moved by the player sets the volume through the
// game core, which saves it; the controller sets the sliders to the saved
// volumes at each level start without saving them again.

#include <vector>

#include "core/BasicCanvasFader.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

class PuzzleLogic;

class GamePausePanel : public BasicCanvasFader, public eng::Wired {
public:
    const char* WiringName() const override { return "GamePausePanel"; }
    std::vector<eng::Wire> Wires() const override;

    // Wired by the scene.
    PuzzleLogic* model = nullptr;
    eng::Slider* sliderBG = nullptr;
    eng::Slider* sliderFX = nullptr;
    // A scene value: while set, moving the sliders changes no volume.
    bool ignoreSlides = false;

    void SetSliderBG(float v);
    void SetSliderFX(float v);
    // The sliders' change events.
    void SlideMusic(float v);
    void SlideFX(float v);
};
