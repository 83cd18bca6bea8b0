#pragma once
// A floating text over the puzzle ("Streak x3", "Fast!"): it rises one world
// unit (on a canvas, `riseCanvasUnits`) while it fades out over one second,
// then destroys its object. Texts that come faster than one per half second
// wait their turn, each 0.5 s after the previous one, so no two come up
// together. A text that appears while an older one of its parent is still
// rising pushes that one up, just clear of itself, so the lines stack (newest
// lowest) and never cover each other; all rise at one speed, so the gaps hold
// until each fades.

#include <string>
#include <vector>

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

    // The stacking rule. `bottoms` are the bottom edges of the shown texts of
    // one parent, newest first; each older text is raised, if it must be, to
    // stand `lineHeight` above the next newer one. Returns the new bottoms.
    static std::vector<float> StackedBottoms(std::vector<float> bottoms, float lineHeight);

    // How far a text on a canvas rises: one world unit of the menu camera,
    // which shows 19.2 units over the 1920-unit reference height.
    float riseCanvasUnits = 100;
    // The height one line keeps clear of the next: in world units off a
    // canvas; on a canvas the height of the text's box.
    float worldLineHeight = 1.2f;

protected:
    void Update() override;

private:
    void SendAndFade();
    void SetAlpha(float a);
    float Now() const;
    // Moves the text to where its rise and its lift put it.
    void Place();
    float Bottom() const;
    float LineHeight() const;
    // The other floating texts of this text's parent.
    std::vector<GameTextObject*> Siblings() const;

    float textT = 0;
    float textStartTime = 0;
    float fadeSecondsText = 1;
    bool fadeOutText = false;
    eng::Vec3 originalPosition;
    eng::Vec2 originalAnchoredPosition;
    float lift = 0;  // how far newer texts have pushed this one up
    bool scheduled_ = false;  // asked to show (at dueTime_, engine time)
    float dueTime_ = 0;
};
