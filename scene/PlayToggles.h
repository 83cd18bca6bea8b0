#pragma once
// The play-for-everyone toggles of the pause panels (the puzzle's and the
// map's): "toggleOutline", "toggleLargeText" and "toggleReducedMotion", one
// row each: a box that holds a check mark while the setting is on, and the
// setting's name. A tap flips the setting in the saved record through the
// game core, which saves and applies it; `changed` then runs (the puzzle
// refreshes its selection and particles). Each row shows the record's value
// whenever its panel opens.

#include <functional>

#include "core/GameCore.h"
#include "core/PlaySettings.h"
#include "engine/UI.h"
#include "scene/SceneArt.h"

// The rows' pitch and size, in canvas units; the first row's centre is `top`
// (in the box, from its centre with `anchor` {0.5, 0.5}, or from its top edge
// with {0.5, 1}).
inline constexpr float kToggleRowPitch = 116;
inline constexpr eng::Vec2 kToggleRowSize{680, 100};

void BuildPlayToggles(eng::Scene& scene, GameCore& core, eng::GameObject* box, eng::Vec2 anchor, float top,
                      const SceneArt& art, std::function<void()> changed = {});

// One row: its setting, its check, shown as the record has it.
class PlayToggle : public eng::Component {
public:
    PlaySetting setting = PlaySetting::Outline;
    eng::GameObject* check = nullptr;
    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
};
