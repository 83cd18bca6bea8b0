/*
 * Builds the puzzle level's screen in code: camera, particle effects, score, play button, win
 * banner and panels. BuildPuzzleScreen first creates the one PuzzleLogic, then the helpers hang
 * their objects on the shared canvas and store pointers to them in its fields, while the buttons
 * call back into it or into their own panel. Panels are built after the widgets they have to
 * cover, with the pause panel last. At the end the touch handler is given the board's zoom area
 * and the routes for taps on pieces, all of which hold the PuzzleLogic pointer and so rely on it
 * staying alive.
 */
#include "scene/PuzzleScreen.h"

#include <string>

#include "core/BasicCanvasFader.h"
#include "core/GameCore.h"
#include "core/GameTextObject.h"
#include "core/TouchHandler.h"
#include "scene/PlayToggles.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "play/GamePausePanel.h"
#include "play/PuzzleLogic.h"
#include "play/PuzzlePiece.h"
#include "play/PuzzleTutorialPanel.h"
#include "play/PuzzleWinPanel.h"
#include "save/GamePersistence.h"
#include "scene/PuzzlePanels.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"

namespace {

using widgets::kCream;
using widgets::kGold;
using widgets::kPanelInk;
using widgets::Label;
using widgets::MakeButton;
using widgets::PanelLabel;
using widgets::Rect;

using widgets::Effect;
using widgets::kAmber;
using widgets::kPanelButton;

const eng::Color kPanel = eng::Color::Hex(0x3B2A1E, 0.85f);
// Heights on the game canvas, from its middle: the bonus texts start at the
// middle and, stacked two high, stay below 300; the win banner stands clear above.
constexpr float kBannerY = 470;

// Gold glints drifting out from under the selected piece.
eng::ParticleDesc SparkleDesc() {
    // At 30 sparks a second living about 0.8 seconds, some 24 are in the air at once. The effect
    // loops and does not start by itself, so it has to be played when a piece is selected and
    // stopped afterwards.
    eng::ParticleDesc d;
    d.looping = true;
    d.startLifetime = 0.8f;
    d.lifetimeVariance = 0.3f;
    d.startSpeed = 0.4f;
    d.speedVariance = 0.2f;
    d.startSize = 0.12f;
    d.endSize = 0.02f;
    d.startColor = kGold;
    d.endColor = kGold.WithAlpha(0);
    d.emissionRate = 30;
    d.shapeSize = {0.9f, 0.9f, 0};
    d.spreadDegrees = 360;
    d.additive = true;
    d.playOnAwake = false;
    return d;
}

// One puff of light where a piece has just settled in place.
eng::ParticleDesc MatchedDesc() {
    // With a rate of 0, all the light comes from the single burst of 24 at time 0. The longest
    // life, 0.7 + 0.2 = 0.9 seconds, ends within the one-second duration.
    eng::ParticleDesc d;
    d.looping = false;
    d.duration = 1;
    d.startLifetime = 0.7f;
    d.lifetimeVariance = 0.2f;
    d.startSpeed = 1.5f;
    d.speedVariance = 0.5f;
    d.startSize = 0.18f;
    d.endSize = 0.0f;
    d.startColor = eng::Color::Hex(0xFFF1B8);
    d.endColor = kGold.WithAlpha(0);
    d.emissionRate = 0;
    d.bursts = {{0, 24}};
    d.spreadDegrees = 360;
    d.additive = true;
    // The only description here that plays on waking; CoinBurstDesc starts from a copy of this one
    // and has to switch it back off.
    d.playOnAwake = true;
    return d;
}

eng::ParticleDesc CoinBurstDesc() {
    // Whatever is not set below, such as lifetime, duration, spread and additive blending, comes
    // from MatchedDesc, so a change there alters the coins too.
    eng::ParticleDesc d = MatchedDesc();
    d.startSpeed = 3;
    // A coin thrown straight up at speed 3 against a pull of 6 stops after 0.5 seconds, 0.75 units
    // up, and is falling again before its life of about 0.7 seconds ends.
    d.gravity = {0, -6, 0};
    d.startColor = kGold;
    d.endColor = eng::Color::Hex(0xC98A1B, 0);
    d.startSize = 0.25f;
    d.endSize = 0.15f;
    d.bursts = {{0, 12}};
    d.playOnAwake = false;
    return d;
}

eng::ParticleDesc FireworkDesc(eng::Color color) {
    // One burst of 90 sparks. The longest life, 1.4 + 0.4 = 1.8 seconds, fits inside the
    // two-second duration.
    eng::ParticleDesc d;
    d.looping = false;
    d.duration = 2;
    d.startLifetime = 1.4f;
    d.lifetimeVariance = 0.4f;
    d.startSpeed = 4;
    d.speedVariance = 1;
    d.startSize = 0.22f;
    d.endSize = 0.05f;
    d.startColor = color;
    // Fades to the same colour at zero alpha, so a spark dims without changing hue.
    d.endColor = color.WithAlpha(0);
    d.gravity = {0, -2.5f, 0};
    d.emissionRate = 0;
    d.bursts = {{0, 90}};
    d.spreadDegrees = 360;
    d.additive = true;
    d.playOnAwake = false;
    return d;
}

// Makes a full-size panel whose children fade together through its canvas group. It comes back
// active, so the caller adds the children and then hides it.
eng::GameObject* FadingPanel(eng::Scene& scene, const std::string& name, eng::GameObject* parent) {
    eng::GameObject* go = scene.CreateObject(name, parent);
    go->AddComponent<eng::RectTransform>()->Stretch();
    go->AddComponent<eng::CanvasGroup>();
    go->AddComponent<BasicCanvasFader>();
    return go;
}

// A small panel of readouts and ten buttons at the canvas's top left. Its text fields are handed
// to the logic, and each button only passes its number to DebugThing.
void BuildDeveloperPanel(eng::Scene& scene, PuzzleLogic& logic, eng::GameObject* canvas, const SceneArt& art) {
    eng::GameObject* panel = Rect(scene, "goDebugPanel", canvas, {0, 1}, {200, -420}, {380, 640});
    panel->AddComponent<eng::Image>()->color = kPanel;
    logic.goDebugPanel = panel;
    logic.goDebugLevelText = Label(scene, "goDebugLevelText", Rect(scene, "LevelRow", panel, {0.5f, 1}, {0, -30}, {360, 50}),
                                   "Level: 0", 34, kCream, "Body");
    logic.textFPS = Label(scene, "textFPS", Rect(scene, "FpsRow", panel, {0.5f, 1}, {-90, -80}, {170, 50}), "",
                          34, kCream, "Body");
    logic.textGameState = Label(scene, "textGameState",
                                Rect(scene, "StateRow", panel, {0.5f, 1}, {90, -80}, {170, 50}), "", 34, kCream, "Body");
    // A caption's place in this list is the number DebugThing receives, so "Win" is 2 and "Solve"
    // is 9. Captions can be reworded freely but not reordered on their own.
    static const char* const kCaptions[] = {"+1000", "+5000", "Win", "Prev level", "Next level",
                                            "Hide",  "Prev mode", "Next mode", "Solve fast", "Solve"};
    for (int i = 0; i < 10; ++i) {
        // Even numbers go in the left column and odd ones in the right; the whole-number division
        // i / 2 gives the row. Button 5, "Hide", lands at x = 90, y = -150 - 190 = -340.
        float x = i % 2 == 0 ? -90.0f : 90.0f;
        float y = -150.0f - 95.0f * static_cast<float>(i / 2);
        MakeButton(scene, {.name = "buttonDebug" + std::to_string(i),
                           .parent = panel,
                           .anchor = {0.5f, 1},
                           .position = {x, y},
                           .size = {170, 80},
                           .caption = kCaptions[i],
                           .face = art.Sprite("ui/button_grey.png"),
                           .onClick = [&logic, i] { logic.DebugThing(i); },
                           .owner = &logic,
                           .fontSize = 30});
    }
    // Hidden once filled; the logic holds the pointer needed to show it.
    panel->SetActive(false);
}

// One score line of the win panel: its title on the left and its value on
// the right of an 800-unit row, named "go<row>Title" and "go<row>Value".
void ScoreLine(eng::Scene& scene, eng::GameObject* box, const std::string& row, float y, const std::string& title,
               int fontSize, eng::Text*& titleText, eng::Text*& valueText) {
    // The new texts go back through references to pointers, so callers pass the win panel's own
    // fields and have them filled in directly.
    eng::GameObject* line = Rect(scene, "go" + row + "Row", box, {0.5f, 1}, {0, y}, {800, 96});
    titleText = PanelLabel(scene, "go" + row + "Title", line, title, fontSize, kPanelInk, "Body");
    // The title keeps 800 - 330 = 470 units on the left and the value takes the 310 from 490 on,
    // so 20 units always part them.
    titleText->gameObject().GetComponent<eng::RectTransform>()->Stretch(0, 0, 330, 0);
    titleText->alignment = eng::TextAnchor::MiddleLeft;
    titleText->bold = true;
    // The value is set 8 points larger than its title: 56 beside 48 on the ordinary lines, 68
    // beside 60 on the total.
    valueText = PanelLabel(scene, "go" + row + "Value", line, "0", fontSize + 8, kPanelInk, "Title");
    valueText->gameObject().GetComponent<eng::RectTransform>()->Stretch(490, 0, 0, 0);
    valueText->alignment = eng::TextAnchor::MiddleRight;
}

// Builds the win panel from the top down and hands each text to PuzzleWinPanel. The values written
// here are starting texts, and the panel keeps the pointers it needs to fill them in.
void BuildWinPanel(eng::Scene& scene, PuzzleLogic& logic, eng::GameObject* canvas, const SceneArt& art) {
    widgets::PanelParts parts;
    auto* panel = widgets::MakePanel<PuzzleWinPanel>(
        scene, {.name = "goWinPanel", .parent = canvas, .size = {960, 1560}, .title = "LEVEL COMPLETE!",
                .box = art.Sprite("ui/panel.png")},
        &parts);
    panel->model = &logic;
    eng::GameObject* box = parts.box;
    panel->goSubtitle = PanelLabel(scene, "goSubtitle", Rect(scene, "SubtitleRow", box, {0.5f, 1}, {0, -250}, {800, 130}),
                                  "", 44, kPanelInk, "Body");
    panel->goCoinsEarned = PanelLabel(scene, "goCoinsEarned",
                                     Rect(scene, "CoinsEarnedRow", box, {0.5f, 1}, {0, -385}, {800, 90}),
                                     "COINS EARNED", 64, kAmber, "Title");
    // The four score lines step down by 95 units; the total, in larger type, stands 110 below the
    // last of them.
    ScoreLine(scene, box, "Base", -485, "BASE SCORE", 48, panel->goBaseTitle, panel->goBaseValue);
    ScoreLine(scene, box, "PerfectGameBonus", -580, "PERFECT GAME", 48, panel->goPerfectGameBonusTitle,
              panel->goPerfectGameBonusValue);
    ScoreLine(scene, box, "StarBonus", -675, "MASTERY BONUS", 48, panel->goStarBonusTitle, panel->goStarBonusValue);
    ScoreLine(scene, box, "DoubleVideo", -770, "VIDEO BONUS", 48, panel->goDoubleVideoTitle,
              panel->goDoubleVideoValue);
    ScoreLine(scene, box, "Total", -880, "TOTAL", 60, panel->goTotalTitle, panel->goTotalValue);
    // Set after ScoreLine, which gives each value the ordinary panel ink.
    panel->goTotalValue->color = kAmber;

    // The reveal drives the buttons' group alpha; a spent Double greys out as every button does.
    panel->goButtonDouble = MakeButton(scene, {.name = "goButtonDouble",
                                               .parent = box,
                                               .anchor = {0.5f, 1},
                                               .position = {0, -1080},
                                               .size = kPanelButton,
                                               .caption = "DOUBLE IT!",
                                               .face = art.Sprite("ui/button_orange.png"),
                                               .onClick = [panel] { panel->DoubleIt(); },
                                               .owner = panel,
                                               .fontSize = 70});
    // Unlike the Double button, this one calls the logic directly and is owned by it: leaving the
    // level is not the panel's business.
    panel->goButtonBackToMenu = MakeButton(scene, {.name = "goButtonBackToMenu",
                                                   .parent = box,
                                                   .anchor = {0.5f, 1},
                                                   .position = {0, -1320},
                                                   .size = kPanelButton,
                                                   .caption = "CONTINUE",
                                                   .face = art.Sprite("ui/button_green.png"),
                                                   .onClick = [&logic] { logic.BackToMap(); },
                                                   .owner = &logic,
                                                   .fontSize = 70});
    logic.goWinPanel = panel;
}

// The pause panel's rows in the level's mode, set each time it opens: a
// classic level has no powerups, so its panel has no way into the bank and
// closes up the gap it would leave.
// The room the play-for-everyone toggles take below the sliders.
constexpr float kTogglesHeight = 3 * kToggleRowPitch - 18;

// Sits on the pause panel's own object, so it is enabled along with the panel and the layout is
// settled again at each opening.
class PauseRows : public eng::Component {
public:
    // All four pointers are used without a check in OnEnable, so they have to be filled in before
    // the panel is first shown.
    PuzzleLogic* logic = nullptr;
    eng::GameObject* powerups = nullptr;
    eng::RectTransform* endGame = nullptr;
    eng::RectTransform* box = nullptr;

protected:
    // Reads the save and the mode afresh each time, so a powerup unlocked since the last pause
    // counts. GamePersistence::current has to exist by then.
    void OnEnable() override {
        // Classic levels have no powerups; before the first is unlocked the bank has nothing to sell.
        const GamePersistence& save = *GamePersistence::current;
        // One unlocked powerup of any kind is enough to offer the bank.
        const bool unlocked = save.powerupHintUnlocked || save.powerupSwapUnlocked || save.powerupSuperSwapUnlocked;
        const bool bank = !logic->classicMode && unlocked;
        powerups->SetActive(bank);
        // Without the bank the End Game button moves up 230 units, from 1240 to 1010 below the
        // top, and the box loses the same 230, from 1450 to 1220. Both layouts so keep 210 units
        // from the button's position to the bottom edge. The larger figures repeat those in
        // BuildPausePanel and have to change with them.
        endGame->anchoredPosition.y = bank ? -1240 - kTogglesHeight : -1010 - kTogglesHeight;
        box->sizeDelta.y = bank ? 1450 + kTogglesHeight : 1220 + kTogglesHeight;
    }
};

// The pause panel; its names carry "puzzle" or "Pause" where the map's own
// pause panel has objects of the same kind.
void BuildPausePanel(eng::Scene& scene, GameCore& core, PuzzleLogic& logic, eng::GameObject* canvas, const SceneArt& art) {
    widgets::PanelParts parts;
    auto* panel = widgets::MakePanel<GamePausePanel>(
        scene, {.name = "goGamePausePanel", .parent = canvas, .size = {900, 1450 + kTogglesHeight}, .title = "PAUSED",
                .box = art.Sprite("ui/panel.png")},
        &parts);
    panel->model = &logic;
    eng::GameObject* box = parts.box;
    PanelLabel(scene, "MusicLabel", Rect(scene, "MusicRow", box, {0.5f, 1}, {0, -260}, {680, 80}), "MUSIC", 56,
              kAmber, "Title");
    // The slider's changes go to the panel, which keeps the pointer in sliderBG; the same holds
    // for sliderFX below.
    panel->sliderBG = widgets::MakeSlider(scene, {.name = "puzzleSliderBG",
                                                  .parent = box,
                                                  .anchor = {0.5f, 1},
                                                  .position = {0, -350},
                                                  .size = {640, 56},
                                                  .onValueChanged = [panel](float v) { panel->SlideMusic(v); },
                                                  .owner = panel});
    PanelLabel(scene, "EffectsLabel", Rect(scene, "EffectsRow", box, {0.5f, 1}, {0, -470}, {680, 80}), "EFFECTS", 56,
              kAmber, "Title");
    panel->sliderFX = widgets::MakeSlider(scene, {.name = "puzzleSliderFX",
                                                  .parent = box,
                                                  .anchor = {0.5f, 1},
                                                  .position = {0, -560},
                                                  .size = {640, 56},
                                                  .onValueChanged = [panel](float v) { panel->SlideFX(v); },
                                                  .owner = panel});
    // The toggles are laid from 680 below the top. The closure they are given refreshes the
    // selection look and the motion setting on the open level, so that a change can show without
    // starting the level again.
    BuildPlayToggles(scene, core, box, {0.5f, 1}, -680, art, [&logic] {
        logic.RefreshSelectionLook();
        logic.ApplyMotionSetting();
    });
    // Each button below the toggles is lowered by kTogglesHeight, so another toggle row only needs
    // that constant changed. The three buttons stand 235 units apart, at 770, 1005 and 1240 before
    // the shift.
    MakeButton(scene, {.name = "buttonPauseContinueGame",
                       .parent = box,
                       .anchor = {0.5f, 1},
                       .position = {0, -770 - kTogglesHeight},
                       .size = kPanelButton,
                       .caption = "CONTINUE",
                       .face = art.Sprite("ui/button_green.png"),
                       .onClick = [&logic] { logic.ClickClosePauseMenu(); },
                       .owner = &logic,
                       .fontSize = 70});
    // The bank takes the pause panel's place and closes back to play.
    eng::Button* powerups = MakeButton(scene, {.name = "buttonPausePowerups",
                                               .parent = box,
                                               .anchor = {0.5f, 1},
                                               .position = {0, -1005 - kTogglesHeight},
                                               .size = kPanelButton,
                                               .caption = "POWERUPS",
                                               .face = art.Sprite("ui/button_purple.png"),
                                               .onClick = [&logic] { logic.OpenPowerupShop(); },
                                               .owner = &logic,
                                               .fontSize = 70});
    // Only its starting place: PauseRows sets y again whenever the panel is enabled.
    eng::Button* endGame = MakeButton(scene, {.name = "buttonEndGame",
                                              .parent = box,
                                              .anchor = {0.5f, 1},
                                              .position = {0, -1240 - kTogglesHeight},
                                              .size = kPanelButton,
                                              .caption = "END GAME",
                                              .face = art.Sprite("ui/button_red.png"),
                                              .onClick = [&logic] { logic.ClickEndGame(); },
                                              .owner = &logic,
                                              .fontSize = 70});
    // Added to the panel's object rather than the box, and given its pointers at once, before the
    // first opening can use them.
    auto* rows = panel->gameObject().AddComponent<PauseRows>();
    rows->logic = &logic;
    rows->powerups = &powerups->gameObject();
    // PauseRows moves the button and resizes the box through their rect transforms, while the
    // powerups button is only shown or hidden and so is passed as an object.
    rows->endGame = endGame->gameObject().GetComponent<eng::RectTransform>();
    rows->box = box->GetComponent<eng::RectTransform>();
    logic.goPausePanel = panel;
}

// The pause button at the top right edge, clear of the score: a blue
// pill with the two bars of a pause sign, shown while the level is in play.
void BuildPauseButton(eng::Scene& scene, PuzzleLogic& logic, eng::GameObject* canvas, const SceneArt& art) {
    // Anchored to the top right corner: 187 wide around a point 113 units in, the pill ends 19.5
    // units from the edge on a screen of any width.
    eng::Button* pause = MakeButton(scene, {.name = "buttonPause",
                                            .parent = canvas,
                                            .anchor = {1, 1},
                                            .position = {-113, -96},
                                            .size = {187, 80},
                                            .face = art.Sprite("ui/button_blue.png"),
                                            .onClick = [&logic] { logic.ClickPause(); },
                                            .owner = &logic});
    // Bars 15 wide at x = -14 and 14 leave a gap of 13 units between them.
    for (float x : {-14.0f, 14.0f}) {
        eng::GameObject* bar = Rect(scene, "PauseBar", &pause->gameObject(), {0.5f, 0.5f}, {x, 5}, {15, 42});
        auto* image = bar->AddComponent<eng::Image>();
        image->color = kCream;
        // The bars lie over the button, so they let taps through to it; otherwise a tap on the
        // sign itself could miss.
        image->raycastTarget = false;
    }
    pause->gameObject().SetActive(false);
    // The logic keeps the object, not the button, as that is what gets shown and hidden.
    logic.buttonPause = &pause->gameObject();
}

}  // namespace

// Takes in parts whatever camera, holder and canvas the caller already has, creates those that are
// null and writes them back, so the caller sees them afterwards. The returned PuzzleLogic belongs
// to its object in the scene; the caller must not delete it.
PuzzleLogic* BuildPuzzleScreen(eng::Scene& scene, GameCore& core, PuzzleScreenParts& parts, const SceneArt& art) {
    // The puzzle is seen in perspective, so lifted and turning pieces read as
    // solid tiles; the picture plane z = 0 lies 10 units in front.
    const eng::CameraDesc puzzleView{.position = {0, 0, -10},
                                     .settings = {.orthographic = false,
                                                  .fieldOfView = 60,
                                                  .nearClipPlane = 0.3f,
                                                  .farClipPlane = 100,
                                                  .backgroundColor = eng::Color::Hex(0x2E2219)}};
    // A camera that is passed in is set up anew with the puzzle's view, so its earlier settings do
    // not carry over.
    if (parts.camera)
        eng::SetUpCamera(*parts.camera, puzzleView);
    else
        parts.camera = eng::CreateCamera(scene, "cameraEngine", puzzleView);

    // A holder or canvas that is passed in is used as it stands; only a missing one is created.
    if (!parts.gameHolder) parts.gameHolder = scene.CreateObject("goGameHolder");
    if (!parts.gameCanvas) {
        parts.gameCanvas = widgets::ScreenCanvas(scene, "goGameCanvas", 10, true);
    }
    eng::GameObject* holder = parts.gameHolder;
    eng::GameObject* canvas = parts.gameCanvas;

    // The controller comes before the widgets because they capture it in their handlers and store
    // themselves in its fields.
    eng::GameObject* controller = scene.CreateObject("QuiltmereGameLogic", holder);
    auto* logic = controller->AddComponent<PuzzleLogic>();
    logic->gameCore = &core;
    logic->engineCamera = parts.camera;

    // The logic shares ownership of this material, so it outlives the local pointer.
    auto side = std::make_shared<eng::Material>("Shaders/Diffuse");
    side->name = "PieceSide";
    side->color = eng::Color::Hex(0xB98A5A);
    logic->pieceSideMaterial = side;

    logic->goPuzzle = scene.CreateObject("goPuzzle", holder);
    // The effects sit beside goPuzzle, not under it, so moving or scaling the puzzle object leaves
    // them where they are.
    eng::GameObject* effects = scene.CreateObject("Effects", holder);
    logic->particlesSelected = Effect(scene, "particlesSelected", effects, SparkleDesc(), false);
    logic->particlesMatched = Effect(scene, "particlesMatched", effects, MatchedDesc(), false);
    logic->paricleCoinFirework = Effect(scene, "paricleCoinFirework", effects, CoinBurstDesc(), true);
    // Negative z brings an effect towards the camera at z = -10, in front of the picture plane;
    // the fireworks below stand nearer still, at -2.
    logic->paricleCoinFirework->transform().localPosition = {0, 7.5f, -1};
    // Colours, places and fields are three lists read by the same index, so each needs four
    // entries for the loop below.
    const eng::Color fireworkColors[] = {eng::Color::Hex(0xFF6B6B), eng::Color::Hex(0x6BCBFF),
                                         eng::Color::Hex(0xFFE66B), eng::Color::Hex(0xB06BFF)};
    const eng::Vec3 fireworkPlaces[] = {{-2.5f, 3, -2}, {2.5f, 2, -2}, {-1.5f, -2, -2}, {2, -3.5f, -2}};
    // Addresses of the logic's four separate fields, so the loop can fill them; entry 0 is
    // firework1, hence the i + 1 in the object's name.
    eng::ParticleSystem** fireworks[] = {&logic->firework1, &logic->firework2, &logic->firework3, &logic->firework4};
    for (int i = 0; i < 4; ++i) {
        *fireworks[i] = Effect(scene, "firework" + std::to_string(i + 1), effects, FireworkDesc(fireworkColors[i]), true);
        (*fireworks[i])->transform().localPosition = fireworkPlaces[i];
    }

    // Score along the top strip the picture leaves free, between the
    // powerup buttons and the pause button.
    eng::GameObject* scoreRow = Rect(scene, "ScoreRow", canvas, {0, 1}, {712, -96}, {320, 110});
    logic->coinsText = Label(scene, "coinsText", scoreRow, "00000000", 64, kGold);
    logic->coinsText->bestFit = true;  // a ninth digit still fits

    // Floating bonus texts rise from the middle of the board.
    logic->goEngine = Rect(scene, "goEngine", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 200});
    // A ready-made floating text, kept inactive so that the pattern itself does not show on the
    // board.
    eng::GameObject* fader = Rect(scene, "textFaderTemplate", logic->goEngine, {0.5f, 0.5f}, {0, 0}, {1000, 160});
    auto* faderText = fader->AddComponent<eng::Text>();
    faderText->font = "Title";
    faderText->fontSize = 110;
    faderText->color = kGold;
    faderText->outlineColor = eng::Color::Hex(0x2B1B10);
    // The component is pointed at the text on its own object before the object is switched off.
    fader->AddComponent<GameTextObject>()->actionText = faderText;
    fader->SetActive(false);
    logic->textFaderTemplate = fader;

    // Shares its spot, 260 units above the bottom edge, with the Continue button built below, so
    // only one of the two should be showing at a time.
    eng::Button* play = MakeButton(scene, {.name = "buttonPlay",
                                           .parent = canvas,
                                           .anchor = {0.5f, 0},
                                           .position = {0, 260},
                                           .size = {520, 200},
                                           .caption = "PLAY",
                                           .face = art.Sprite("ui/button_green.png"),
                                           .onClick = [logic] { logic->PlayClicked(); },
                                           .owner = logic,
                                           .fontSize = 96});
    play->gameObject().AddComponent<BasicCanvasFader>();  // fades the button's own group
    play->gameObject().SetActive(false);
    logic->buttonPlay = &play->gameObject();

    // The win banner: the ribbon over the picture's upper half, above where
    // the bonus texts rise, so the last match's texts stay readable under it.
    // Its words sit on the band, inside the gold trim.
    eng::Image* bannerImage = widgets::Picture(scene, "goCongratsPanel", canvas, {0.5f, 0.5f}, {0, kBannerY},
                                               {960, 288}, art.Sprite("ui/win_ribbon.png"));
    // The ribbon is only a picture, so taps pass through it. At 288 high around y = 470 its lower
    // edge is at 326, above the 300 that the bonus texts stay under.
    bannerImage->raycastTarget = false;
    eng::GameObject* banner = &bannerImage->gameObject();
    // The words get a band 660 wide inside the 960-unit ribbon, and best fit shrinks them from 104
    // if they would spill over.
    eng::Text* words = Label(scene, "CongratsLabel", Rect(scene, "CongratsBand", banner, {0.5f, 0.5f}, {0, -10}, {660, 130}),
                             "WELL DONE!", 104, kCream);
    words->bestFit = true;
    words->outlineColor = eng::Color::Hex(0x5A1410);
    banner->AddComponent<WinBannerEntrance>();
    banner->SetActive(false);
    logic->goCongratsPanel = bannerImage;

    // The button is a child of the fading panel, so it fades with the panel's group and needs no
    // fader of its own, unlike the play button.
    eng::GameObject* cont = FadingPanel(scene, "goContinuePanel", canvas);
    MakeButton(scene, {.name = "buttonContinue",
                       .parent = cont,
                       .anchor = {0.5f, 0},
                       .position = {0, 260},
                       .size = {600, 200},
                       .caption = "CONTINUE",
                       .face = art.Sprite("ui/button_green.png"),
                       .onClick = [logic] { logic->ContinueWin(); },
                       .owner = logic,
                       .fontSize = 76});
    // Hidden only after the button is in place, so the logic can bring both up by showing this one
    // object.
    cont->SetActive(false);
    logic->goContinuePanel = cont;

    // Later children of the canvas draw over earlier ones, so the order of these calls is the
    // stacking order.
    BuildDeveloperPanel(scene, *logic, canvas, art);
    BuildPauseButton(scene, *logic, canvas, art);
    BuildPowerupBar(scene, *logic, canvas, art);
    // Over everything else of the screen, the pause panel topmost.
    BuildWinPanel(scene, *logic, canvas, art);
    BuildPickPanel(scene, *logic, canvas, art);
    BuildPowerupShop(scene, *logic, canvas, art);
    BuildTutorialPanel(scene, *logic, canvas, art);
    // Built last, so that pausing covers any panel already open. It also needs the core, which the
    // toggles work on.
    BuildPausePanel(scene, core, *logic, canvas, art);

    logic->imageSelectionMark = art.Sprite("ui/check.png");
    // A dense board's view zooms and pans while its level is in play.
    core.touchHandler->SetZoomArea({.active = [logic] { return logic->boardZoom().enabled() && logic->gameStarted; },
                                    .zoom = [logic](eng::Vec2 at, float f) { logic->boardZoom().ZoomAt(at, f); },
                                    .pan = [logic](eng::Vec2 from, eng::Vec2 to) { logic->boardZoom().Pan(from, to); }});
    // Taps on pieces reach the controller while the level is on screen.
    core.touchHandler->AddTapRoute(GameSettings::GAME_STATE_PLAYING_ENGINE, "Piece", [logic](eng::GameObject& go) {
        // The route goes by the name "Piece", so an object without a PuzzlePiece component can
        // still arrive here and is ignored.
        if (auto* piece = go.GetComponent<PuzzlePiece>()) logic->PieceClicked(piece);
    });
    // Under a tutorial page, only while the walkthrough asks for a piece.
    core.touchHandler->AddTapRoute(GameSettings::GAME_STATE_PLAYING_TUTORIAL, "Piece", [logic](eng::GameObject& go) {
        // The tutorial panel is looked up at each tap and not checked for null, so it has to be in
        // place before this state is entered.
        if (!logic->goTutorialPanel->WaitsForPieceTap()) return;
        if (auto* piece = go.GetComponent<PuzzlePiece>()) logic->PieceClicked(piece);
    });
    return logic;
}
