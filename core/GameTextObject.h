#pragma once
// A floating text over the puzzle ("Streak x3", "Fast!"): it rises one world
// unit (on a canvas, `riseCanvasUnits`) while it fades out over one second,
// then destroys its object. Texts
// that come faster than one per half second wait their turn, each 0.5 s
// after the previous one, so they never pile up on each other.

#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Wiring.h"

namespace eng {
class Text;
}

class GameTextObject : public eng::Cloneable<GameTextObject>, public eng::Wired {
public:
    const char* WiringName() const override { return "GameTextObject"; }
    std::vector<eng::Wire> Wires() const override;
    eng::Text* actionText = nullptr;  // the text shown (on this object or a child)

    // `lastTextSent` is the spacing clock shared by all floating texts of one
    // puzzle (its lastTextSent field, seconds of engine time).
    void ShowMessageAndFade(float& lastTextSent, const std::string& message);
    template <class Model> void ShowMessageAndFade(Model* model, const std::string& message) {
        ShowMessageAndFade(model->lastTextSent, message);
    }

    bool fading() const { return fadeOutText; }

    // How far a text on a canvas rises: one world unit of the menu camera,
    // which shows 19.2 units over the 1920-unit reference height.
    float riseCanvasUnits = 100;

protected:
    void Update() override;

private:
    void SendAndFade();
    void SetAlpha(float a);
    float Now() const;

    float textT = 0;
    float textStartTime = 0;
    float fadeSecondsText = 1;
    bool fadeOutText = false;
    eng::Vec3 originalPosition;
    eng::Vec2 originalAnchoredPosition;
};
