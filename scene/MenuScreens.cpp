#include "scene/MenuScreens.h"

#include "classic/ClassicModeModel.h"
#include "core/GameCore.h"
#include "gallery/GalleryModel.h"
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

    // The backdrop of the classic and gallery grids, below every screen canvas.
    eng::GameObject* backdrop = ScreenCanvas(scene, "goGalleryBackground", 0, false);
    auto* shade = backdrop->AddComponent<eng::Image>();
    shade->color = eng::Color::Hex(0x3B2A1E);
    shade->raycastTarget = false;
    core.goGalleryBackground = backdrop;
    core.goClassicCanvas = canvas;
    core.modelClassicMode = classic;
}

void BuildGalleryScreen(eng::Scene& scene, GameCore& core, const SceneArt& art) {
    eng::GameObject* canvas = ScreenCanvas(scene, "goGalleryCanvas", 3, false);
    auto* gallery = canvas->AddComponent<GalleryModel>();
    gallery->gameCore = &core;
    gallery->levelImage = Picture(scene, "levelImage", canvas, {0.5f, 0.5f}, {0, 60}, {980, 1400}, nullptr);
    MakeButton(scene, {.name = "buttonLeft",
                       .parent = canvas,
                       .anchor = {0.5f, 0},
                       .position = {-300, 180},
                       .size = {200, 160},
                       .face = art.Sprite("ui/arrow_left.png"),
                       .onClick = [gallery] { gallery->ClickLeft(); },
                       .owner = gallery});
    MakeButton(scene, {.name = "buttonRight",
                       .parent = canvas,
                       .anchor = {0.5f, 0},
                       .position = {300, 180},
                       .size = {200, 160},
                       .face = art.Sprite("ui/arrow_right.png"),
                       .onClick = [gallery] { gallery->ClickRight(); },
                       .owner = gallery});
    CornerButton(scene, "buttonBackToMap", canvas, art.Sprite("ui/close.png"), gallery,
                 [gallery] { gallery->ClickBackToMap(); });
    core.goGalleryCanvas = canvas;
    core.modelGallery = gallery;
}
