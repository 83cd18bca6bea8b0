#include "scene/MapScreen.h"

#include <string>

#include "core/GameCore.h"
#include "engine/Particles.h"
#include "engine/Physics.h"
#include "map/GameMapLevelHolder.h"
#include "map/GameMapModel.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"

using namespace widgets;

namespace {

// A level holder, in the map picture's units (100 picture pixels each): a
// frame one unit wide around the icon, the lock, three stars under the frame
// and the number over its top edge.
constexpr float kFrameWidth = 1.0f;
constexpr float kFrameHeight = kFrameWidth * 390 / 300;  // ui/icon_frame.png is 300 x 390
constexpr eng::Vec2 kIconSize{0.84f, 1.14f};             // a little larger than the frame's window
constexpr float kLockSize = 0.72f;
constexpr float kStarSize = 0.36f;
constexpr float kStarsY = -0.66f;
constexpr float kNumberY = 0.72f;

// Sprite draw order over the map picture (0) and the character (5); the
// header band covers everything on the map (up to 18) and lies under the
// counters' icons.
constexpr int kOrderGlow = 9, kOrderIcon = 10, kOrderFrame = 11, kOrderLock = 12, kOrderStar = 13;
constexpr int kOrderHeader = 25, kOrderCounterIcon = 30, kOrderCounterParticles = 31;

// The bands the map scrolls under, in canvas units: the header along the
// top, which the counters and the corner buttons stand on (their row reaches
// 160 down), and the footer along the bottom under the gallery and like buttons.
constexpr float kHeaderHeight = 200, kFooterHeight = 200;

// The dark strip under the counters' digits and the pause button.
const eng::Color kStripColor = eng::Color::Hex(0x2B1B10, 0.8f);

// The template every level holder is copied from (inactive itself).
eng::GameObject* BuildLevelHolderTemplate(eng::Scene& scene, eng::GameObject* parent, const SceneArt& art) {
    eng::GameObject* t = scene.CreateObject("levelHolderTemplate", parent);
    // Inactive from the start: its parts wake (the glow reads its settings) only in the copies.
    t->SetActive(false);
    auto* holder = t->AddComponent<GameMapLevelHolder>();
    holder->levelImageSize = kIconSize;
    holder->numberOffset = {0, kNumberY};
    t->AddComponent<eng::BoxCollider2D>()->size = {kFrameWidth, kFrameHeight};

    // The glow of the level to play next, around the frame.
    auto* glow = scene.CreateObject(GameMapLevelHolder::kParticles, t)->AddComponent<eng::ParticleSystem>();
    glow->texture = art.Texture("ui/particle_glow.png");
    glow->sortingOrder = kOrderGlow;
    glow->desc = {.duration = 2,
                  .startLifetime = 1.4f,
                  .lifetimeVariance = 0.3f,
                  .startSpeed = 0.15f,
                  .startSize = 0.7f,
                  .endSize = 1.3f,
                  .startColor = eng::Color::Hex(0xFFD36B, 0.75f),
                  .endColor = eng::Color::Hex(0xFFB347, 0),
                  .emissionRate = 14,
                  .maxParticles = 40,
                  .shapeSize = {kFrameWidth, kFrameHeight, 0},
                  .spreadDegrees = 360,
                  .worldSpace = false,  // it scrolls with the map
                  .additive = true,
                  .playOnAwake = false};

    eng::GameObject* panel = scene.CreateObject(GameMapLevelHolder::kLevelImagePanel, t);
    // The icon's sprite is made from the level's icon when the holder shows it.
    scene.CreateObject(GameMapLevelHolder::kLevelImage, panel)->AddComponent<eng::SpriteRenderer>()->sortingOrder =
        kOrderIcon;
    MapSpritePart(scene, "levelImageFrame", panel, art.Sprite("ui/icon_frame.png"), {}, kFrameWidth, kOrderFrame);
    MapSpritePart(scene, GameMapLevelHolder::kLockImage, t, art.Sprite("ui/lock.png"), {}, kLockSize, kOrderLock);
    for (int k = 0; k < 3; ++k) {
        // The middle star sits a little lower: the three make a smile under the frame.
        eng::Vec3 at{(k - 1) * kStarSize * 1.1f, kStarsY - (k == 1 ? 0.08f : 0), -0.01f};
        MapSpritePart(scene, "starEmpty" + std::to_string(k), panel, art.Sprite("ui/star_empty.png"), at, kStarSize,
                   kOrderStar - 1);
        MapSpritePart(scene, GameMapLevelHolder::kStarNames[k], t, art.Sprite("ui/star.png"), at, kStarSize, kOrderStar);
    }
    return t;
}

eng::ParticleDesc CounterBurst(eng::Color color) {
    return {.duration = 1,
            .looping = false,
            .startLifetime = 0.8f,
            .lifetimeVariance = 0.2f,
            .startSpeed = 3,
            .speedVariance = 1,
            .startSize = 0.35f,
            .endSize = 0.05f,
            .startColor = color,
            .endColor = {color.r, color.g, color.b, 0},
            .gravity = {0, -5, 0},
            .emissionRate = 0,
            .bursts = {{0, 24}},
            .maxParticles = 48,
            .spreadDegrees = 360,
            .additive = true,
            .playOnAwake = false};
}

// A counter along the top: the icon (a world sprite over a canvas slot, so
// that it can shake), the digits on a dark strip, the particles of a change.
// Positions are x from the canvas's top centre.
struct CounterDesc {
    std::string icon, digits, particles;  // object names (the map's fields)
    eng::SpritePtr sprite;
    float iconX = 0, stripX = 0, stripWidth = 0;
    std::string zeros;       // the text before the first count
    eng::Color burstColor;
};
struct Counter {
    eng::GameObject* icon = nullptr;
    eng::Text* digits = nullptr;
    eng::ParticleSystem* particles = nullptr;
};
Counter BuildCounter(eng::Scene& scene, const CounterDesc& d, eng::GameObject* canvas, eng::GameObject* icons,
                     const eng::Camera& camera, const SceneArt& art) {
    constexpr float kTopY = -95, kHeight = 92;
    Counter c;
    eng::GameObject* strip = Rect(scene, d.digits + "Strip", canvas, {0.5f, 1}, {d.stripX, kTopY}, {d.stripWidth, kHeight});
    strip->AddComponent<eng::Image>()->color = kStripColor;
    c.digits = Label(scene, d.digits, strip, d.zeros, 56, kGold);
    c.digits->bestFit = true;
    c.digits->gameObject().GetComponent<eng::RectTransform>()->Stretch(10, 0, 10, 0);

    eng::GameObject* slot = Rect(scene, d.icon + "Slot", canvas, {0.5f, 1}, {d.iconX, kTopY}, {kHeight, kHeight});
    c.icon = &MapSpritePart(scene, d.icon, icons, d.sprite, {}, 1, kOrderCounterIcon)->gameObject();
    PlaceOverRect(*c.icon, *slot->GetComponent<eng::RectTransform>(), camera);
    eng::GameObject* burst = scene.CreateObject(d.particles, icons);
    burst->transform().localPosition = c.icon->transform().localPosition;
    c.particles = burst->AddComponent<eng::ParticleSystem>();
    c.particles->desc = CounterBurst(d.burstColor);
    c.particles->texture = art.Texture("ui/particle_sparkle.png");
    c.particles->sortingOrder = kOrderCounterParticles;
    return c;
}

// The header the map scrolls under: the painted band, a world sprite over
// the map and under the counters' icons, stretched over the canvas rect
// "goMapHeader" along the top, whose clear image takes every tap on the band
// that its buttons do not, so nothing hidden under it can be tapped.
eng::RectTransform* BuildHeader(eng::Scene& scene, eng::GameObject* canvas, eng::GameObject* icons,
                                const eng::Camera& camera, const SceneArt& art) {
    eng::GameObject* go = scene.CreateObject("goMapHeader", canvas);
    auto* rect = go->AddComponent<eng::RectTransform>();
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {0, kHeaderHeight};
    go->AddComponent<eng::Image>()->color = eng::Color::Clear();

    eng::SpriteRenderer* band =
        MapSpritePart(scene, "mapHeaderBand", icons, art.Sprite("ui/map_header.png"), {}, 1, kOrderHeader);
    PlaceOverRect(band->gameObject(), *rect, camera);
    // As wide as the screen, whatever its shape: the band is stretched across.
    const eng::Vec2 pixels = camera.PixelSize();
    if (band->sprite && band->sprite->size().x > 0 && pixels.y > 0) {
        const float worldPerPixel = 2 * camera.orthographicSize / pixels.y;
        band->transform().localScale.x = rect->ScreenRect().width * worldPerPixel / band->sprite->size().x;
    }
    return rect;
}

// The back button (top left) and the pause button (top right, two bars on an orange face).
void BuildCornerButtons(eng::Scene& scene, eng::GameObject* canvas, GameMapModel* map, const SceneArt& art) {
    MakeButton(scene, {.name = "buttonBackToMenu",
                       .parent = canvas,
                       .anchor = {0, 1},
                       .position = {95, -95},
                       .size = {130, 130},
                       .face = art.Sprite("ui/arrow_left.png"),
                       .onClick = [map] { map->ClickBackToMenu(); },
                       .owner = map});
    // The pause button wears the counters' dark strip, so the top bar reads as one.
    eng::Button* pause = MakeButton(scene, {.name = "buttonMapPause",
                                            .parent = canvas,
                                            .anchor = {1, 1},
                                            .position = {-95, -95},
                                            .size = {110, 110},
                                            .onClick = [map] { map->ClickPause(); },
                                            .owner = map});
    pause->gameObject().GetComponent<eng::Image>()->color = kStripColor;
    for (int k = 0; k < 2; ++k) {
        eng::GameObject* bar = Rect(scene, "buttonPauseBar" + std::to_string(k), &pause->gameObject(), {0.5f, 0.5f},
                                    {(k ? 1.0f : -1.0f) * 16, 0}, {20, 52});
        auto* image = bar->AddComponent<eng::Image>();
        image->color = kCream;
        image->raycastTarget = false;
    }
}

// The debug overlay of debugging editions: frame rate, game state and one
// button per action that works with what the map has.
void BuildDebugPanel(eng::Scene& scene, eng::GameObject* canvas, GameMapModel* map) {
    struct Action {
        int thing;
        const char* caption;
    };
    static constexpr Action kActions[] = {{0, "+10000 coins"},   {1, "+1 login day"}, {2, "Solve next: 2"},
                                          {7, "Solve next: 3"},  {5, "+1 star"},      {9, "+1 finished"},
                                          {8, "Reveal buttons"}, {10, "Meter +0.1"},  {11, "+1 letter"},
                                          {12, "Spinner ready"}, {13, "New quest"},   {6, "Empty pack cache"},
                                          {3, "Reset and quit"},
                                          {4, "Hide"}};
    constexpr float kRow = 78, kWidth = 320;
    const float height = kRow * (static_cast<float>(std::size(kActions)) + 2) + 20;
    eng::GameObject* panel = Rect(scene, "goDebugPanel", canvas, {0, 0.5f}, {kWidth / 2 + 20, 0}, {kWidth, height});
    panel->AddComponent<eng::Image>()->color = eng::Color::Hex(0x1A120B, 0.7f);
    auto row = [&](int k) { return eng::Vec2{0, -10 - kRow * (static_cast<float>(k) + 0.5f)}; };
    auto line = [&](const std::string& name, int k) {
        eng::Text* t = Label(scene, name, Rect(scene, name + "Row", panel, {0.5f, 1}, row(k), {kWidth - 20, kRow - 8}), "",
                             44, kCream, "Body");
        t->alignment = eng::TextAnchor::MiddleLeft;
        return t;
    };
    map->textFPS = line("textFPS", 0);
    map->textGameState = line("textGameState", 1);
    int k = 2;
    for (const Action& a : kActions) {
        eng::Button* b = MakeButton(scene, {.name = "buttonDebug" + std::to_string(a.thing),
                                            .parent = panel,
                                            .anchor = {0.5f, 1},
                                            .position = row(k++),
                                            .size = {kWidth - 20, kRow - 8},
                                            .caption = a.caption,
                                            .onClick = [map, t = a.thing] { map->DebugThing(t); },
                                            .owner = map,
                                            .fontSize = 38});
        b->gameObject().GetComponent<eng::Image>()->color = eng::Color::Hex(0x5A6A7A);
        // One line, shrunk rather than wrapped at small screens.
        auto* caption = b->transform().GetChild(0)->gameObject().GetComponent<eng::Text>();
        caption->wrap = false;
        caption->bestFit = true;
    }
    panel->SetActive(false);
    map->goDebugPanel = panel;
}

}  // namespace

void PlaceOverRect(eng::GameObject& go, const eng::RectTransform& slot, const eng::Camera& camera) {
    eng::Rect r = slot.ScreenRect();
    eng::Vec3 at = camera.ScreenToWorldPoint({r.Center(), 0});
    go.transform().SetPosition({at.x, at.y, 0});
    auto* sr = go.GetComponent<eng::SpriteRenderer>();
    eng::Vec2 pixels = camera.PixelSize();
    if (!sr || !sr->sprite || pixels.y <= 0 || sr->sprite->size().y <= 0) return;
    float height = r.height * 2 * camera.orthographicSize / pixels.y;
    float k = height / sr->sprite->size().y;
    go.transform().localScale = {k, k, 1};
}

eng::SpriteRenderer* MapSpritePart(eng::Scene& scene, const std::string& name, eng::GameObject* parent,
                                   eng::SpritePtr sprite, eng::Vec3 position, float width, int order) {
    eng::GameObject* go = scene.CreateObject(name, parent);
    go->transform().localPosition = position;
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    if (sprite && sprite->size().x > 0) {
        float k = width / sprite->size().x;
        go->transform().localScale = {k, k, 1};
    }
    sr->sprite = std::move(sprite);
    sr->sortingOrder = order;
    return sr;
}

GameMapModel* BuildMapScreen(eng::Scene& scene, GameCore& core, const SceneArt& art) {
    eng::GameObject* canvas = ScreenCanvas(scene, "goMapCanvas", 2, false);
    auto* map = canvas->AddComponent<GameMapModel>();
    map->gameCore = &core;
    map->baseMapItemLocations = art.Text(kMapPositionsText);

    // The map picture lies behind the menus' plane; the holder is what scrolls.
    eng::GameObject* holder = scene.CreateObject("goMapHolder");
    holder->transform().localPosition = {0, 0, 2};
    eng::GameObject* picture = scene.CreateObject("levelMap", holder);
    map->levelMap = picture->AddComponent<eng::SpriteRenderer>();
    // The name the touch handler knows the character's taps by.
    eng::GameObject* character = scene.CreateObject("CharacterSprite", holder);
    auto* characterSprite = character->AddComponent<eng::SpriteRenderer>();
    characterSprite->sprite = art.Sprite("mascot/frame0.png", 160);
    characterSprite->sortingOrder = 5;
    map->holderLevelHolders = scene.CreateObject("holderLevelHolders", holder);
    map->levelHolderTemplate = BuildLevelHolderTemplate(scene, map->holderLevelHolders, art);
    eng::GameObject* clouds = scene.CreateObject("goClouds");
    clouds->transform().localPosition = {0, 0, 1};
    map->goMapHolder = holder;
    map->goClouds = clouds;
    map->clickableCharacter = character;

    // The holders' numbers come first on the canvas, so everything else on it covers them.
    // The labels on the map are cut off at the header's lower edge, as the map is.
    eng::GameObject* numbers = Rect(scene, "holderLevelNumbers", canvas, {0, 0}, {}, {});
    numbers->GetComponent<eng::RectTransform>()->Stretch(0, 0, 0, kHeaderHeight);
    numbers->AddComponent<eng::RectMask>();
    map->levelNumberTemplate = Label(scene, "levelNumberTemplate", numbers, "", 44, kCream);
    auto* numberRect = map->levelNumberTemplate->gameObject().GetComponent<eng::RectTransform>();
    numberRect->anchorMin = numberRect->anchorMax = {0, 0};
    numberRect->sizeDelta = {140, 64};
    map->levelNumberTemplate->outlineColor = eng::Color::Hex(0x2B1B10, 0.95f);
    map->levelNumberTemplate->gameObject().SetActive(false);

    // The gate and the chest, their texts on a layer of their own over the numbers.
    eng::GameObject* goalLabels = Rect(scene, "holderMapGoalLabels", canvas, {0, 0}, {}, {});
    goalLabels->GetComponent<eng::RectTransform>()->Stretch(0, 0, 0, kHeaderHeight);
    goalLabels->AddComponent<eng::RectMask>();
    BuildMapGoals(scene, map, core, goalLabels, art);

    // The header, then the counters on it, between the corner buttons; their icons are world sprites.
    eng::GameObject* icons = scene.CreateObject("goCounterIcons");
    icons->SetActive(false);  // shown with the map; the bursts wake with their settings
    map->goCounterIcons = icons;
    map->goMapHeader = BuildHeader(scene, canvas, icons, *core.cameraMenu, art);
    Counter coins = BuildCounter(scene,
                                 {.icon = "goCoin", .digits = "textCoins", .particles = "particlesCoins",
                                  .sprite = art.Sprite("ui/coin.png"), .iconX = -320, .stripX = -120, .stripWidth = 290,
                                  .zeros = "0000000000", .burstColor = kGold},
                                 canvas, icons, *core.cameraMenu, art);
    Counter stars = BuildCounter(scene,
                                 {.icon = "goStar", .digits = "textStars", .particles = "particlesStars",
                                  .sprite = art.Sprite("ui/star.png"), .iconX = 165, .stripX = 290, .stripWidth = 140,
                                  .zeros = "000", .burstColor = eng::Color::Hex(0xFFF1A8)},
                                 canvas, icons, *core.cameraMenu, art);
    map->goCoin = coins.icon;
    map->textCoins = coins.digits;
    map->particlesCoins = coins.particles;
    map->goStar = stars.icon;
    map->textStars = stars.digits;
    map->particlesStars = stars.particles;

    // The shop button closes the coin strip: a plus that buys more coins.
    eng::Button* shop = MakeButton(scene, {.name = "buttonShop",
                                           .parent = canvas,
                                           .anchor = {0.5f, 1},
                                           .position = {68, -95},
                                           .size = {84, 84},
                                           .caption = "+",
                                           .face = art.Sprite("ui/button_green.png"),
                                           .onClick = [map] { map->ClickOpenShop(); },
                                           .owner = map,
                                           .fontSize = 52});
    map->buttonShop = &shop->gameObject();
    map->buttonShop->SetActive(false);

    // The world's title hangs from the header: like the header, it hides the
    // map under it and takes the taps there, so nothing it hides is tapped.
    map->worldTitle = Picture(scene, "worldTitle", canvas, {0.5f, 1}, {0, -262}, {640, 192}, nullptr);
    map->worldTitle->raycastTarget = true;
    BuildCornerButtons(scene, canvas, map, art);

    // The feature buttons along the bottom, shown as the player reveals them,
    // on the footer, which shows with them. The footer is drawn over the
    // map's labels and takes the taps between the buttons.
    eng::GameObject* footer = Rect(scene, "goMapFooter", canvas, {0, 0}, {}, {0, kFooterHeight});
    auto* footerRect = footer->GetComponent<eng::RectTransform>();
    footerRect->anchorMax = {1, 0};
    footerRect->pivot = {0.5f, 0};
    footer->AddComponent<eng::Image>()->sprite = art.Sprite("ui/map_footer.png");
    footer->SetActive(false);
    map->goMapFooter = footerRect;
    eng::Button* gallery = MakeButton(scene, {.name = "buttonGallery",
                                              .parent = canvas,
                                              .anchor = {0.5f, 0},
                                              .position = {-230, kFooterHeight / 2},
                                              .size = {378, 150},
                                              .caption = "GALLERY",
                                              .face = art.Sprite("ui/button_purple.png"),
                                              .onClick = [map] { map->ClickGallery(); },
                                              .owner = map,
                                              .fontSize = 60});
    eng::Button* like = MakeButton(scene, {.name = "buttonFacebook",
                                           .parent = canvas,
                                           .anchor = {0.5f, 0},
                                           .position = {230, kFooterHeight / 2},
                                           .size = {378, 150},
                                           .caption = "LIKE",
                                           .face = art.Sprite("ui/button_blue.png"),
                                           .onClick = [map] { map->ClickLike(); },
                                           .owner = map,
                                           .fontSize = 60});
    map->buttonGallery = &gallery->gameObject();
    map->buttonFacebook = &like->gameObject();
    map->buttonGallery->SetActive(false);
    map->buttonFacebook->SetActive(false);

    BuildDebugPanel(scene, canvas, map);
    map->HideMap();
    core.goMapCanvas = canvas;
    core.modelMap = map;
    return map;
}
