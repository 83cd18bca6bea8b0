/*
 * Builds the title screen on a canvas it is given and wires it to a new TitleModel on that same
 * canvas. Play, the daily chest and the social button call the TitleModel, while classic mode and
 * more games go straight to the core. The chest indicator, play and classic start hidden with a
 * CanvasGroup each, ready to be faded in. The resume panel is added last so that it covers the
 * rest, and its controller is given to the core. Listeners keep the addresses of the core and the
 * controllers, so these must outlive the buttons.
 */
#include "scene/TitleScreen.h"

#include "core/GameCore.h"
#include "core/GameResumePanel.h"
#include "core/TitleModel.h"
#include "scene/Panels.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"

using namespace widgets;

namespace {
// Over the whole title, in front of its buttons: which puzzle was left, and
// its two answers.
void BuildResumePanel(eng::Scene& scene, GameCore& core, eng::GameObject& canvas, const SceneArt& art) {
    PanelParts parts;
    auto* panel = MakePanel<GameResumePanel>(scene, {.name = "goResumePanel", .parent = &canvas, .size = {920, 1100},
                                                     .title = "Continue your puzzle?", .titleSize = 64,
                                                     .box = art.Sprite("ui/panel.png")},
                                             &parts);
    panel->gameCore = &core;
    // Left empty here; the panel fills it with the text about the puzzle that was left. The
    // 420-high area ends at -100, above the first button's top edge at -135.
    panel->textResume = PanelText(scene, "textResume", parts.box, {0, 110}, {780, 420}, "", 54);
    MakeButton(scene, {.name = "buttonResumeContinue",
                       .parent = parts.box,
                       .position = {0, -220},
                       .size = {560, 170},
                       .caption = "CONTINUE",
                       .face = art.Sprite("ui/button_green.png"),
                       .onClick = [panel] { panel->ClickContinue(); },
                       .owner = panel,
                       .fontSize = 68});
    // Smaller than CONTINUE and 20 units below it: that button ends at -305 and this one starts at
    // -325.
    MakeButton(scene, {.name = "buttonResumeDiscard",
                       .parent = parts.box,
                       .position = {0, -395},
                       .size = {460, 140},
                       .caption = "NOT NOW",
                       .face = art.Sprite("ui/button_orange.png"),
                       .onClick = [panel] { panel->ClickDiscard(); },
                       .owner = panel,
                       .fontSize = 56});
    // The core holds this panel, not the TitleModel, so opening it goes through the core.
    core.goResumePanel = panel;
}
}  // namespace

TitleModel* BuildTitleScreen(eng::Scene& scene, GameCore& core, eng::GameObject& canvas, const SceneArt& art) {
    auto* title = canvas.AddComponent<TitleModel>();
    title->gameCore = &core;
    title->goTitleCanvas = &canvas;
    // Read once, here: the core's background must be set before this function runs, and a later
    // change to it does not reach the title by itself.
    title->background = core.background;

    // The title art starts above the top edge and bounces down into place.
    eng::Image* logo = Picture(scene, "goTitle", &canvas, {0.5f, 1}, {0, 320}, {1000, 390}, art.Sprite("title/title.png"));
    // The picture's centre is 320 above the top edge and half its height is 195, so its lower edge
    // starts 125 units off screen and none of it shows before the bounce.
    title->goTitle = &logo->gameObject();

    eng::GameObject* chest = Rect(scene, "goChestPanel", &canvas, {0.5f, 0.5f}, {0, 40}, {640, 360});
    // One group on the parent fades the frame and both chest states together. The loop near the
    // end finds it and does not add a second.
    chest->AddComponent<eng::CanvasGroup>();
    auto* chestBack = chest->AddComponent<eng::Image>();
    chestBack->sprite = art.Sprite("ui/panel.png");
    // The frame is only decoration; taps are left to the button inside the available state.
    chestBack->raycastTarget = false;
    // The available and unavailable states cover the same 640 x 360 area and neither is switched
    // off here, so whoever uses these fields must show just one.
    eng::GameObject* available = Rect(scene, "goChestAvailable", chest, {0.5f, 0.5f}, {0, 0}, {640, 360});
    // While today's chest waits, the whole indicator is a button that leads to it.
    available->AddComponent<eng::Image>()->color = eng::Color::Clear();
    // The clear image draws nothing but is what receives the taps, so the button needs it.
    available->AddComponent<eng::Button>()->AddListener(title, [title] { title->ClickDailyChest(); });
    Picture(scene, "ChestOpenPicture", available, {0.5f, 0.5f}, {0, 40}, {220, 220}, art.Sprite("ui/chest_open.png"));
    // The row is anchored to the bottom edge and ends 100 units above it, 10 below the picture.
    Label(scene, "ChestReadyLabel", Rect(scene, "ChestReadyRow", available, {0.5f, 0}, {0, 60}, {600, 80}),
          "Daily chest ready!", 54, kGold);
    eng::GameObject* unavailable = Rect(scene, "goChestUnavailable", chest, {0.5f, 0.5f}, {0, 0}, {640, 360});
    eng::Image* closed =
        Picture(scene, "ChestClosedPicture", unavailable, {0.5f, 0.5f}, {0, 40}, {220, 220}, art.Sprite("ui/chest_closed.png"));
    // Dimmed to 80% on each colour channel with alpha left at 1, so the closed chest looks duller
    // without turning transparent.
    closed->color = eng::Color{0.8f, 0.8f, 0.8f, 1};
    title->goUnavailableTextDetails =
        Label(scene, "goUnavailableTextDetails", Rect(scene, "ChestCountdownRow", unavailable, {0.5f, 0}, {0, 60}, {600, 80}),
              "", 50, kCream, "Body");
    title->goChestPanel = chest;
    title->goChestAvailable = available;
    title->goChestUnavailable = unavailable;

    // Positions count up from the bottom edge: play covers 435 to 685, classic 200 to 400 and the
    // two corner buttons 35 to 185. Making one taller means moving its neighbours.
    eng::Button* play = MakeButton(scene, {.name = "goButtonPlay",
                                           .parent = &canvas,
                                           .anchor = {0.5f, 0},
                                           .position = {0, 560},
                                           .size = {640, 250},
                                           .caption = "PLAY",
                                           .face = art.Sprite("ui/button_green.png"),
                                           .onClick = [title] { title->ClickPlay(); },
                                           .owner = title,
                                           .fontSize = 110});
    eng::Button* classic = MakeButton(scene, {.name = "goButtonClassicMode",
                                              .parent = &canvas,
                                              .anchor = {0.5f, 0},
                                              .position = {0, 300},
                                              .size = {560, 200},
                                              .caption = "CLASSIC",
                                              .face = art.Sprite("ui/button_blue.png"),
                                              .onClick = [&core] { core.ClickClassicMode(); },
                                              .owner = &core,
                                              .fontSize = 80});
    // This button and MORE GAMES are left out of the loop below, so they are neither hidden here
    // nor given a CanvasGroup by it.
    eng::Button* social = MakeButton(scene, {.name = "goButtonFacebookLogin",
                                             .parent = &canvas,
                                             .anchor = {1, 0},
                                             .position = {-110, 110},
                                             .size = {150, 150},
                                             .caption = "f",
                                             .face = art.Sprite("ui/button_blue.png"),
                                             .onClick = [title] { title->ClickFacebook(); },
                                             .owner = title,
                                             .fontSize = 90});
    // The offer wall of the house SDK: other games of the makers.
    MakeButton(scene, {.name = "goButtonMoreGames",
                       .parent = &canvas,
                       .anchor = {0, 0},
                       .position = {250, 110},
                       .size = {420, 150},
                       .caption = "MORE GAMES",
                       .face = art.Sprite("ui/button_purple.png"),
                       .onClick = [&core] { core.ClickMoreGames(); },
                       .owner = &core,
                       .fontSize = 46});
    // Shown only when the data folder takes no files (a read-only or full
    // disk): the game plays on, and the player knows nothing will be kept.
    eng::GameObject* warning = Rect(scene, "goSaveWarning", &canvas, {0.5f, 0.5f}, {0, -205}, {1000, 120});
    // The strip's top edge is at -145, just under the chest panel, which ends at -140.
    auto* warningBack = warning->AddComponent<eng::Image>();
    warningBack->color = eng::Color::Hex(0x3A1E10, 0.85f);
    warningBack->raycastTarget = false;
    eng::Text* warningText = Label(scene, "textSaveWarning", Rect(scene, "textSaveWarningRow", warning, {0.5f, 0.5f},
                                                                  {0, 0}, {940, 100}),
                                   "Your progress cannot be saved: this device's storage is full or read-only.", 40,
                                   kCream, "Body");
    // The sentence is long for a 940 x 100 row, so its size is fitted to the space.
    warningText->bestFit = true;
    // Hidden by default; the TitleModel gets the object to switch on when saving fails.
    warning->SetActive(false);
    title->goSaveWarning = warning;
    title->goButtonPlay = &play->gameObject();
    title->goButtonClassicMode = &classic->gameObject();
    title->goButtonFacebookLogin = &social->gameObject();
    // The chest indicator and the two buttons fade in once the title has landed.
    for (eng::GameObject* go : {chest, &play->gameObject(), &classic->gameObject()}) {
        // A fade needs a group to act on. The chest already has one, so the check keeps it from
        // getting two.
        if (!go->GetComponent<eng::CanvasGroup>()) go->AddComponent<eng::CanvasGroup>();
        // Inactive objects take no taps either, so play and classic cannot be pressed before they
        // appear.
        go->SetActive(false);
    }
    // Has to stay after the buttons: later children of the canvas are drawn in front of earlier
    // ones.
    BuildResumePanel(scene, core, canvas, art);
    return title;
}
