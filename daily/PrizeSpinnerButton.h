#pragma once
// The prize spinner's button on the map: a small wheel that turns slowly all
// the time under its arrow, in colour while the free spin is due and in grey
// with the countdown to it while the 30-minute wait runs. It shows once the
// spinner has been revealed (spinnerVisible, five levels into the game) and
// opens the spinner panel (state 28). spinnerActive in the saved record
// mirrors due versus waiting; the button flips it within a second of the
// wait starting or ending.
//
// The wait runs on the device's clock. A clock moved back before the last
// spin starts the wait again from the clock's time, so it never lasts more
// than 30 minutes and never ends sooner than that.
//
// The pictures are sprites over the button's place on the map canvas (so
// that the wheel can turn and the grey look can draw them), under
// spinnerPictures; the button itself is a clear canvas button over them.

#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/Wiring.h"
#include "map/GameMapModel.h"

class GamePrizeSpinnerPanel;

class PrizeSpinnerButton : public eng::Component, public MapFeature, public eng::Wired {
public:
    const char* WiringName() const override { return "PrizeSpinnerButton"; }
    std::vector<eng::Wire> Wires() const override;

    // Wired by the scene.
    GameMapModel* model = nullptr;
    GamePrizeSpinnerPanel* goSpinnerPanel = nullptr;
    eng::Button* spinnerButton = nullptr;
    eng::GameObject* spinnerPictures = nullptr;  // parent of the three sprites
    eng::SpriteRenderer* spinnerWheel = nullptr;
    eng::SpriteRenderer* spinnerFrame = nullptr;
    eng::SpriteRenderer* spinnerArrow = nullptr;
    eng::Text* spinnerText = nullptr;

    float rotationSpeed = 75;  // degrees a second of the button's wheel
    float rotationZ = 0;

    // The button, its look and its countdown from the saved record and the clock.
    void UpdateSpinner();
    void ClickSpinner();
    void CloseSpinner();
    // Ticks left of the free spin's wait (0: the free spin is due).
    int64_t WaitLeft() const;

    // MapFeature.
    void InitFeature() override;
    void UpdateFeature() override { UpdateSpinner(); }
    bool CloseFeaturePanel(int gameState) override;

protected:
    void Update() override;

private:
    void ShowGrey(bool grey);
};
