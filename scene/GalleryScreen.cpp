#include "scene/GalleryScreen.h"

#include <memory>
#include <string>

#include "content/LiveEffects.h"
#include "core/GameCore.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "gallery/GalleryItemHolder.h"
#include "gallery/GalleryModel.h"
#include "scene/MapScreen.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"

using namespace widgets;

namespace {

// World depths in front of the menu camera (at z = -10, looking along +z):
// the title's background stands at 5, the map at 2 and its clouds at 1.
constexpr float kStageZ = 4;        // the letterbox and the picture
constexpr float kGridZ = 3;         // the grid's cells

// The letterbox and the cover panel: darker than the grids' backdrop, so a
// picture's edges read against it.
const eng::Color kLetterbox = eng::Color::Hex(0x1A120B);
const eng::Color kStripColor = eng::Color::Hex(0x2B1B10, 0.85f);

// The bars of the single view (canvas units): the picture fits between them.
constexpr float kTopBarHeight = 220;
constexpr float kBottomBarHeight = 260;
constexpr float kGridBarHeight = 240;

// A grid cell, in the grid holder's units: the frame (ui/icon_frame.png is
// 300 x 390) with the icon's window a little larger than the frame's inner
// edge, as on the map.
constexpr float kCellWidth = 4;
constexpr float kCellHeight = kCellWidth * 390 / 300;
constexpr eng::Vec2 kIconWindow{kCellWidth * 0.84f, kCellWidth * 1.14f};
constexpr int kOrderPlate = 9, kOrderIcon = 10, kOrderFrame = 11, kOrderLock = 12;

// A flat quad of one colour in the world, large enough to fill the view at any shape.
eng::GameObject* WorldShade(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Color color,
                            eng::Vec3 position) {
    eng::GameObject* go = scene.CreateObject(name, parent);
    go->transform().localPosition = position;
    go->transform().localScale = {400, 400, 1};
    auto* renderer = go->AddComponent<eng::MeshRenderer>();
    renderer->mesh = MakeQuadMesh();
    auto material = std::make_shared<eng::Material>("Shaders/Unlit");
    material->color = color;  // no texture: the colour alone
    renderer->SetMaterial(material);
    return go;
}

// A bar across the top or the bottom of the canvas.
eng::GameObject* Bar(eng::Scene& scene, const std::string& name, eng::GameObject* parent, bool top, float height,
                     eng::Color color) {
    eng::GameObject* bar = scene.CreateObject(name, parent);
    auto* rt = bar->AddComponent<eng::RectTransform>();
    rt->anchorMin = {0, top ? 1.0f : 0.0f};
    rt->anchorMax = {1, top ? 1.0f : 0.0f};
    rt->pivot = {0.5f, top ? 1.0f : 0.0f};
    rt->sizeDelta = {0, height};
    bar->AddComponent<eng::Image>()->color = color;
    return bar;
}

// A plain white picture, tinted by the sprite renderers that show it.
eng::SpritePtr WhiteSprite() {
    auto texture = std::make_shared<eng::Texture>(2, 2);
    texture->Fill({255, 255, 255, 255});
    texture->name = "gallery white";
    return eng::Sprite::Create(texture, 2);
}

// The cell every grid cell is copied from (inactive itself): the icon, the
// frame over it, and the lock panel (a dark plate and the lock).
eng::GameObject* BuildCellTemplate(eng::Scene& scene, eng::GameObject* holder, const SceneArt& art) {
    eng::GameObject* cell = scene.CreateObject("galleryModeLevelHolderTemplate", holder);
    cell->SetActive(false);
    auto* item = cell->AddComponent<GalleryItemHolder>();
    item->levelImageSize = kIconWindow;
    cell->AddComponent<eng::BoxCollider2D>()->size = {kCellWidth, kCellHeight};
    scene.CreateObject(GalleryItemHolder::kLevelImage, cell)->AddComponent<eng::SpriteRenderer>()->sortingOrder =
        kOrderIcon;
    MapSpritePart(scene, GalleryItemHolder::kFrame, cell, art.Sprite("ui/icon_frame.png"), {}, kCellWidth, kOrderFrame);
    eng::GameObject* lock = scene.CreateObject(GalleryItemHolder::kLockPanel, cell);
    eng::SpriteRenderer* plate = MapSpritePart(scene, "lockPlate", lock, WhiteSprite(), {}, kIconWindow.x, kOrderPlate);
    plate->transform().localScale = {kIconWindow.x, kIconWindow.y, 1};
    plate->color = eng::Color::Hex(0x2B1B10, 0.9f);
    MapSpritePart(scene, "lockIcon", lock, art.Sprite("ui/lock.png"), {}, kCellWidth * 0.62f, kOrderLock);
    return cell;
}

// The cover for a locked level: the lock, which level opens it, the mascot.
void BuildLockedCover(eng::Scene& scene, GalleryModel* gallery, eng::GameObject* parent, eng::Vec2 at,
                      const SceneArt& art) {
    PanelParts parts = MakePanelParts(scene, {.name = "goLockedPanel", .parent = parent, .size = {880, 1040},
                                              .position = at, .title = "LOCKED", .box = art.Sprite("ui/panel.png")});
    Picture(scene, "lockedCoverLock", parts.box, {0.5f, 0.5f}, {0, 220}, {230, 230}, art.Sprite("ui/lock.png"));
    gallery->textLocked =
        RowLabel(scene, "textLocked", parts.box, {0.5f, 0.5f}, {0, -30}, {740, 230}, "", 56, kPanelInk, "Body");
    gallery->characterImage = Picture(scene, "characterImage", parts.box, {0.5f, 0.5f}, {0, -310}, {260, 260},
                                      art.Sprite("mascot/frame0.png", 160));
    gallery->goLockedPanel = parts.root;
}

// The cover for an unlocked picture not yet bought: its preview, the buy
// button with its price, the player's coins, the mascot.
void BuildNotSavedCover(eng::Scene& scene, GalleryModel* gallery, eng::GameObject* parent, eng::Vec2 at,
                        const SceneArt& art) {
    PanelParts parts = MakePanelParts(scene, {.name = "goNotSavedPanel", .parent = parent, .size = {900, 1340},
                                              .position = at, .title = "NOT SAVED YET", .box = art.Sprite("ui/panel.png")});
    eng::GameObject* box = parts.box;
    // A frame of ink around the preview, which keeps the picture's own shape inside it.
    eng::GameObject* mount = Rect(scene, "goLevelImageSmallMount", box, {0.5f, 0.5f}, {0, 215}, {452, 592});
    mount->AddComponent<eng::Image>()->color = kPanelInk;
    gallery->goLevelImageSmall = Picture(scene, "goLevelImageSmall", mount, {0.5f, 0.5f}, {}, {420, 560}, nullptr);
    RowLabel(scene, "textNotSaved", box, {0.5f, 0.5f}, {0, -165}, {760, 150},
             "Save it to your gallery to see it full screen, alive.", 52, kPanelInk, "Body");
    eng::Button* buy = MakeButton(scene, {.name = "buttonSaveToGallery",
                                          .parent = box,
                                          .position = {90, -350},
                                          .size = {520, 190},
                                          .face = art.Sprite("ui/button_green.png"),
                                          .onClick = [gallery] { gallery->ClickSaveToGallery(); },
                                          .owner = gallery});
    Picture(scene, "buttonSaveToGalleryCoin", &buy->gameObject(), {0.5f, 0.5f}, {-160, 10}, {110, 110},
            art.Sprite("ui/coin.png"));
    eng::GameObject* price = Rect(scene, "textSaveToGalleryRow", &buy->gameObject(), {0.5f, 0.5f}, {50, 10}, {300, 120});
    gallery->textSaveToGallery = Label(scene, "textSaveToGallery", price, "", 84);
    gallery->textSaveToGallery->bestFit = true;
    gallery->buttonSaveToGallery = buy;
    gallery->characterImage2 = Picture(scene, "characterImage2", box, {0.5f, 0.5f}, {-300, -350}, {210, 210},
                                       art.Sprite("mascot/frame0.png", 160));
    gallery->textCoinsNeeded =
        RowLabel(scene, "textCoinsNeeded", box, {0.5f, 0.5f}, {0, -530}, {760, 80}, "", 46, kAmber, "Body");
    gallery->goNotSavedPanel = parts.root;
}

// The single view's bars: back and grid along the top, the stepping buttons
// and the position along the bottom.
void BuildBars(eng::Scene& scene, GalleryModel* gallery, eng::GameObject* canvas, const SceneArt& art) {
    eng::GameObject* top = Bar(scene, "topPanel", canvas, true, kTopBarHeight, kStripColor);
    MakeButton(scene, {.name = "buttonGalleryBack",
                       .parent = top,
                       .anchor = {0, 0.5f},
                       .position = {120, 0},
                       .size = {150, 150},
                       .face = art.Sprite("ui/close.png"),
                       .onClick = [gallery] { gallery->ClickBackToMap(); },
                       .owner = gallery});
    eng::GameObject* title = Rect(scene, "textGalleryTitleRow", top, {0.5f, 0.5f}, {0, 0}, {560, 140});
    Label(scene, "textGalleryTitle", title, "GALLERY", 84)->bestFit = true;
    eng::Button* grid = MakeButton(scene, {.name = "buttonGalleryGrid",
                                           .parent = top,
                                           .anchor = {1, 0.5f},
                                           .position = {-130, 0},
                                           .size = {180, 160},
                                           .face = art.Sprite("ui/button_blue.png"),
                                           .onClick = [gallery] { gallery->ClickGallery(); },
                                           .owner = gallery});
    Picture(scene, "buttonGalleryGridIcon", &grid->gameObject(), {0.5f, 0.5f}, {0, 8}, {96, 96},
            art.Sprite("ui/gallery_grid.png"));
    gallery->topPanel = top;

    eng::GameObject* bottom = Bar(scene, "bottomPanel", canvas, false, kBottomBarHeight, kStripColor);
    gallery->buttonLeft = &MakeButton(scene, {.name = "buttonLeft",
                                              .parent = bottom,
                                              .position = {-360, 0},
                                              .size = {220, 176},
                                              .face = art.Sprite("ui/arrow_left.png"),
                                              .onClick = [gallery] { gallery->ClickLeft(); },
                                              .owner = gallery})
                               ->gameObject();
    gallery->buttonRight = &MakeButton(scene, {.name = "buttonRight",
                                               .parent = bottom,
                                               .position = {360, 0},
                                               .size = {220, 176},
                                               .face = art.Sprite("ui/arrow_right.png"),
                                               .onClick = [gallery] { gallery->ClickRight(); },
                                               .owner = gallery})
                                ->gameObject();
    eng::GameObject* position = Rect(scene, "textCurrentImageRow", bottom, {0.5f, 0.5f}, {0, 0}, {420, 140});
    gallery->textCurrentImage = Label(scene, "textCurrentImage", position, "1 of 20", 80);
    gallery->textCurrentImage->bestFit = true;
    gallery->bottomPanel = bottom;
}

// The grid view's panel: only its opaque title bar, so the cells in the
// world show through the rest of it.
void BuildGridPanel(eng::Scene& scene, GalleryModel* gallery, eng::GameObject* canvas, const SceneArt& art) {
    eng::GameObject* root = scene.CreateObject("galleryPanel", canvas);
    root->AddComponent<eng::RectTransform>()->Stretch();
    root->AddComponent<eng::CanvasGroup>();
    auto* panel = root->AddComponent<GalleryMultiViewPanel>();
    panel->model = gallery;
    eng::GameObject* bar = Bar(scene, "goGridTopBar", root, true, kGridBarHeight, eng::Color::Hex(0x2B1B10));
    MakeButton(scene, {.name = "buttonCloseGalleryView",
                       .parent = bar,
                       .anchor = {0, 0.5f},
                       .position = {120, 0},
                       .size = {150, 150},
                       .face = art.Sprite("ui/arrow_left.png"),
                       .onClick = [gallery] { gallery->ClickCloseGalleryView(); },
                       .owner = gallery});
    eng::GameObject* title = Rect(scene, "textGridTitleRow", bar, {0.5f, 0.5f}, {0, 0}, {640, 140});
    Label(scene, "textGridTitle", title, "ALL PICTURES", 80)->bestFit = true;
    root->SetActive(false);
    gallery->galleryPanel = panel;
    gallery->goGridTopBar = bar;
}

}  // namespace

void BuildGalleryScreen(eng::Scene& scene, GameCore& core, const SceneArt& art) {
    // The backdrop behind the grid's world cells is the classic screen's (goGalleryBackground).
    eng::GameObject* canvas = ScreenCanvas(scene, "goGalleryCanvas", 3, false);
    auto* gallery = canvas->AddComponent<GalleryModel>();
    gallery->gameCore = &core;

    // The stage: the letterbox, and the picture's quad in front of it (its
    // material and size come with each picture).
    eng::GameObject* stage = scene.CreateObject("goGalleryStage");
    stage->transform().localPosition = {0, 0, kStageZ};
    WorldShade(scene, "galleryLetterbox", stage, kLetterbox, {0, 0, 0.1f});
    eng::GameObject* picture = scene.CreateObject("goGalleryPicture", stage);
    picture->AddComponent<eng::MeshRenderer>()->mesh = MakeQuadMesh();
    stage->SetActive(false);
    gallery->goStage = stage;
    gallery->background = picture;

    // The grid's holder, which the touch handler scrolls, and its cell template.
    eng::GameObject* holder = scene.CreateObject("goGalleryLevelHolder");
    holder->transform().localPosition = {0, 0, kGridZ};
    holder->SetActive(false);
    gallery->goGalleryLevelHolder = holder;
    gallery->galleryModeLevelHolderTemplate = BuildCellTemplate(scene, holder, art);

    // The cover panel, under the bars; the covers stand in the space between the bars.
    eng::GameObject* cover = scene.CreateObject("fadePanel", canvas);
    cover->AddComponent<eng::RectTransform>()->Stretch();
    cover->AddComponent<eng::CanvasGroup>();
    auto* shade = cover->AddComponent<eng::Image>();
    shade->color = kLetterbox;
    shade->raycastTarget = false;
    cover->SetActive(false);
    gallery->fadePanel = cover;
    const eng::Vec2 coverAt{0, (kBottomBarHeight - kTopBarHeight) / 2};
    BuildLockedCover(scene, gallery, cover, coverAt, art);
    BuildNotSavedCover(scene, gallery, cover, coverAt, art);

    BuildBars(scene, gallery, canvas, art);
    BuildGridPanel(scene, gallery, canvas, art);

    core.goGalleryCanvas = canvas;
    core.modelGallery = gallery;
}
