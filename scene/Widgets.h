#pragma once
// Small builders for the screens' interface objects: a rect under a parent,
// a label, a picture, a chunky button, a canvas with its fader. Objects are
// named after the controller fields that refer to them.

#include <functional>
#include <string>

#include "engine/Render.h"
#include "engine/UI.h"

namespace widgets {

inline const eng::Color kCream = eng::Color::Hex(0xFFF6E0);
inline const eng::Color kInk = eng::Color::Hex(0x2B1B10);
inline const eng::Color kGold = eng::Color::Hex(0xF2C14E);

eng::GameObject* Rect(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                      eng::Vec2 position, eng::Vec2 size);
eng::Text* Label(eng::Scene& scene, const std::string& name, eng::GameObject* parent, const std::string& text,
                 int fontSize, eng::Color color = kCream, const char* font = "Title");
eng::Image* Picture(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                    eng::Vec2 position, eng::Vec2 size, eng::SpritePtr sprite, bool preserveAspect = true);
// A chunky button, written with designated initialisers:
//     MakeButton(scene, {.name = "buttonPlay", .parent = canvas, .anchor = {0.5f, 0}, .position = {0, 260},
//                        .size = {520, 200}, .caption = "PLAY", .face = green, .onClick = [title] { ... }, .owner = title});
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
// A full-screen canvas with a group and a fader, inactive unless `active`.
eng::GameObject* ScreenCanvas(eng::Scene& scene, const std::string& name, int sortingOrder, bool active);

}  // namespace widgets
