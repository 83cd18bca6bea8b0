/*
 * Assembles the gallery canvas around one GalleryModel component and then publishes both through
 * the game core. The model sits on the canvas itself, and each button's handler calls straight
 * into it, so the picture and all three buttons work on the same object. Nothing is returned:
 * other code reaches the screen through the two core fields set at the end.
 */
#include "scene/MenuScreens.h"

#include "core/GameCore.h"
#include "gallery/GalleryModel.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"

using namespace widgets;

namespace {
// The button in a screen's top left corner that leaves it.
void CornerButton(eng::Scene& scene, const std::string& name, eng::GameObject* canvas, eng::SpritePtr face,
                  eng::Component* owner, std::function<void()> onClick) {
    // The position is the button's centre measured from the top left corner, so at 200 by 140 it
    // leaves 30 units free at the left and 40 above.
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

void BuildGalleryScreen(eng::Scene& scene, GameCore& core, const SceneArt& art) {
    eng::GameObject* canvas = ScreenCanvas(scene, "goGalleryCanvas", 3, false);
    auto* gallery = canvas->AddComponent<GalleryModel>();
    gallery->gameCore = &core;
    // Starts with no sprite; the model holds the picture through this field.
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
    // Plain pointers, valid only while the scene keeps the canvas alive.
    core.goGalleryCanvas = canvas;
    core.modelGallery = gallery;
}
