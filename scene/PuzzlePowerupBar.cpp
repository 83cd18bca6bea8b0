// The powerup buttons, their status strip and the hint's veil.
//
// The level's top band (the screen above the picture) is
// an opaque panel, goTopPanel, with the powerup buttons, the score and the
// pause button on it. The status strip lies under that panel at rest and
// slides out below it while a powerup is active. The veil covers the
// picture below the band.

#include <string>

#include "engine/Particles.h"
#include "engine/UI.h"
#include "play/PuzzleLogic.h"
#include "scene/PuzzlePanels.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"

namespace {

using widgets::Label;
using widgets::MakeButton;
using widgets::PanelLabel;
using widgets::Rect;

// The band's colour is the puzzle camera's background, so the panel reads as
// the band itself.
const eng::Color kBand = eng::Color::Hex(0x2E2219);
const eng::Color kBandEdge = eng::Color::Hex(0x1A120B);
const eng::Color kVeil = eng::Color::Hex(0xFFF6E0);

// The strip: 90 units tall, of which the lowest 75 show below the band.
constexpr float kStripHeight = 90;
constexpr float kStripShown = 75;
// Centres of the three buttons from the band's left edge (the help button
// sits left of them), and their size.
constexpr float kButtonX[] = {205, 345, 485};
constexpr float kButtonY = -96;
constexpr eng::Vec2 kButtonSize{125, 125};

// A rect stretched across its parent between two heights (fractions of it).
eng::GameObject* Band(eng::Scene& scene, const std::string& name, eng::GameObject* parent, float bottom, float top) {
    eng::GameObject* go = scene.CreateObject(name, parent);
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->anchorMin = {0, bottom};
    rt->anchorMax = {1, top};
    rt->sizeDelta = {0, 0};
    return go;
}

eng::Image* Fill(eng::GameObject* go, eng::Color color) {
    auto* image = go->AddComponent<eng::Image>();
    image->color = color;
    return image;
}

// Glints drifting up over the whole picture while a powerup waits for its
// target and runs: blue for the swap, gold turning violet for the super swap.
eng::ParticleDesc PowerupGlints(eng::Color from, eng::Color to, float rate) {
    eng::ParticleDesc d;
    d.looping = true;
    d.startLifetime = 1.4f;
    d.lifetimeVariance = 0.4f;
    d.startSpeed = 0.7f;
    d.speedVariance = 0.3f;
    d.startSize = 0.28f;
    d.endSize = 0.04f;
    d.sizeVariance = 0.3f;
    d.startColor = from;
    d.endColor = to.WithAlpha(0);
    d.emissionRate = rate;
    d.shapeSize = {6, 9, 0};
    d.direction = {0, 1, 0};
    d.spreadDegrees = 50;
    d.angularVelocity = 90;
    d.additive = true;
    d.playOnAwake = false;
    return d;
}

eng::ParticleSystem* PowerupEffect(eng::Scene& scene, const std::string& name, eng::GameObject* parent,
                                   const eng::ParticleDesc& desc, const SceneArt& art) {
    eng::ParticleSystem* ps = widgets::Effect(scene, name, parent, desc, false);
    // Over the middle of the picture, in front of lifted pieces.
    ps->transform().localPosition = {0, -0.5f, -1.5f};
    ps->texture = art.Texture("ui/particle_sparkle.png");
    return ps;
}

// One powerup button on the band with its count at its lower right.
eng::Button* PowerupButton(eng::Scene& scene, PuzzleLogic& logic, eng::GameObject* canvas, const std::string& name,
                           int index, const eng::SpritePtr& face, const std::string& countName, eng::Text*& count) {
    eng::Button* button = MakeButton(scene, {.name = name,
                                             .parent = canvas,
                                             .anchor = {0, 1},
                                             .position = {kButtonX[index], kButtonY},
                                             .size = kButtonSize,
                                             .face = face,
                                             .onClick = [&logic, index] { logic.ClickPowerup(index); },
                                             .owner = &logic});
    eng::GameObject* corner = Rect(scene, countName + "Row", &button->gameObject(), {1, 0}, {-18, 16}, {92, 54});
    count = Label(scene, countName, corner, "x0", 46, widgets::kCream, "Title");
    count->bestFit = true;
    count->alignment = eng::TextAnchor::MiddleRight;
    return button;
}

}  // namespace

void BuildPowerupBar(eng::Scene& scene, PuzzleLogic& logic, eng::GameObject* canvas, const SceneArt& art) {
    const float bandBottom = logic.heightPercentage;

    eng::GameObject* veil = Band(scene, "goFadePanel", canvas, 0, bandBottom);
    veil->AddComponent<eng::CanvasGroup>()->alpha = 0;
    Fill(veil, kVeil);
    veil->SetActive(false);
    logic.goFadePanel = veil;

    // The strip's rest position hides it under the band; its tweens move
    // its anchored position (PuzzleLogic keeps the rest position).
    eng::GameObject* strip = Band(scene, "goPowerupSlidePanel", canvas, bandBottom, bandBottom);
    auto* stripRect = strip->GetComponent<eng::RectTransform>();
    stripRect->pivot = {0.5f, 0};
    stripRect->sizeDelta = {0, kStripHeight};
    Fill(strip, widgets::kGold)->raycastTarget = false;  // taps go on to the pieces beneath
    eng::GameObject* stripEdge = Band(scene, "PowerupSlideEdge", strip, 0, 0);
    stripEdge->GetComponent<eng::RectTransform>()->sizeDelta = {0, 8};
    stripEdge->GetComponent<eng::RectTransform>()->pivot = {0.5f, 0};
    Fill(stripEdge, widgets::kAmber)->raycastTarget = false;
    eng::GameObject* stripText = Band(scene, "PowerupStatusRow", strip, 0, 0);
    stripText->GetComponent<eng::RectTransform>()->pivot = {0.5f, 0};
    stripText->GetComponent<eng::RectTransform>()->anchoredPosition = {0, 8};
    stripText->GetComponent<eng::RectTransform>()->sizeDelta = {-48, kStripShown - 8};
    logic.textPowerupStatus = PanelLabel(scene, "textPowerupStatus", stripText, "", 40, widgets::kInk, "Title");
    logic.textPowerupStatus->bold = true;
    logic.goPowerupSlidePanel = strip;

    eng::GameObject* top = Band(scene, "goTopPanel", canvas, bandBottom, 1);
    Fill(top, kBand);
    eng::GameObject* edge = Band(scene, "TopPanelEdge", top, 0, 0);
    edge->GetComponent<eng::RectTransform>()->pivot = {0.5f, 0};
    edge->GetComponent<eng::RectTransform>()->sizeDelta = {0, 6};
    Fill(edge, kBandEdge)->raycastTarget = false;

    // What the screen had put on the band draws over the panel: the score,
    // the pause button, and the developer panel that reaches into it.
    for (eng::GameObject* go : {&logic.coinsText->transform().parent()->gameObject(), logic.buttonPause, logic.goDebugPanel})
        go->transform().SetAsLastSibling();

    logic.imageHintRegular = art.Sprite("ui/powerup_hint.png");
    logic.imageSwapRegular = art.Sprite("ui/powerup_swap.png");
    logic.imageSuperSwapRegular = art.Sprite("ui/powerup_superswap.png");
    logic.imageHintSelected = art.Sprite("ui/powerup_hint_selected.png");
    logic.imageSwapSelected = art.Sprite("ui/powerup_swap_selected.png");
    logic.imageSuperSwapSelected = art.Sprite("ui/powerup_superswap_selected.png");
    // The indices the buttons pass: 0 the hint, 1 the swap, 2 the super swap.
    logic.buttonPowerupHint = PowerupButton(scene, logic, canvas, "buttonPowerupHint", 0, logic.imageHintRegular,
                                            "textPowerupHint", logic.textPowerupHint);
    logic.buttonPowerupSwap = PowerupButton(scene, logic, canvas, "buttonPowerupSwap", 1, logic.imageSwapRegular,
                                            "textPowerupSwap", logic.textPowerupSwap);
    logic.buttonPowerupSuperSwap = PowerupButton(scene, logic, canvas, "buttonPowerupSuperSwap", 2,
                                                 logic.imageSuperSwapRegular, "textPowerupSuperSwap",
                                                 logic.textPowerupSuperSwap);

    eng::GameObject* effects = &logic.particlesMatched->transform().parent()->gameObject();
    logic.particlesPowerupSwap = PowerupEffect(
        scene, "particlesPowerupSwap", effects,
        PowerupGlints(eng::Color::Hex(0xBFEFFF), eng::Color::Hex(0x4AA8E8), 28), art);
    logic.particlesPowerupSuperSwap = PowerupEffect(
        scene, "particlesPowerupSuperSwap", effects,
        PowerupGlints(eng::Color::Hex(0xFFE27A), eng::Color::Hex(0xB070E8), 42), art);
}
