#include "scene/MapPanels.h"

#include <string>

#include "core/GameCore.h"
#include "map/GameLevelDetail.h"
#include "map/GameMapModel.h"
#include "map/MapPanels.h"
#include "scene/Panels.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"

using namespace widgets;

namespace {

GameLevelDetail* BuildLevelDetail(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art) {
    const auto frame = LevelDetailFrame<GameLevelDetail>(scene, "goDetailPanel", "buttonBackToGame", core.goMapCanvas, art);
    GameLevelDetail* detail = frame.detail;
    eng::GameObject* box = frame.box;
    detail->model = &map;
    detail->buttonBackToGame = frame.close;

    // Unlocked: the picture, its stars, the three modes and the gallery offer.
    eng::GameObject* play = SubPanel(scene, "panelPlay", box);
    detail->panelPlay = play;
    detail->levelImage = Picture(scene, "levelImage", play, {0.5f, 0.5f}, {0, 215}, {600, 800}, nullptr);
    eng::GameObject** stars[] = {&detail->star1, &detail->star2, &detail->star3};
    for (int k = 0; k < 3; ++k) {
        const eng::Vec2 at{-150.0f + 150.0f * static_cast<float>(k), -265};
        const std::string n = std::to_string(k + 1);
        Picture(scene, "starEmpty" + n, play, {0.5f, 0.5f}, at, {120, 120}, art.Sprite("ui/star_empty.png"));
        *stars[k] = &Picture(scene, "star" + n, play, {0.5f, 0.5f}, at, {120, 120}, art.Sprite("ui/star.png"))->gameObject();
    }
    struct Mode {
        const char* name;
        const char* caption;
        const char* face;
        eng::Button** field;
    };
    const Mode modes[] = {{"buttonPlaySwap", "SWAP", "ui/button_green.png", &detail->buttonPlaySwap},
                          {"buttonPlayFlip", "FLIP", "ui/button_blue.png", &detail->buttonPlayFlip},
                          {"buttonPlayRotate", "ROTATE", "ui/button_purple.png", &detail->buttonPlayRotate}};
    for (int m = 0; m < 3; ++m)
        *modes[m].field = MakeButton(scene, {.name = modes[m].name,
                                             .parent = play,
                                             .position = {-280.0f + 280.0f * static_cast<float>(m), -445},
                                             .size = {260, 150},
                                             .caption = modes[m].caption,
                                             .face = art.Sprite(modes[m].face),
                                             .onClick = [detail, m] { detail->ClickPlay(m); },
                                             .owner = detail,
                                             .fontSize = 46});
    GalleryOffer(scene, detail, play, {80, -640}, art);

    // Locked: the two offers, or the way to more coins when even half is out of reach.
    UnlockOffers(scene, detail, box, art, [detail] { detail->NeedCoins(); });

    // Swap mode asks for the size first.
    eng::GameObject* chooseSize = SubPanel(scene, "panelChooseSize", box);
    detail->panelChooseSize = chooseSize;
    PanelText(scene, "chooseSizeText", chooseSize, {0, 470}, {800, 120}, "CHOOSE A SIZE", 72, "Title");
    const char* const sizes[][2] = {
        {"buttonSizeSmall", "SMALL"}, {"buttonSizeMedium", "MEDIUM"}, {"buttonSizeLarge", "LARGE"}, {"buttonSizeInsane", "INSANE"}};
    const char* const faces[] = {"ui/button_green.png", "ui/button_blue.png", "ui/button_orange.png", "ui/button_red.png"};
    for (int s = 0; s < 4; ++s)
        MakeButton(scene, {.name = sizes[s][0],
                           .parent = chooseSize,
                           .position = {0, 280.0f - 180.0f * static_cast<float>(s)},
                           .size = {600, 150},
                           .caption = sizes[s][1],
                           .face = art.Sprite(faces[s]),
                           .onClick = [detail, s] { detail->ChooseSize(s); },
                           .owner = detail,
                           .fontSize = 60});
    MakeButton(scene, {.name = "buttonChooseSizeBack",
                       .parent = chooseSize,
                       .position = {0, -470},
                       .size = {170, 150},
                       .face = art.Sprite("ui/arrow_left.png"),
                       .onClick = [detail] { detail->ChooseSizeBack(); },
                       .owner = detail});
    return detail;
}

}  // namespace

void BuildMapPanels(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art) {
    map.goDetailPanel = BuildLevelDetail(scene, core, map, art);
    map.goPausePanel = PausePanel<GameMapPausePanel>(scene, "goPausePanel", "", core.goMapCanvas, &map, art);
    map.goMessagePanel = MessagePanel<GameGeneralMessagePanel>(scene, "goMessagePanel", "", core.goMapCanvas, &map, art);
    map.goReviewRequestPanel =
        ReviewPanel<ReviewRequestPanel>(scene, "goReviewRequestPanel", "", core.goMapCanvas, &map, art);
}
