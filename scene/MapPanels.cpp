/*
 * Builds the panels that open over the map and wires them to the map's model. Each builder creates
 * objects under core.goMapCanvas, stores pointers to them in its panel's fields, and gives buttons
 * lambdas that call back into the panel or the map. BuildMapPanels runs the builders and keeps the
 * results in the map, which is how the map reaches them later. The canvas must therefore exist
 * first; BuildMapScreen sets it near its end. Most widgets come from the shared helpers, so the
 * code here is mainly layout and wiring.
 */
#include "scene/MapPanels.h"

#include <string>

#include "core/GameCore.h"
#include "map/GameLevelDetail.h"
#include "map/GameMapModel.h"
#include "map/GameStatisticsPanel.h"
#include "map/MapPanels.h"
#include "scene/Panels.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"

using namespace widgets;

namespace {

// Starts from the shared detail frame, then fills its box with three parts: the play panel, the
// unlock offers and the size choice. The frame supplies the panel object, the box and the close
// button.
GameLevelDetail* BuildLevelDetail(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art) {
    const auto frame = LevelDetailFrame<GameLevelDetail>(scene, "goDetailPanel", "buttonBackToGame", core.goMapCanvas, art);
    GameLevelDetail* detail = frame.detail;
    eng::GameObject* box = frame.box;
    detail->model = &map;
    detail->buttonBackToGame = frame.close;

    // Unlocked: the picture, its stars, the three modes and the gallery offer.
    eng::GameObject* play = SubPanel(scene, "panelPlay", box);
    detail->panelPlay = play;
    // Created without a sprite, since the picture depends on the level; the panel keeps the
    // pointer so that one can be set.
    detail->levelImage = Picture(scene, "levelImage", play, {0.5f, 0.5f}, {0, 215}, {600, 800}, nullptr);
    // Addresses of the panel's fields, so that the loop can fill star1 to star3 by index.
    eng::GameObject** stars[] = {&detail->star1, &detail->star2, &detail->star3};
    for (int k = 0; k < 3; ++k) {
        // The x positions come out as -130, 0 and 130, which leaves 30 between stars 100 wide.
        const eng::Vec2 at{-130.0f + 130.0f * static_cast<float>(k), -245};
        const std::string n = std::to_string(k + 1);
        // The empty star is made before the full one at the same spot, so the full one covers it.
        // Only the full star is kept in a field, as the empty one stays put underneath.
        Picture(scene, "starEmpty" + n, play, {0.5f, 0.5f}, at, {100, 100}, art.Sprite("ui/star_empty.png"));
        *stars[k] = &Picture(scene, "star" + n, play, {0.5f, 0.5f}, at, {100, 100}, art.Sprite("ui/star.png"))->gameObject();
    }
    // One row per mode button; field points at the panel's member that receives the finished
    // button.
    struct Mode {
        const char* name;
        const char* caption;
        const char* face;
        eng::Button** field;
    };
    // The row's index is the number ClickPlay gets: 0 for swap, 1 for flip, 2 for rotate. It also
    // picks the entry in bestModes and textBestModes, so reordering one list means reordering them
    // all.
    const Mode modes[] = {{"buttonPlaySwap", "SWAP", "ui/button_green.png", &detail->buttonPlaySwap},
                          {"buttonPlayFlip", "FLIP", "ui/button_blue.png", &detail->buttonPlayFlip},
                          {"buttonPlayRotate", "ROTATE", "ui/button_purple.png", &detail->buttonPlayRotate}};
    const char* const bestModes[] = {"textBestSwap", "textBestFlip", "textBestRotate"};
    for (int m = 0; m < 3; ++m) {
        // Text and button share the same x, -280, 0 or 280, so each best result sits over its own
        // button.
        detail->textBestModes[static_cast<size_t>(m)] =
            PanelText(scene, bestModes[m], play, {-280.0f + 280.0f * static_cast<float>(m), -333}, {270, 46}, "", 28);
        *modes[m].field = MakeButton(scene, {.name = modes[m].name,
                                             .parent = play,
                                             .position = {-280.0f + 280.0f * static_cast<float>(m), -445},
                                             .size = {260, 150},
                                             .caption = modes[m].caption,
                                             .face = art.Sprite(modes[m].face),
                                             .onClick = [detail, m] { detail->ClickPlay(m); },
                                             .owner = detail,
                                             .fontSize = 46});
    }
    GalleryOffer(scene, detail, play, {80, -640}, art);

    // Locked: the two offers, or the way to more coins when even half is out of reach.
    UnlockOffers(scene, detail, box, art, [detail] { detail->NeedCoins(); });

    // Swap mode asks for the size first.
    eng::GameObject* chooseSize = SubPanel(scene, "panelChooseSize", box);
    // A child of the box and not of the play panel, so either can be switched without the other.
    detail->panelChooseSize = chooseSize;
    PanelText(scene, "chooseSizeText", chooseSize, {0, 470}, {800, 120}, "CHOOSE A SIZE", 72, "Title");
    // This table, faces and bestSizes run in parallel: index s picks from all three and is what
    // ChooseSize receives, from 0 for small to 3 for insane.
    const char* const sizes[][2] = {
        {"buttonSizeSmall", "SMALL"}, {"buttonSizeMedium", "MEDIUM"}, {"buttonSizeLarge", "LARGE"}, {"buttonSizeInsane", "INSANE"}};
    const char* const faces[] = {"ui/button_green.png", "ui/button_blue.png", "ui/button_orange.png", "ui/button_red.png"};
    const char* const bestSizes[] = {"textBestSmall", "textBestMedium", "textBestLarge", "textBestInsane"};
    for (int s = 0; s < 4; ++s) {
        // Gives 290, 110, -70 and -250. A step of 180 leaves 54 between buttons 126 high, enough
        // for the 44 high text below each; a taller button or text needs a larger step.
        const float y = 290.0f - 180.0f * static_cast<float>(s);
        detail->textBestSizes[static_cast<size_t>(s)] =
            PanelText(scene, bestSizes[s], chooseSize, {0, y - 88}, {600, 44}, "", 32);
        MakeButton(scene, {.name = sizes[s][0],
                           .parent = chooseSize,
                           .position = {0, y},
                           .size = {600, 126},
                           .caption = sizes[s][1],
                           .face = art.Sprite(faces[s]),
                           .onClick = [detail, s] { detail->ChooseSize(s); },
                           .owner = detail,
                           .fontSize = 60});
    }
    MakeButton(scene, {.name = "buttonChooseSizeBack",
                       .parent = chooseSize,
                       .position = {0, -470},
                       .size = {170, 150},
                       .face = art.Sprite("ui/arrow_left.png"),
                       .onClick = [detail] { detail->ChooseSizeBack(); },
                       .owner = detail});
    return detail;
}

// The map's pause panel is the shared one grown by a row for its statistics button.
GameMapPausePanel* BuildPausePanel(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art) {
    // The shared builder makes the whole panel first; the lines below only adjust its result.
    auto* pause = PausePanel<GameMapPausePanel>(scene, "goPausePanel", "", core.goMapCanvas, &map, art);
    // Both lookups go by object name and their results are used at once, so these names must match
    // the ones the shared panel gives its objects.
    eng::GameObject* box = &pause->transform().Find("goPausePanelBox")->gameObject();
    // The shared panel's rows end with its toggles; the button goes under them and Continue under it.
    box->GetComponent<eng::RectTransform>()->sizeDelta.y = 1600;
    // Only y changes, to 210 below the statistics button's -410, which clears that button's height
    // of 150.
    box->transform().Find("buttonPauseContinue")->gameObject().GetComponent<eng::RectTransform>()->anchoredPosition.y = -620;
    // The lambda holds a reference to the caller's map, not to this function's parameter, so it
    // stays valid after the return for as long as the map lives.
    MakeButton(scene, {.name = "buttonStatistics",
                       .parent = box,
                       .position = {0, -410},
                       .size = {560, 150},
                       .caption = "STATISTICS",
                       .face = art.Sprite("ui/button_blue.png"),
                       .onClick = [&map] { map.ClickStatistics(); },
                       .owner = &map,
                       .fontSize = 60});
    return pause;
}

// A list of the levels played that scrolls inside the box, and the way back.
GameStatisticsPanel* BuildStatisticsPanel(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art) {
    // The distance from one row to the next. The template is 16 lower, 174, which leaves a gap
    // between rows; the panel gets the full 190.
    constexpr float kRowHeight = 190;
    // Filled in by MakePanel; its box is the parent for everything below.
    PanelParts parts;
    auto* panel = MakePanel<GameStatisticsPanel>(scene, {.name = "goStatisticsPanel", .parent = core.goMapCanvas,
                                                         .size = {960, 1640}, .title = "STATISTICS",
                                                         .box = art.Sprite("ui/panel.png")},
                                                 &parts);
    panel->model = &map;
    panel->rowHeight = kRowHeight;
    eng::GameObject* view = Rect(scene, "goStatisticsView", parts.box, {0.5f, 0.5f}, {0, 10}, {840, 1200});
    view->AddComponent<eng::Image>()->color = eng::Color::Clear();  // takes the drags between the rows
    // Clips the rows to the view's 840 x 1200, so those scrolled out don't show over the title or
    // the back button.
    view->AddComponent<eng::RectMask>();
    panel->scrollStatistics = view->AddComponent<eng::ScrollRect>();
    // Starts with no height, as there are no rows yet. Anchor and pivot both lie on the top edge,
    // so the first row begins at the view's top and added height extends downwards.
    eng::GameObject* content = Rect(scene, "goStatisticsContent", view, {0.5f, 1}, {0, 0}, {840, 0});
    content->GetComponent<eng::RectTransform>()->pivot = {0.5f, 1};
    panel->scrollStatistics->content = content;
    panel->goStatisticsContent = content;

    eng::GameObject* row = Rect(scene, "goStatisticsRowTemplate", content, {0.5f, 1}, {0, 0}, {820, kRowHeight - 16});
    auto* rowBack = row->AddComponent<eng::Image>();
    rowBack->color = eng::Color::Hex(0xF6E2BF);
    // The row's background lets touches through, so a drag that starts on it can still reach the
    // view behind.
    rowBack->raycastTarget = false;
    PanelText(scene, "textStatisticsLevel", row, {0, 40}, {760, 70}, "", 48, "Title");
    PanelText(scene, "textStatisticsFigures", row, {0, -38}, {780, 90}, "", 34);
    // The template stays hidden, with empty texts; it only serves as the pattern for the rows.
    row->SetActive(false);
    panel->goStatisticsRowTemplate = row;

    // Placed in the box and not in the scrolled content, so it neither moves nor gets clipped with
    // the list.
    eng::Text* empty = PanelText(scene, "textStatisticsEmpty", parts.box, {0, 200}, {780, 200},
                                 "Play a level and its best time and score show here.", 56);
    panel->textStatisticsEmpty = &empty->gameObject();
    MakeButton(scene, {.name = "buttonStatisticsBack",
                       .parent = parts.box,
                       .position = {0, -700},
                       .size = {170, 150},
                       .face = art.Sprite("ui/arrow_left.png"),
                       .onClick = [panel] { panel->ClickBack(); },
                       .owner = panel});
    return panel;
}

}  // namespace

// Panels made later on the same canvas are drawn over earlier ones, so the order here also decides
// which covers which: the message and review panels come last and lie on top.
void BuildMapPanels(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art) {
    map.goDetailPanel = BuildLevelDetail(scene, core, map, art);
    map.goPausePanel = BuildPausePanel(scene, core, map, art);
    map.goStatisticsPanel = BuildStatisticsPanel(scene, core, map, art);
    map.goMessagePanel = MessagePanel<GameGeneralMessagePanel>(scene, "goMessagePanel", "", core.goMapCanvas, &map, art);
    map.goReviewRequestPanel =
        ReviewPanel<ReviewRequestPanel>(scene, "goReviewRequestPanel", "", core.goMapCanvas, &map, art);
}
