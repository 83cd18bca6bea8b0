#include "scene/MenuScreens.h"

#include "classic/ClassicModeModel.h"
#include "core/GameCore.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"

using namespace widgets;

namespace {
// The button in a screen's top left corner that leaves it.
void CornerButton(eng::Scene& scene, const std::string& name, eng::GameObject* canvas, eng::SpritePtr face,
                  eng::Component* owner, std::function<void()> onClick) {
    MakeButton(scene, {.name = name,
                       .parent = canvas,
                       .anchor = {0, 1},
                       .position = {130, -110},
                       .size = {200, 140},
                       .face = std::move(face),
                       .onClick = std::move(onClick),
                       .owner = owner});
}
}  // namespace

void BuildClassicScreen(eng::Scene& scene, GameCore& core, const SceneArt& art) {
    eng::GameObject* canvas = ScreenCanvas(scene, "goClassicCanvas", 2, false);
    auto* classic = canvas->AddComponent<ClassicModeModel>();
    classic->gameCore = &core;
    classic->worldTitle = Picture(scene, "worldTitle", canvas, {0.5f, 1}, {0, -150}, {760, 228}, nullptr);
    CornerButton(scene, "buttonBackToMenu", canvas, art.Sprite("ui/arrow_left.png"),
                 classic, [classic] { classic->ClickBackToMenu(); });

    core.goClassicCanvas = canvas;
    core.modelClassicMode = classic;
}
