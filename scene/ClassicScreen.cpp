#include "scene/ClassicScreen.h"

#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "classic/ClassicModeLevelDetail.h"
#include "classic/ClassicModeLevelHolder.h"
#include "classic/ClassicModeModel.h"
#include "classic/ClassicPanels.h"
#include "core/GameCore.h"
#include "engine/Engine.h"
#include "engine/Particles.h"
#include "engine/Physics.h"
#include "engine/Texture.h"
#include "scene/MapScreen.h"
#include "scene/Panels.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"

using namespace widgets;

namespace {

// A cell of the grid, in its own units (the grid is scaled to the screen):
// the frame (ui/icon_frame.png is 300 x 390), the icon a little larger than
// the frame's window, the lock over it and three stars along its bottom
// edge; the number stands over the top edge.
constexpr float kCellWidth = 3.8f;
constexpr float kCellHeight = kCellWidth * 390 / 300;
constexpr eng::Vec2 kIconSize{0.84f * kCellWidth, 1.14f * kCellWidth};
constexpr float kLockWidth = 0.62f * kCellWidth;
constexpr float kStarWidth = 0.27f * kCellWidth;
constexpr float kStarsY = -0.5f * kCellHeight + 0.17f * kCellWidth;

// Sprite draw order: the backdrop under everything, the cells, the backing
// of the header and footer over the cells that scroll under them, the coin
// icon and its burst on the backing.
constexpr int kOrderBackdrop = -100, kOrderIcon = 10, kOrderFrame = 11, kOrderLock = 12, kOrderStar = 13;
constexpr int kOrderBacking = 40, kOrderTrim = 41, kOrderCoin = 45, kOrderBurst = 46;

// The header along the top and the footer along the bottom, in canvas units.
constexpr float kHeaderHeight = 610, kFooterHeight = 260;
// The heading of each step, in the header's last row (from the top).
constexpr float kHeadingY = -545;
// The middle of the room between them, from the canvas's centre.
constexpr float kContentY = (kFooterHeight - kHeaderHeight) / 2;

const eng::Color kBacking = eng::Color::Hex(0x3A2616);
const eng::Color kStrip = eng::Color::Hex(0x1E120A);

// A small texture of one colour, or of a vertical blend from `bottom` to `top`.
eng::SpritePtr Swatch(const std::string& name, eng::Color bottom, eng::Color top) {
    constexpr int kRows = 64;
    auto texture = std::make_shared<eng::Texture>(2, kRows);
    for (int y = 0; y < kRows; ++y) {
        const float t = static_cast<float>(y) / (kRows - 1);
        const eng::Color c{bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                           bottom.b + (top.b - bottom.b) * t, 1};
        for (int x = 0; x < 2; ++x) texture->SetPixel(x, y, c);
    }
    texture->name = name;
    auto sprite = eng::Sprite::Create(texture, kRows);  // 1 unit tall
    sprite->name = name;
    return sprite;
}

// Where a canvas rect lies in the world, as the menu camera sees it.
eng::Rect WorldRectOf(eng::GameObject& go, const eng::Camera& camera) {
    const eng::Rect r = go.GetComponent<eng::RectTransform>()->ScreenRect();
    const eng::Vec3 lo = camera.ScreenToWorldPoint({r.x, r.y, 0});
    const eng::Vec3 hi = camera.ScreenToWorldPoint({r.x + r.width, r.y + r.height, 0});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// A world sprite stretched over `area`, drawn at `order`.
eng::SpriteRenderer* Cover(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::SpritePtr sprite,
                           const eng::Rect& area, eng::Color color, int order) {
    eng::GameObject* go = scene.CreateObject(name, parent);
    go->transform().localPosition = {area.x + area.width / 2, area.y + area.height / 2, 0};
    const eng::Vec2 size = sprite->size();
    go->transform().localScale = {area.width / size.x, area.height / size.y, 1};
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    sr->sprite = std::move(sprite);
    sr->color = color;
    sr->sortingOrder = order;
    return sr;
}

// A band across the canvas, `height` tall, along its top or its bottom. It
// takes the taps that land on it, so none reaches a cell scrolled under it.
eng::GameObject* Band(eng::Scene& scene, const std::string& name, eng::GameObject* canvas, bool top, float height) {
    eng::GameObject* band = scene.CreateObject(name, canvas);
    auto* rect = band->AddComponent<eng::RectTransform>();
    const float y = top ? 1.0f : 0.0f;
    rect->anchorMin = {0, y};
    rect->anchorMax = {1, y};
    rect->pivot = {0.5f, y};
    rect->sizeDelta = {0, height};
    band->AddComponent<eng::Image>()->color = eng::Color::Clear();
    return band;
}

// A heading in the header's last row, or a label on a dark strip.
eng::Text* Heading(eng::Scene& scene, const std::string& name, eng::GameObject* parent, float x, float width,
                   const std::string& text, eng::Color color = kCream) {
    eng::GameObject* row = Rect(scene, name + "Row", parent, {0.5f, 1}, {x, kHeadingY}, {width, 90});
    eng::Text* t = Label(scene, name, row, text, 60, color);
    t->bestFit = true;
    return t;
}

// A step's panel: the whole canvas, with its heading and, for the first
// two, a card of choices in the room between the header and the footer.
eng::GameObject* StepPanel(eng::Scene& scene, const std::string& name, eng::GameObject* canvas) {
    eng::GameObject* panel = scene.CreateObject(name, canvas);
    panel->AddComponent<eng::RectTransform>()->Stretch();
    panel->SetActive(false);
    return panel;
}
eng::GameObject* Card(eng::Scene& scene, const std::string& name, eng::GameObject* parent, const SceneArt& art) {
    eng::GameObject* card = Rect(scene, name, parent, {0.5f, 0.5f}, {0, kContentY}, {960, 1000});
    auto* image = card->AddComponent<eng::Image>();
    if (eng::SpritePtr panel = art.Sprite("ui/panel.png")) {
        auto sliced = std::make_shared<eng::Sprite>(*panel);
        sliced->border = {100, 100, 100, 100};
        image->sprite = sliced;
        image->type = eng::Image::Type::Sliced;
    }
    image->raycastTarget = false;
    return card;
}

// Text on a card, left aligned in its row.
void CardText(eng::Scene& scene, const std::string& name, eng::GameObject* card, eng::Vec2 at, eng::Vec2 size,
              const std::string& text, int fontSize) {
    PanelText(scene, name, card, at, size, text, fontSize)->alignment = eng::TextAnchor::MiddleLeft;
}

void BuildModeStep(eng::Scene& scene, eng::GameObject* canvas, ClassicModeModel* classic, const SceneArt& art) {
    eng::GameObject* panel = StepPanel(scene, "panelModeSelection", canvas);
    classic->panelModeSelection = panel;
    Heading(scene, "textChooseMode", panel, 0, 700, "CHOOSE A MODE");
    eng::GameObject* card = Card(scene, "goModeCard", panel, art);
    struct Mode {
        const char* caption;
        const char* face;
        const char* about;
    };
    const Mode modes[] = {
        {"SWAP", "ui/button_green.png", "Tap two tiles to swap them until the picture is whole."},
        {"FLIP", "ui/button_blue.png", "The tiles start face down too: double tap to turn one over."},
        {"ROTATE", "ui/button_purple.png", "The tiles are turned too: double tap to turn one round."},
    };
    for (int m = 0; m < 3; ++m) {
        const float y = 290.0f - 235.0f * static_cast<float>(m);
        MakeButton(scene, {.name = std::string("buttonMode") + modes[m].caption,
                           .parent = card,
                           .position = {-225, y},
                           .size = {360, 170},
                           .caption = modes[m].caption,
                           .face = art.Sprite(modes[m].face),
                           .onClick = [classic, m] { classic->ClickChooseMode(m); },
                           .owner = classic,
                           .fontSize = 60});
        CardText(scene, std::string("textMode") + modes[m].caption + "About", card, {205, y}, {430, 190}, modes[m].about,
                 42);
    }
    PanelText(scene, "textModeNote", card, {0, -390}, {800, 110},
              "A scene unlocked here is unlocked on the map too.", 40);
}

void BuildSizeStep(eng::Scene& scene, eng::GameObject* canvas, ClassicModeModel* classic, const SceneArt& art) {
    eng::GameObject* panel = StepPanel(scene, "panelSizeSelection", canvas);
    classic->panelSizeSelection = panel;
    Heading(scene, "textChooseSize", panel, 0, 700, "CHOOSE A SIZE");
    eng::GameObject* card = Card(scene, "goSizeCard", panel, art);
    // The shape first (it stays chosen), then the size, which goes on to the grid.
    const char* const shapes[][3] = {{"buttonShapeScene", "TILES", "ui/button_purple.png"},
                                     {"buttonShapeJigsaw", "JIGSAW", "ui/button_purple.png"}};
    for (int k = 0; k < 2; ++k) {
        eng::Button* b = MakeButton(scene, {.name = shapes[k][0],
                                            .parent = card,
                                            .position = {(k ? 1.0f : -1.0f) * 215, 385},
                                            .size = {400, 130},
                                            .caption = shapes[k][1],
                                            .face = art.Sprite(shapes[k][2]),
                                            .onClick = [classic, k] { classic->ClickChooseShape(k); },
                                            .owner = classic,
                                            .fontSize = 54});
        (k ? classic->buttonShapeJigsaw : classic->buttonShapeScene) = b;
    }
    const char* const sizes[][3] = {{"buttonSizeEasy", "EASY", "ui/button_green.png"},
                                    {"buttonSizeMedium", "MEDIUM", "ui/button_blue.png"},
                                    {"buttonSizeHard", "HARD", "ui/button_orange.png"},
                                    {"buttonSizeInsane", "INSANE", "ui/button_red.png"}};
    for (int s = 0; s < 4; ++s)
        MakeButton(scene, {.name = sizes[s][0],
                           .parent = card,
                           .position = {0, 215.0f - 150.0f * static_cast<float>(s)},
                           .size = {560, 135},
                           .caption = sizes[s][1],
                           .face = art.Sprite(sizes[s][2]),
                           .onClick = [classic, s] { classic->ClickChooseSize(s); },
                           .owner = classic,
                           .fontSize = 60});
    PanelText(scene, "textSizeNote", card, {0, -380}, {820, 130},
              "More tiles on a bigger board. Flip and rotate are played at medium size, in tiles.", 40);
}

void BuildSceneStep(eng::Scene& scene, eng::GameObject* canvas, ClassicModeModel* classic) {
    eng::GameObject* panel = StepPanel(scene, "panelSceneSelection", canvas);
    classic->panelSceneSelection = panel;
    // In the grid's place while the player has no pictures of his own.
    // The folder's path on a line of its own, made smaller when it is long.
    eng::GameObject* none = Rect(scene, "textNoPicturesRow", canvas, {0.5f, 0.5f}, {0, kContentY}, {900, 700});
    classic->goNoPictures = none;
    classic->textNoPictures = Label(scene, "textNoPictures", Rect(scene, "goNoPicturesNote", none, {0.5f, 1}, {0, 0}, {900, 220}),
                                    "", 48, kCream, "Body");
    classic->textPicturesFolder = Label(scene, "textPicturesFolder",
                                        Rect(scene, "goPicturesFolder", none, {0.5f, 1}, {0, -240}, {900, 80}), "", 44,
                                        kCream, "Body");
    classic->textPicturesFolder->wrap = false;
    classic->textPicturesFolder->bestFit = true;
    none->SetActive(false);
    // The mode and size the scenes will be played in, on a dark strip.
    eng::GameObject* strip = Rect(scene, "goModeStrip", panel, {0.5f, 1}, {0, kHeadingY}, {560, 96});
    auto* image = strip->AddComponent<eng::Image>();
    image->color = kStrip;
    image->raycastTarget = false;
    for (const auto& [field, x, name] : {std::tuple{&classic->textMode, -130.0f, "textMode"},
                                         std::tuple{&classic->textSize, 130.0f, "textSize"}}) {
        eng::GameObject* row = Rect(scene, std::string(name) + "Row", strip, {0.5f, 0.5f}, {x, 0}, {240, 80});
        *field = Label(scene, name, row, "", 52, kGold);
        (*field)->bestFit = true;
    }
}

// The header: the way back to the title and to the world chooser, the
// pause button, the world's title, the coins with the store's plus, and
// the back button of the later steps. Answers the coin icon's place.
eng::GameObject* BuildHeader(eng::Scene& scene, eng::GameObject* header, ClassicModeModel* classic, const SceneArt& art) {
    MakeButton(scene, {.name = "buttonBackToMenu",
                       .parent = header,
                       .anchor = {0, 1},
                       .position = {95, -95},
                       .size = {130, 130},
                       .face = art.Sprite("ui/arrow_left.png"),
                       .onClick = [classic] { classic->ClickBackToMenu(); },
                       .owner = classic});
    MakeButton(scene, {.name = "buttonSwitchWorld",
                       .parent = header,
                       .anchor = {0, 1},
                       .position = {355, -95},
                       .size = {350, 130},
                       .caption = "SWITCH WORLD",
                       .face = art.Sprite("ui/button_blue.png"),
                       .onClick = [classic] { classic->ClickSwitchWorld(); },
                       .owner = classic,
                       .fontSize = 36});
    // The player's own pictures, beside the worlds' switch: the grid shows them instead.
    eng::Button* own = MakeButton(scene, {.name = "buttonOwnPictures",
                       .parent = header,
                       .anchor = {0, 1},
                       .position = {720, -95},
                       .size = {360, 130},
                       .caption = "YOUR PICTURES",
                       .face = art.Sprite("ui/button_purple.png"),
                       .onClick = [classic] { classic->ClickOwnPictures(); },
                       .owner = classic,
                       .fontSize = 36});
    classic->textOwnPicturesButton = own->transform().GetChild(0)->gameObject().GetComponent<eng::Text>();
    eng::Button* pause = MakeButton(scene, {.name = "buttonClassicPause",
                                            .parent = header,
                                            .anchor = {1, 1},
                                            .position = {-95, -95},
                                            .size = {120, 120},
                                            .onClick = [classic] { classic->ClickPause(); },
                                            .owner = classic});
    pause->gameObject().GetComponent<eng::Image>()->color = kStrip;
    for (int k = 0; k < 2; ++k) {
        eng::GameObject* bar = Rect(scene, "buttonClassicPauseBar" + std::to_string(k), &pause->gameObject(),
                                    {0.5f, 0.5f}, {(k ? 1.0f : -1.0f) * 17, 0}, {22, 56});
        auto* image = bar->AddComponent<eng::Image>();
        image->color = kCream;
        image->raycastTarget = false;
    }
    classic->worldImage = Picture(scene, "worldImage", header, {0.5f, 1}, {0, -262}, {600, 180}, nullptr);
    eng::GameObject* ownTitle = Rect(scene, "textOwnPicturesTitleRow", header, {0.5f, 1}, {0, -262}, {700, 150});
    classic->textOwnPicturesTitle = Label(scene, "textOwnPicturesTitle", ownTitle, "YOUR PICTURES", 96, kGold);
    classic->textOwnPicturesTitle->bestFit = true;
    classic->textOwnPicturesTitle->gameObject().SetActive(false);

    // The coins: the icon's place (a world sprite stands over it), the digits, the store.
    eng::GameObject* coinSlot = Rect(scene, "goClassicCoinSlot", header, {0.5f, 1}, {-200, -428}, {96, 96});
    eng::GameObject* strip = Rect(scene, "textCoinsStrip", header, {0.5f, 1}, {10, -428}, {300, 92});
    auto* stripImage = strip->AddComponent<eng::Image>();
    stripImage->color = kStrip;
    stripImage->raycastTarget = false;
    classic->textCoins = Label(scene, "textCoins", strip, "00000000", 56, kGold);
    classic->textCoins->bestFit = true;
    classic->textCoins->gameObject().GetComponent<eng::RectTransform>()->Stretch(12, 0, 12, 0);
    MakeButton(scene, {.name = "buttonClassicShop",
                       .parent = header,
                       .anchor = {0.5f, 1},
                       .position = {215, -428},
                       .size = {88, 88},
                       .caption = "+",
                       .face = art.Sprite("ui/button_green.png"),
                       .onClick = [classic] { classic->ClickOpenShop(); },
                       .owner = classic,
                       .fontSize = 54});

    classic->backButton = &MakeButton(scene, {.name = "backButton",
                                              .parent = header,
                                              .anchor = {0, 1},
                                              .position = {95, kHeadingY},
                                              .size = {110, 110},
                                              .face = art.Sprite("ui/arrow_left.png"),
                                              .onClick = [classic] { classic->ClickReset(); },
                                              .owner = classic})
                               ->gameObject();
    return coinSlot;
}

void BuildFooter(eng::Scene& scene, eng::GameObject* footer, ClassicModeModel* classic, const SceneArt& art) {
    MakeButton(scene, {.name = "buttonClassicGallery",
                       .parent = footer,
                       .anchor = {0.5f, 0},
                       .position = {-230, 130},
                       .size = {378, 162},
                       .caption = "GALLERY",
                       .face = art.Sprite("ui/button_purple.png"),
                       .onClick = [classic] { classic->ClickGallery(); },
                       .owner = classic,
                       .fontSize = 60});
    MakeButton(scene, {.name = "buttonClassicLike",
                       .parent = footer,
                       .anchor = {0.5f, 0},
                       .position = {230, 130},
                       .size = {378, 162},
                       .caption = "LIKE",
                       .face = art.Sprite("ui/button_blue.png"),
                       .onClick = [classic] { classic->ClickLike(); },
                       .owner = classic,
                       .fontSize = 60});
}

// The debug overlay of debugging editions: frame rate, game state and the
// classic screen's actions.
void BuildDebugPanel(eng::Scene& scene, eng::GameObject* canvas, ClassicModeModel* classic) {
    static constexpr std::pair<int, const char*> kActions[] = {{0, "+10000 coins"},     {2, "Solve next: 2"},
                                                               {8, "+1 finished"},      {6, "Empty pack cache"},
                                                               {3, "Reset and quit"},   {4, "Hide"}};
    constexpr float kRow = 78, kWidth = 320;
    const float height = kRow * (static_cast<float>(std::size(kActions)) + 2) + 20;
    eng::GameObject* panel = Rect(scene, "goClassicDebugPanel", canvas, {0, 0.5f}, {kWidth / 2 + 20, kContentY}, {kWidth, height});
    panel->AddComponent<eng::Image>()->color = eng::Color::Hex(0x1A120B, 0.7f);
    auto row = [&](int k) { return eng::Vec2{0, -10 - kRow * (static_cast<float>(k) + 0.5f)}; };
    auto line = [&](const std::string& name, int k) {
        eng::Text* t = Label(scene, name, Rect(scene, name + "Row", panel, {0.5f, 1}, row(k), {kWidth - 20, kRow - 8}),
                             "", 44, kCream, "Body");
        t->alignment = eng::TextAnchor::MiddleLeft;
        return t;
    };
    classic->textFPS = line("textClassicFPS", 0);
    classic->textGameState = line("textClassicGameState", 1);
    int k = 2;
    for (const auto& [thing, caption] : kActions) {
        eng::Button* b = MakeButton(scene, {.name = "buttonClassicDebug" + std::to_string(thing),
                                            .parent = panel,
                                            .anchor = {0.5f, 1},
                                            .position = row(k++),
                                            .size = {kWidth - 20, kRow - 8},
                                            .caption = caption,
                                            .onClick = [classic, t = thing] { classic->DebugThing(t); },
                                            .owner = classic,
                                            .fontSize = 38});
        b->gameObject().GetComponent<eng::Image>()->color = eng::Color::Hex(0x5A6A7A);
        auto* text = b->transform().GetChild(0)->gameObject().GetComponent<eng::Text>();
        text->wrap = false;
        text->bestFit = true;
    }
    panel->SetActive(false);
    classic->goDebugPanel = panel;
}

ClassicModeLevelDetail* BuildDetail(eng::Scene& scene, eng::GameObject* canvas, ClassicModeModel* classic,
                                    const SceneArt& art) {
    const auto frame =
        LevelDetailFrame<ClassicModeLevelDetail>(scene, "goClassicDetailPanel", "buttonClassicDetailClose", canvas, art);
    ClassicModeLevelDetail* detail = frame.detail;
    eng::GameObject* box = frame.box;
    detail->model = classic;

    // Unlocked: the whole picture, the mode and size it plays in, its best win, the gallery offer.
    eng::GameObject* play = SubPanel(scene, "panelPlay", box);
    detail->panelPlay = play;
    detail->levelImage = Picture(scene, "levelImage", play, {0.5f, 0.5f}, {0, 250}, {560, 747}, nullptr);
    detail->textPlayMode = PanelText(scene, "textPlayMode", play, {0, -190}, {640, 80}, "", 54, "Title");
    detail->textPlayMode->color = kAmber;
    MakeButton(scene, {.name = "buttonClassicPlay",
                       .parent = play,
                       .position = {0, -355},
                       .size = {520, 200},
                       .caption = "PLAY",
                       .face = art.Sprite("ui/button_green.png"),
                       .onClick = [detail] { detail->ClickPlay(); },
                       .owner = detail,
                       .fontSize = 80});
    detail->textClassicBest = PanelText(scene, "textClassicBest", play, {0, -505}, {640, 56}, "", 40, "Body");
    GalleryOffer(scene, detail, play, {80, -640}, art);

    // Locked: the two offers, or the coin store when even half is out of reach.
    UnlockOffers(scene, detail, box, art, [classic] { classic->NeedDiamonds(); });
    return detail;
}

// The grid's cell template, inactive: its copies are the grid.
eng::GameObject* BuildCellTemplate(eng::Scene& scene, eng::GameObject* parent, const SceneArt& art) {
    eng::GameObject* t = scene.CreateObject("classicLevelHolderTemplate", parent);
    t->SetActive(false);
    auto* holder = t->AddComponent<ClassicModeLevelHolder>();
    holder->levelImageSize = kIconSize;
    holder->numberOffset = {0, 0.5f * kCellHeight};
    t->AddComponent<eng::BoxCollider2D>()->size = {kCellWidth, kCellHeight};

    eng::GameObject* icon = scene.CreateObject(ClassicModeLevelHolder::kLevelImage, t);
    icon->AddComponent<eng::SpriteRenderer>()->sortingOrder = kOrderIcon;
    MapSpritePart(scene, ClassicModeLevelHolder::kFrame, t, art.Sprite("ui/icon_frame.png"), {}, kCellWidth, kOrderFrame);
    MapSpritePart(scene, ClassicModeLevelHolder::kLockImage, t, art.Sprite("ui/lock.png"), {}, kLockWidth, kOrderLock);
    for (int k = 0; k < 3; ++k) {
        // The middle star a little lower: the three make a smile along the frame's bottom.
        const eng::Vec3 at{(static_cast<float>(k) - 1) * kStarWidth * 1.1f, kStarsY - (k == 1 ? 0.1f : 0), 0};
        // The empty places go with the icon, so a locked cell shows none.
        MapSpritePart(scene, "starEmpty" + std::to_string(k), icon, art.Sprite("ui/star_empty.png"), at, kStarWidth,
                      kOrderStar - 1);
        MapSpritePart(scene, ClassicModeLevelHolder::kStarNames[k], t, art.Sprite("ui/star.png"), at, kStarWidth,
                      kOrderStar);
    }
    return t;
}

// What the screen puts in the world besides the grid: the backing of the
// header and the footer (with a gold trim along their inner edges) and the
// coin icon with its burst over its place in the header.
void BuildWorldDecor(eng::Scene& scene, GameCore& core, ClassicModeModel* classic, eng::GameObject* header,
                     eng::GameObject* footer, eng::GameObject* coinSlot, const SceneArt& art) {
    const eng::Camera& camera = *core.cameraMenu;
    eng::GameObject* decor = scene.CreateObject("goClassicWorldDecor");
    decor->transform().localPosition = {0, 0, -1};
    decor->SetActive(false);
    classic->goWorldDecor = decor;

    const eng::SpritePtr plain = Swatch("classic/plain", eng::Color::White(), eng::Color::White());
    const eng::Rect top = WorldRectOf(*header, camera), bottom = WorldRectOf(*footer, camera);
    const float trim = 0.12f;
    Cover(scene, "goHeaderBacking", decor, plain, top, kBacking, kOrderBacking);
    Cover(scene, "goHeaderTrim", decor, plain, {top.x, top.y - trim / 2, top.width, trim}, kGold, kOrderTrim);
    Cover(scene, "goFooterBacking", decor, plain, bottom, kBacking, kOrderBacking);
    Cover(scene, "goFooterTrim", decor, plain, {bottom.x, bottom.y + bottom.height - trim / 2, bottom.width, trim}, kGold,
          kOrderTrim);
    classic->gridWindowTop = top.y - trim;
    classic->gridWindowBottom = bottom.y + bottom.height + trim;

    // The coin, as tall as its place.
    const eng::Rect slot = WorldRectOf(*coinSlot, camera);
    eng::SpriteRenderer* coin = MapSpritePart(scene, "goCoin", decor, art.Sprite("ui/coin.png"),
                                              {slot.x + slot.width / 2, slot.y + slot.height / 2, 0}, slot.height, kOrderCoin);
    classic->goCoin = &coin->gameObject();
    eng::GameObject* burst = scene.CreateObject("particlesCoins", decor);
    burst->transform().localPosition = coin->transform().localPosition;
    auto* particles = burst->AddComponent<eng::ParticleSystem>();
    particles->desc = {.duration = 1,
                       .looping = false,
                       .startLifetime = 0.9f,
                       .lifetimeVariance = 0.2f,
                       .startSpeed = 2.5f,
                       .speedVariance = 1,
                       .startSize = 0.3f,
                       .endSize = 0.05f,
                       .startColor = kGold,
                       .endColor = {kGold.r, kGold.g, kGold.b, 0},
                       .gravity = {0, -4, 0},
                       .emissionRate = 0,
                       .bursts = {{0, 20}},
                       .maxParticles = 40,
                       .spreadDegrees = 360,
                       .additive = true,
                       .playOnAwake = false};
    particles->texture = art.Texture("ui/particle_sparkle.png");
    particles->sortingOrder = kOrderBurst;
    classic->particlesCoins = particles;
}

}  // namespace

void BuildClassicScreen(eng::Scene& scene, GameCore& core, const SceneArt& art) {
    eng::GameObject* canvas = ScreenCanvas(scene, "goClassicCanvas", 2, false);
    auto* classic = canvas->AddComponent<ClassicModeModel>();
    classic->gameCore = &core;

    // The cells' numbers come first on the canvas, so everything else on it covers them.
    eng::GameObject* numbers = Rect(scene, "holderClassicLevelNumbers", canvas, {0, 0}, {}, {});
    numbers->GetComponent<eng::RectTransform>()->Stretch();
    classic->levelNumberTemplate = Label(scene, "classicLevelNumberTemplate", numbers, "", 44, kCream);
    auto* numberRect = classic->levelNumberTemplate->gameObject().GetComponent<eng::RectTransform>();
    numberRect->anchorMin = numberRect->anchorMax = {0, 0};
    // Wide enough for a picture's file name (a scene's number is short).
    numberRect->sizeDelta = {210, 64};
    classic->levelNumberTemplate->bestFit = true;
    classic->levelNumberTemplate->wrap = false;
    classic->levelNumberTemplate->outlineColor = eng::Color::Hex(0x2B1B10, 0.95f);
    classic->levelNumberTemplate->gameObject().SetActive(false);

    eng::GameObject* header = Band(scene, "goClassicHeader", canvas, true, kHeaderHeight);
    eng::GameObject* footer = Band(scene, "goClassicFooter", canvas, false, kFooterHeight);
    eng::GameObject* coinSlot = BuildHeader(scene, header, classic, art);
    BuildFooter(scene, footer, classic, art);
    BuildModeStep(scene, canvas, classic, art);
    BuildSizeStep(scene, canvas, classic, art);
    BuildSceneStep(scene, canvas, classic);
    BuildDebugPanel(scene, canvas, classic);

    classic->goDetailPanel = BuildDetail(scene, canvas, classic, art);
    classic->goPausePanel = PausePanel<ClassicPausePanel>(scene, "goClassicPausePanel", "Classic", canvas, classic, art);
    classic->goMessagePanel =
        MessagePanel<ClassicModeGeneralMessagePanel>(scene, "goClassicMessagePanel", "Classic", canvas, classic, art);
    classic->goReviewRequestPanel = ReviewPanel<ClassicModeReviewRequestPanel>(
        scene, "goClassicReviewRequestPanel", "Classic", canvas, classic, art);

    // The grid, in the world, shown on the scene step only.
    eng::GameObject* grid = scene.CreateObject("goClassicModeLevelHolder");
    grid->SetActive(false);
    classic->goClassicModeLevelHolder = grid;
    classic->classicLevelHolderTemplate = BuildCellTemplate(scene, grid, art);
    BuildWorldDecor(scene, core, classic, header, footer, coinSlot, art);

    // The backdrop of the classic and gallery grids, behind every world sprite.
    // A warm dark wood, lighter towards the top, over the whole screen.
    eng::GameObject* backdrop = scene.CreateObject("goGalleryBackground");
    backdrop->transform().localPosition = {0, 0, 4};
    const eng::Vec2 screen = scene.engine().renderer().ScreenSize();
    const eng::Vec3 lo = core.cameraMenu->ScreenToWorldPoint({0, 0, 0});
    const eng::Vec3 hi = core.cameraMenu->ScreenToWorldPoint({screen.x, screen.y, 0});
    Cover(scene, "goGalleryBackdrop", backdrop,
          Swatch("classic/backdrop", eng::Color::Hex(0x24160C), eng::Color::Hex(0x5A3B24)),
          {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, eng::Color::White(), kOrderBackdrop);
    backdrop->SetActive(false);
    core.goGalleryBackground = backdrop;
    core.goClassicCanvas = canvas;
    core.modelClassicMode = classic;
}
