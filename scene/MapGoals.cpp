// The map's two star goals, built on the map holder beside the level
// holders: the gate to the next world ("MapLockSprite") and the super chest
// ("SuperChestSprite"), each a world object with a collider for its taps,
// its picture, its sparkle, and a progress bar whose fill grows from its left
// end. The texts over them (the bars' counts, the open gate's sign, the
// chest's reward) are labels on the map canvas that follow their objects.
// Positions are in map units (100 picture pixels, about 100 canvas units on
// a phone's screen), from the object's own place.

#include <string>

#include "core/GameCore.h"
#include "engine/Particles.h"
#include "engine/Physics.h"
#include "map/GameMapModel.h"
#include "map/MapLabel.h"
#include "map/MapLock.h"
#include "map/SuperChest.h"
#include "scene/MapScreen.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"

using namespace widgets;

namespace {

// Draw order over the level holders (up to 13).
constexpr int kOrderPicture = 14, kOrderBarFrame = 15, kOrderBarFill = 16, kOrderSparkle = 17, kOrderCoin = 18;

// ui/progress_frame.png is 320 x 80 with its trough's 284 x 36 window at its
// centre; ui/progress_fill.png is exactly the window.
constexpr float kFramePixels = 320, kWindowPixels = 284;

struct GoalLayout {
    float pictureWidth;       // the gate's or chest's picture
    float barY, barWidth;     // the bar under it
    eng::Vec2 collider, colliderOffset;
};
constexpr GoalLayout kGate{.pictureWidth = 1.7f, .barY = -1.08f, .barWidth = 1.9f, .collider = {1.8f, 2.2f},
                           .colliderOffset = {0, -0.25f}};
// The chest's box is narrower than its picture (whose edges are its glow): on the first world's map a
// level stands just beside it, and a wider box took that level's taps.
constexpr GoalLayout kChest{.pictureWidth = 1.5f, .barY = -0.98f, .barWidth = 1.7f, .collider = {1.4f, 1.9f},
                            .colliderOffset = {0, -0.2f}};

// The open gate's signpost, under the gate, and where its board is on it.
constexpr float kSignY = -1.55f, kSignWidth = 2.4f;
constexpr eng::Vec2 kSignBoard{-0.1f, 0.28f};  // in the sign picture's units, from its centre
// The reward display: the coin, and the amount to its right.
constexpr float kResultsY = 0.1f, kCoinX = -1.0f, kCoinWidth = 0.55f, kAmountX = 1.0f;

// A label on the canvas layer `labels` that `follower` keeps over its object.
eng::Text* FollowingLabel(eng::Scene& scene, const std::string& name, eng::GameObject* labels, eng::GameObject& follower,
                          eng::Vec2 offset, eng::Vec2 size, int fontSize, eng::Color color, GameCore& core) {
    eng::Text* label = Label(scene, name, labels, "", fontSize, color);
    auto* rect = label->gameObject().GetComponent<eng::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->sizeDelta = size;
    label->bestFit = true;
    label->outlineColor = eng::Color::Hex(0x2B1B10, 0.95f);
    label->gameObject().SetActive(false);  // shown with its object
    auto* keeper = follower.AddComponent<MapLabel>();
    keeper->label = label;
    keeper->camera = core.cameraMenu;
    keeper->offset = offset;
    return label;
}

// Gold sparkles around a goal that can be opened (shown and played by its component).
eng::ParticleSystem* Sparkle(eng::Scene& scene, eng::GameObject* parent, float size, const SceneArt& art) {
    eng::ParticleSystem* ps = Effect(scene, "starParticles", parent,
                                     {.duration = 2,
                                      .startLifetime = 1.2f,
                                      .lifetimeVariance = 0.3f,
                                      .startSpeed = 0.35f,
                                      .speedVariance = 0.15f,
                                      .startSize = 0.32f,
                                      .endSize = 0.08f,
                                      .startColor = eng::Color::Hex(0xFFF1A8),
                                      .endColor = eng::Color::Hex(0xFFC83A, 0),
                                      .emissionRate = 16,
                                      .maxParticles = 40,
                                      .shapeSize = {size, size, 0},
                                      .spreadDegrees = 360,
                                      .worldSpace = false,  // it scrolls with the map
                                      .additive = true,
                                      .playOnAwake = false},
                                     true);
    ps->texture = art.Texture("ui/particle_sparkle.png");
    ps->sortingOrder = kOrderSparkle;
    return ps;
}

// The bar under a goal: "progressPanel" with its frame and its fill
// "goProgressInner", scaled from the window's left end. The fill's scale
// when full is returned in `fullFillScale`.
eng::GameObject* ProgressBar(eng::Scene& scene, eng::GameObject* parent, const GoalLayout& layout, const SceneArt& art,
                             eng::GameObject*& fill, eng::Vec2& fullFillScale) {
    eng::GameObject* panel = scene.CreateObject("progressPanel", parent);
    panel->transform().localPosition = {0, layout.barY, 0};
    MapSpritePart(scene, "progressFrame", panel, art.Sprite("ui/progress_frame.png"), {}, layout.barWidth, kOrderBarFrame);
    const float k = layout.barWidth / (kFramePixels / 100);
    fill = scene.CreateObject("goProgressInner", panel);
    fill->transform().localPosition = {-kWindowPixels / 100 / 2 * k, 0, 0};
    auto* sr = fill->AddComponent<eng::SpriteRenderer>();
    if (eng::TexturePtr t = art.Texture("ui/progress_fill.png")) sr->sprite = eng::Sprite::Create(t, 100, {0, 0.5f});
    sr->sortingOrder = kOrderBarFill;
    fullFillScale = {k, k};
    fill->transform().localScale = {0, k, 1};
    return panel;
}

eng::GameObject* GoalObject(eng::Scene& scene, const std::string& name, eng::GameObject* holder, const GoalLayout& layout) {
    eng::GameObject* go = scene.CreateObject(name, holder);
    auto* collider = go->AddComponent<eng::BoxCollider2D>();
    collider->size = layout.collider;
    collider->offset = layout.colliderOffset;
    return go;
}

MapLock* BuildGate(eng::Scene& scene, GameMapModel* map, GameCore& core, eng::GameObject* labels, const SceneArt& art) {
    eng::GameObject* go = GoalObject(scene, MapLock::kNamePrefix, map->goMapHolder, kGate);
    auto* lock = go->AddComponent<MapLock>();
    lock->model = map;
    lock->lockClosed = art.Sprite("ui/gate_closed.png");
    lock->lockOpened = art.Sprite("ui/gate_open.png");
    lock->lockImage = MapSpritePart(scene, "lockImage", go, lock->lockClosed, {}, kGate.pictureWidth, kOrderPicture);
    lock->starParticles = Sparkle(scene, go, kGate.pictureWidth, art);
    lock->progressPanel = ProgressBar(scene, go, kGate, art, lock->goProgressInner, lock->fullFillScale);
    lock->lockText = FollowingLabel(scene, "lockText", labels, *lock->progressPanel, {}, {180, 52}, 40, kCream, core);

    eng::SpriteRenderer* sign = MapSpritePart(scene, "nextWorldPanel", go, art.Sprite("ui/next_world_sign.png"),
                                              {0, kSignY, 0}, kSignWidth, kOrderPicture);
    lock->nextWorldPanel = &sign->gameObject();
    eng::Text* caption = FollowingLabel(scene, "textNextWorld", labels, *lock->nextWorldPanel, kSignBoard, {176, 80}, 34,
                                        kCream, core);
    caption->text = "NEXT WORLD";
    lock->nextWorldPanel->SetActive(false);
    return lock;
}

SuperChest* BuildChest(eng::Scene& scene, GameMapModel* map, GameCore& core, eng::GameObject* labels,
                       const SceneArt& art) {
    eng::GameObject* go = GoalObject(scene, SuperChest::kNamePrefix, map->goMapHolder, kChest);
    auto* chest = go->AddComponent<SuperChest>();
    chest->model = map;
    chest->chestClosed = art.Sprite("ui/chest_closed.png");
    chest->chestOpened = art.Sprite("ui/chest_open.png");
    chest->chestImage = MapSpritePart(scene, "chestImage", go, chest->chestClosed, {}, kChest.pictureWidth, kOrderPicture);
    chest->starParticles = Sparkle(scene, go, kChest.pictureWidth, art);
    chest->progressPanel = ProgressBar(scene, go, kChest, art, chest->goProgressInner, chest->fullFillScale);
    chest->chestText = FollowingLabel(scene, "chestText", labels, *chest->progressPanel, {}, {180, 52}, 40, kCream, core);

    // The reward floats up from over the chest; it starts hidden.
    eng::GameObject* results = scene.CreateObject("resultsPanel", go);
    results->transform().localPosition = {0, kResultsY, 0};
    chest->resultsPanel = results;
    chest->coin = MapSpritePart(scene, "coin", results, art.Sprite("ui/coin.png"), {kCoinX, 0, 0}, kCoinWidth, kOrderCoin);
    chest->coinsText = FollowingLabel(scene, "coinsText", labels, *results, {kAmountX, 0}, {340, 80}, 60, kGold, core);
    chest->coinsText->alignment = eng::TextAnchor::MiddleLeft;
    results->SetActive(false);
    return chest;
}

}  // namespace

void BuildMapGoals(eng::Scene& scene, GameMapModel* map, GameCore& core, eng::GameObject* labels, const SceneArt& art) {
    map->mapLock = BuildGate(scene, map, core, labels, art);
    map->superChest = BuildChest(scene, map, core, labels, art);
}
