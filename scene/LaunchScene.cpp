/*
 * Describes a scene as a recipe whose build function is stored, not run, until the recipe is used.
 * Building makes the camera and canvas, then the backdrop, title and bar, and last the loader
 * object, which is given the bar it drives. It queues no asset jobs and ignores the settings.
 */
#include "scene/LaunchScene.h"

#include "core/MainSceneLoader.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "scene/Scenes.h"

namespace {
// Used for both the camera's clear colour and the full-canvas image, so the two match.
constexpr eng::Color kBackdrop = eng::Color::Hex(0x2B1D14);
constexpr eng::Color kBarFrame = eng::Color::Hex(0x4A3426);
constexpr eng::Color kGold = eng::Color::Hex(0xF2B53A);

// Adds the RectTransform at once, so callers can dereference GetComponent's result without a null
// check.
eng::GameObject* UiObject(eng::Scene& scene, const char* name, eng::GameObject* parent) {
    eng::GameObject* go = scene.CreateObject(name, parent);
    go->AddComponent<eng::RectTransform>();
    return go;
}

void Build(eng::Scene& scene) {
    eng::CreateCamera(scene, "Main Camera", {.tag = "MainCamera", .settings = {.backgroundColor = kBackdrop}});

    eng::GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();

    eng::GameObject* backdrop = UiObject(scene, "Backdrop", canvas);
    backdrop->GetComponent<eng::RectTransform>()->Stretch();
    backdrop->AddComponent<eng::Image>()->color = kBackdrop;

    eng::GameObject* title = UiObject(scene, "textTitle", canvas);
    auto* titleRect = title->GetComponent<eng::RectTransform>();
    titleRect->anchoredPosition = {0, 220};
    titleRect->sizeDelta = {900, 200};
    auto* titleText = title->AddComponent<eng::Text>();
    titleText->text = "Ambertiles";
    titleText->font = "Title";
    titleText->fontSize = 140;
    titleText->color = kGold;

    eng::GameObject* frame = UiObject(scene, "loadingBarFrame", canvas);
    auto* frameRect = frame->GetComponent<eng::RectTransform>();
    frameRect->anchoredPosition = {0, -360};
    frameRect->sizeDelta = {720, 56};
    frame->AddComponent<eng::Image>()->color = kBarFrame;

    eng::GameObject* bar = UiObject(scene, "loadingBar", frame);
    // Inset by 8 on each side, the fill measures 704 by 40 within the 720 by 56 frame, which shows
    // as a border.
    bar->GetComponent<eng::RectTransform>()->Stretch(8, 8, 8, 8);
    auto* fill = bar->AddComponent<eng::Image>();
    fill->color = kGold;
    fill->type = eng::Image::Type::Filled;
    fill->fillMethod = eng::Image::FillMethod::Horizontal;
    // Starts empty; progress shows through the fill amount, not the object's width.
    fill->fillAmount = 0;

    eng::GameObject* loader = scene.CreateObject("MainSceneLoader");
    loader->AddComponent<MainSceneLoader>()->loadingBar = bar;
    // Comes last, after loadingBar is set.
    StartOnlyIfWired(scene);
}
}  // namespace

eng::SceneRecipe LaunchSceneRecipe(const AppSettings&) {
    eng::SceneRecipe recipe;
    recipe.name = "Launch";
    recipe.build = Build;
    return recipe;
}
