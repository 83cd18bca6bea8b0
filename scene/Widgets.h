#pragma once
// Small builders for the screens' interface objects: a rect under a parent,
// a label, a picture, a chunky button, a canvas with its fader, a particle
// effect. Objects are
// named after the controller fields that refer to them.

#include <functional>
#include <string>

#include "engine/Render.h"
#include "engine/UI.h"

namespace eng {
class ParticleSystem;
struct ParticleDesc;
}  // namespace eng

namespace widgets {

inline const eng::Color kCream = eng::Color::Hex(0xFFF6E0);
inline const eng::Color kInk = eng::Color::Hex(0x2B1B10);
inline const eng::Color kGold = eng::Color::Hex(0xF2C14E);
// Dark text for the cream panels.
inline const eng::Color kPanelInk = eng::Color::Hex(0x5A3A1E);
// Headings on the cream panels: a warm amber that reads on cream.
inline const eng::Color kAmber = eng::Color::Hex(0xB5651D);
// The button faces are 420 x 180 pictures; a panel's main buttons keep that shape.
inline constexpr eng::Vec2 kPanelButton{520, 222};

eng::GameObject* Rect(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                      eng::Vec2 position, eng::Vec2 size);
eng::Text* Label(eng::Scene& scene, const std::string& name, eng::GameObject* parent, const std::string& text,
                 int fontSize, eng::Color color = kCream, const char* font = "Title");
// Ink on a cream panel: no outline, shrunk to fit its box when needed.
eng::Text* PanelLabel(eng::Scene& scene, const std::string& name, eng::GameObject* parent, const std::string& text,
                      int fontSize, eng::Color color = kPanelInk, const char* font = "Body");
// A PanelLabel in a row of its own: the text object carries `name`, its
// row "<name>Row".
eng::Text* RowLabel(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                    eng::Vec2 position, eng::Vec2 size, const std::string& text, int fontSize,
                    eng::Color color = kPanelInk, const char* font = "Body");
eng::Image* Picture(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                    eng::Vec2 position, eng::Vec2 size, eng::SpritePtr sprite, bool preserveAspect = true);
// A chunky button, written with designated initialisers:
//     MakeButton(scene, {.name = "buttonPlay", .parent = canvas, .anchor = {0.5f, 0}, .position = {0, 260},
//                        .size = {520, 200}, .caption = "PLAY", .face = green, .onClick = [title] { ... }, .owner = title});
// The button's object has a canvas group, which a fade of the button drives;
// while the button is not `interactable` the group's alpha is held at most
// kDisabledAlpha, so it greys out with everything drawn on it.
inline constexpr float kDisabledAlpha = 0.45f;
struct ButtonDesc {
    std::string name;
    eng::GameObject* parent = nullptr;
    eng::Vec2 anchor{0.5f, 0.5f};
    eng::Vec2 position;
    eng::Vec2 size{100, 100};
    std::string caption;  // a label named "<name>Label" above the lip; none when empty
    eng::SpritePtr face;  // a plain green face when null
    std::function<void()> onClick;
    // The controller onClick calls: once it is destroyed, clicks skip the listener.
    eng::Component* owner = nullptr;
    int fontSize = 72;
};
eng::Button* MakeButton(eng::Scene& scene, ButtonDesc desc);
// A panel over its screen, written like a button:
//     PanelParts p = MakePanel<GameMapPausePanel>(scene, {.name = "goPausePanel", .parent = canvas,
//                                                 .size = {900, 900}, .title = "PAUSED", .art = &art});
// The root is stretched over the parent with a dimmer that takes the taps
// behind it, a canvas group and the panel's fader component; the box is the
// rounded panel picture (nine-sliced, so it never stretches its corners)
// with the title along its top. The root starts inactive.
struct PanelDesc {
    std::string name;
    eng::GameObject* parent = nullptr;
    eng::Vec2 size{900, 1100};
    eng::Vec2 position;  // of the box, from the screen's centre
    std::string title;   // a label named "<name>Title"; none when empty
    int titleSize = 84;
    eng::SpritePtr box;  // the panel picture ("ui/panel.png")
};
struct PanelParts {
    eng::GameObject* root = nullptr;
    eng::GameObject* box = nullptr;
    eng::Text* title = nullptr;
};
PanelParts MakePanelParts(eng::Scene& scene, const PanelDesc& desc);
template <class Fader> Fader* MakePanel(eng::Scene& scene, const PanelDesc& desc, PanelParts* parts = nullptr) {
    PanelParts p = MakePanelParts(scene, desc);
    if (parts) *parts = p;
    return p.root->AddComponent<Fader>();
}
// A horizontal slider for a value from 0 to 1: a track, a gold fill and an amber handle.
struct SliderDesc {
    std::string name;
    eng::GameObject* parent = nullptr;
    eng::Vec2 anchor{0.5f, 0.5f};
    eng::Vec2 position;
    eng::Vec2 size{640, 60};
    std::function<void(float)> onValueChanged;
    eng::Component* owner = nullptr;  // as for buttons: its death silences the listener
};
eng::Slider* MakeSlider(eng::Scene& scene, SliderDesc desc);
// A particle effect playing `desc` on its own object under `parent`,
// inactive unless `active`.
eng::ParticleSystem* Effect(eng::Scene& scene, const std::string& name, eng::GameObject* parent,
                            const eng::ParticleDesc& desc, bool active);
// A full-screen canvas with a group and a fader, inactive unless `active`.
eng::GameObject* ScreenCanvas(eng::Scene& scene, const std::string& name, int sortingOrder, bool active);

}  // namespace widgets
