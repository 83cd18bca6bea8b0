// The world chooser's canvas over the map and the classic screen: the
// chooser with its scrolling list of world tabs and its back button, and
// over it the download panel, the download error panel and the panel that
// opens a world early for coins, all wired to the core.

#include <string>

#include "core/GameCore.h"
#include "scene/WorldScreens.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"
#include "worlds/WorldPanels.h"

using namespace widgets;

namespace {

// Above the screen canvases and the puzzle's (10), below the coin store's
// (40), which the open panel calls up when coins are short.
constexpr int kWorldCanvasOrder = 30;
// A tab keeps the 11 : 3 shape of its pictures.
constexpr eng::Vec2 kTabSize{840, 229};

// The box's centre is the origin, so a positive y lifts the square picture above it. Picture turns
// its raycasts off, and the callers keep the returned image in their panel's characterImage.
eng::Image* Mascot(eng::Scene& scene, eng::GameObject* box, float y, float size, const SceneArt& art) {
    return Picture(scene, "characterImage", box, {0.5f, 0.5f}, {0, y}, {size, size}, art.Sprite("mascot/frame0.png", 160));
}

eng::Button* PanelButton(eng::Scene& scene, const std::string& name, eng::GameObject* box, eng::Vec2 position,
                         float width, const std::string& caption, eng::SpritePtr face, eng::Component* owner,
                         std::function<void()> onClick) {
    // Designated initialisers must follow the order in which ButtonDesc declares its fields, so a
    // further one has to go in at its declared place.
    return MakeButton(scene, {.name = name,
                              .parent = box,
                              .position = position,
                              .size = {width, 150},
                              .caption = caption,
                              .face = std::move(face),
                              .onClick = std::move(onClick),
                              .owner = owner,
                              .fontSize = 64});
}

// The template the chooser copies once per world: the whole tab is its
// button, with the lock of a closed world, the world's title, and its stars.
eng::GameObject* BuildTabTemplate(eng::Scene& scene, eng::GameObject* parent, const SceneArt& art) {
    // There is no caption, so MakeButton adds no label and the tab's contents are the objects hung
    // on it below. The canvas group and the disabled look come with the button, so a tab that is
    // not interactable greys out together with its lock, title and stars.
    eng::Button* button = MakeButton(scene, {.name = "worldTabTemplate",
                                             .parent = parent,
                                             .anchor = {0.5f, 1},
                                             .size = kTabSize,
                                             .face = art.Sprite("ui/world_tab.png"),
                                             .onClick = [] {}});  // each copy answers with its own world
    eng::GameObject* tab = &button->gameObject();
    // The parts are placed from the middle of the tab's left edge and fill its 840 units closely:
    // the lock spans 29 to 115, the title 120 to 590 and the star text 597 to 827. Widening one of
    // them runs it into the next.
    Picture(scene, "goLock", tab, {0, 0.5f}, {72, 0}, {86, 86}, art.Sprite("ui/lock.png"));
    // The title has no sprite yet, and an image without one is drawn as a plain block of its
    // colour, so a tab needs its world's title before it is shown.
    Picture(scene, "worldTitle", tab, {0, 0.5f}, {355, 0}, {470, 141}, nullptr);
    Picture(scene, "goStar", tab, {0, 0.5f}, {712, 40}, {66, 66}, art.Sprite("ui/star.png"));
    RowLabel(scene, "worldText", tab, {0, 0.5f}, {712, -38}, {230, 86}, "", 52, kPanelInk, "Title");
    tab->AddComponent<GameWorldTab>();
    // The template stays inactive so that it is neither drawn nor pressed itself.
    tab->SetActive(false);
    return tab;
}

// This uses MakePanelParts directly and adds the chooser to the root by hand, because here the
// root has to be switched on again. Nothing appears at that point, since BuildWorldScreens creates
// the canvas inactive.
GameWorldChooser* BuildChooser(eng::Scene& scene, GameCore& core, eng::GameObject* canvas, const SceneArt& art) {
    PanelParts parts = MakePanelParts(
        scene, {.name = "goWorldChooser", .parent = canvas, .size = {960, 1700}, .title = "CHOOSE A WORLD",
                .box = art.Sprite("ui/panel.png")});
    parts.root->SetActive(true);  // the canvas shows and hides it
    auto* chooser = parts.root->AddComponent<GameWorldChooser>();
    chooser->gameCore = &core;
    chooser->tabEnabledSprite = art.Sprite("ui/world_tab.png");
    chooser->tabDisabledSprite = art.Sprite("ui/world_tab_disabled.png");

    // The window the list scrolls in: it clips the tabs and takes the drags
    // between them; the content hangs from its top. Five tabs fill it.
    eng::GameObject* list = Rect(scene, "goWorldList", parts.box, {0.5f, 0.5f}, {0, 15}, {900, 1250});
    // The image is invisible but still a raycast target. Turning that off, as Picture does for its
    // images, would let a drag that starts in a gap between tabs miss the list.
    auto* catcher = list->AddComponent<eng::Image>();
    catcher->color = eng::Color::Clear();
    list->AddComponent<eng::RectMask>();
    auto* scroll = list->AddComponent<eng::ScrollRect>();
    // The content starts with no height and has to be given one that covers its tabs before there
    // is anything to scroll. Five tabs take 5 x 229 = 1145 of the window's 1250 units, which
    // leaves 105 for the gaps.
    eng::GameObject* viewPort = Rect(scene, "goViewPort", list, {0.5f, 1}, {0, 0}, {900, 0});
    // With the pivot on the top edge, a change of height moves the bottom edge alone, so the first
    // tab keeps its place at the top of the window.
    viewPort->GetComponent<eng::RectTransform>()->pivot = {0.5f, 1};
    scroll->content = viewPort;
    // The chooser and the scroll rect must hold the same object, or the tabs put in it would not
    // move with a drag.
    chooser->goViewPort = viewPort;
    // The template hangs from the root and not from the content, so it takes no place in the list
    // and is outside the mask.
    chooser->worldTabTemplate = BuildTabTemplate(scene, parts.root, art);

    // The button spans -795 to -645 from the box's centre. The list ends at 15 - 625 = -610 and
    // the box at -850, so a change to either height has to leave room for it.
    PanelButton(scene, "buttonWorldChooserBack", parts.box, {0, -720}, 440, "BACK", art.Sprite("ui/button_orange.png"),
                chooser, [chooser] { chooser->ClickBackToMenu(); });
    return chooser;
}

GameWorldDownloadPanel* BuildDownloadPanel(eng::Scene& scene, GameCore& core, eng::GameObject* canvas,
                                           const SceneArt& art) {
    // MakePanel returns the controller it put on the root, so the box that the contents go into
    // comes back through this.
    PanelParts parts;
    auto* panel = MakePanel<GameWorldDownloadPanel>(
        scene, {.name = "goWorldDownloadPanel", .parent = canvas, .size = {900, 1000}, .title = "DOWNLOADING",
                .box = art.Sprite("ui/panel.png")},
        &parts);
    panel->core = &core;
    // The picture reaches up to 200 + 130 = 330, just where the title row begins (500 - 110 - 60),
    // so it cannot grow or rise without running into the title.
    panel->characterImage = Mascot(scene, parts.box, 200, 260, art);
    // At 600 x 180 this has the same 10 : 3 shape as the 470 x 141 title on a tab, so one picture
    // per world fits both.
    panel->worldTitle = Picture(scene, "worldTitle", parts.box, {0.5f, 0.5f}, {0, -40}, {600, 180}, nullptr);
    // A bar that follows the download: nothing to drag.
    eng::Slider* bar = MakeSlider(scene, {.name = "sliderDownloading", .parent = parts.box, .position = {0, -220},
                                          .size = {680, 60}});
    // No onValueChanged was passed, so the slider has no listener and serves purely as a display,
    // moved through sliderDownloading.
    bar->interactable = false;
    bar->handleRect->SetActive(false);
    panel->sliderDownloading = bar;
    RowLabel(scene, "textDownloading", parts.box, {0.5f, 0.5f}, {0, -320}, {760, 80},
             "Fetching the world's pictures", 44);
    return panel;
}

GameWorldDownloadErrorPanel* BuildErrorPanel(eng::Scene& scene, GameCore& core, eng::GameObject* canvas,
                                             const SceneArt& art) {
    PanelParts parts;
    auto* panel = MakePanel<GameWorldDownloadErrorPanel>(
        scene, {.name = "goWorldDownloadErrorPanel", .parent = canvas, .size = {900, 1000}, .title = "DOWNLOAD FAILED",
                .box = art.Sprite("ui/panel.png")},
        &parts);
    panel->core = &core;
    panel->characterImage = Mascot(scene, parts.box, 200, 260, art);
    // The returned label is not kept, since its text never changes here; it wraps within a row 760
    // wide and 200 high.
    RowLabel(scene, "textDownloadError", parts.box, {0.5f, 0.5f}, {0, -80}, {760, 200},
             "This world could not be downloaded. Check the connection and try again.", 48);
    PanelButton(scene, "buttonWorldErrorBack", parts.box, {0, -330}, 440, "BACK", art.Sprite("ui/button_orange.png"),
                panel, [panel] { panel->ClickBack(); });
    return panel;
}

GameWorldOpenPanel* BuildOpenPanel(eng::Scene& scene, GameCore& core, eng::GameObject* canvas, const SceneArt& art) {
    PanelParts parts;
    auto* panel = MakePanel<GameWorldOpenPanel>(
        scene, {.name = "goWorldOpenPanel", .parent = canvas, .size = {900, 1300}, .title = "OPEN EARLY",
                .box = art.Sprite("ui/panel.png")},
        &parts);
    panel->core = &core;
    panel->characterImage = Mascot(scene, parts.box, 340, 240, art);
    panel->worldTitle = Picture(scene, "worldTitle", parts.box, {0.5f, 0.5f}, {0, 110}, {600, 180}, nullptr);
    // The sentence runs on into the coin and the price below it, so the three must stay together.
    // The star count is part of the text and does not follow any value in the core.
    RowLabel(scene, "textOpenExplain", parts.box, {0.5f, 0.5f}, {0, -75}, {760, 150},
             "Earn 20 stars in the world before it to open it for free, or open it now for", 44);
    Picture(scene, "goCostCoin", parts.box, {0.5f, 0.5f}, {-230, -220}, {100, 100}, art.Sprite("ui/coin.png"));
    // The price starts empty and is filled in through textCost. The coin spans -280 to -180 and
    // this row -160 to 280, so the pair is centred in the box.
    panel->textCost = RowLabel(scene, "textCost", parts.box, {0.5f, 0.5f}, {60, -220}, {440, 110}, "", 84, kAmber, "Title");
    // The two buttons mirror each other: at 360 wide and 200 off centre they leave 40 units
    // between them and 70 to each side of the box.
    PanelButton(scene, "buttonWorldBuy", parts.box, {-200, -440}, 360, "OPEN", art.Sprite("ui/button_green.png"), panel,
                [panel] { panel->ClickBuy(); });
    PanelButton(scene, "buttonWorldOpenBack", parts.box, {200, -440}, 360, "BACK", art.Sprite("ui/button_orange.png"),
                panel, [panel] { panel->ClickBack(); });
    return panel;
}

}  // namespace

// The chooser is built before the three panels that lie over it on the same canvas. The canvas and
// those panels start inactive, so showing a panel takes both its own root and the canvas being
// active.
void BuildWorldScreens(eng::Scene& scene, GameCore& core, const SceneArt& art) {
    eng::GameObject* canvas = ScreenCanvas(scene, "goWorldChooserCanvas", kWorldCanvasOrder, false);
    GameWorldChooser* chooser = BuildChooser(scene, core, canvas, art);
    GameWorldDownloadPanel* download = BuildDownloadPanel(scene, core, canvas, art);
    GameWorldDownloadErrorPanel* error = BuildErrorPanel(scene, core, canvas, art);
    GameWorldOpenPanel* open = BuildOpenPanel(scene, core, canvas, art);
    // The links are made last because they need all four controllers to exist. The chooser gets
    // the panels' components, while the core gets their objects.
    chooser->goWorldDownloadPanel = download;
    chooser->goWorldDownloadErrorPanel = error;
    chooser->goWorldOpenPanel = open;
    core.goWorldChooserCanvas = canvas;
    core.goWorldChooser = &chooser->gameObject();
    core.goWorldDownloadPanel = &download->gameObject();
    core.goWorldDownloadErrorPanel = &error->gameObject();
    core.goWorldOpenPanel = &open->gameObject();
    // This is the component on the object that goWorldChooser holds, so the two must be replaced
    // together.
    core.modelWorldChooser = chooser;
}
