#include "scene/MapPanels.h"

#include <string>

#include "core/GameCore.h"
#include "map/GameLevelDetail.h"
#include "map/GameMapModel.h"
#include "map/MapPanels.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"

using namespace widgets;

namespace {

// A line of dark text in a row of its own, placed from the middle of its
// parent: the map panels' short form of RowLabel.
eng::Text* PanelText(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 position,
                     eng::Vec2 size, const std::string& text, int fontSize, const char* font = "Body") {
    return RowLabel(scene, name, parent, {0.5f, 0.5f}, position, size, text, fontSize, kPanelInk, font);
}

// A sub-panel over the whole box; the detail shows one at a time.
eng::GameObject* SubPanel(eng::Scene& scene, const std::string& name, eng::GameObject* box) {
    eng::GameObject* panel = scene.CreateObject(name, box);
    panel->AddComponent<eng::RectTransform>()->Stretch();
    panel->SetActive(false);
    return panel;
}

// The mascot in the box's lower left corner.
eng::Image* Mascot(eng::Scene& scene, eng::GameObject* box, eng::Vec2 position, float size, const SceneArt& art) {
    return Picture(scene, "characterImage", box, {0.5f, 0.5f}, position, {size, size},
                   art.Sprite("mascot/frame0.png", 160));
}

// A price button: a caption above a coin and the amount (the amount text is `textName`).
eng::Button* PriceButton(eng::Scene& scene, const std::string& name, const std::string& textName, eng::Text** text,
                         eng::GameObject* parent, eng::Vec2 position, eng::Vec2 size, const std::string& caption,
                         eng::SpritePtr face, const SceneArt& art, eng::Component* owner, std::function<void()> onClick) {
    eng::Button* button = MakeButton(scene, {.name = name,
                                             .parent = parent,
                                             .position = position,
                                             .size = size,
                                             .face = std::move(face),
                                             .onClick = std::move(onClick),
                                             .owner = owner});
    eng::GameObject* go = &button->gameObject();
    // The caption along the top (above the lip's shadow), the coin and the amount below it.
    const float captionY = size.y / 2 - 45, amountY = -25, amountHeight = size.y - 110;
    eng::GameObject* captionRow = Rect(scene, name + "CaptionRow", go, {0.5f, 0.5f}, {0, captionY}, {size.x - 70, 56});
    eng::Text* captionText = Label(scene, name + "Caption", captionRow, caption, 44);
    captionText->bestFit = true;
    Picture(scene, name + "Coin", go, {0.5f, 0.5f}, {-size.x / 2 + 95, amountY}, {amountHeight, amountHeight},
            art.Sprite("ui/coin.png"));
    eng::GameObject* amountRow = Rect(scene, textName + "Row", go, {0.5f, 0.5f}, {45, amountY}, {size.x - 250, amountHeight});
    *text = Label(scene, textName, amountRow, "", static_cast<int>(amountHeight));
    (*text)->bestFit = true;
    return button;
}

GameLevelDetail* BuildLevelDetail(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art) {
    PanelParts parts;
    auto* detail = MakePanel<GameLevelDetail>(
        scene, {.name = "goDetailPanel", .parent = core.goMapCanvas, .size = {960, 1640}, .title = "LEVEL",
                .box = art.Sprite("ui/panel.png")},
        &parts);
    eng::GameObject* box = parts.box;
    detail->model = &map;
    detail->goTitle = parts.title;
    parts.title->gameObject().name = "goTitle";
    // The close button has the box's top right corner; the title ("LEVEL 100" at most) keeps clear of it.
    parts.title->gameObject().parent()->GetComponent<eng::RectTransform>()->sizeDelta.x = 600;
    detail->characterImage = Mascot(scene, box, {-330, -660}, 200, art);
    detail->buttonBackToGame = MakeButton(scene, {.name = "buttonBackToGame",
                                                  .parent = box,
                                                  .anchor = {1, 1},
                                                  .position = {-100, -100},
                                                  .size = {130, 130},
                                                  .face = art.Sprite("ui/close.png"),
                                                  .onClick = [detail] { detail->ClickBackToGame(); },
                                                  .owner = detail});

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
    detail->buttonSaveToGallery =
        PriceButton(scene, "buttonSaveToGallery", "textGallerySave", &detail->textGallerySave, play, {80, -640},
                    {540, 200}, "SAVE TO GALLERY", art.Sprite("ui/button_orange.png"), art, detail,
                    [detail] { detail->ClickSaveToGallery(); });
    eng::GameObject* inGallery = Rect(scene, "textInGallery", play, {0.5f, 0.5f}, {80, -640}, {500, 120});
    Picture(scene, "textInGalleryCheck", inGallery, {0, 0.5f}, {50, 0}, {90, 90}, art.Sprite("ui/check.png"));
    PanelText(scene, "textInGalleryLabel", inGallery, {50, 0}, {390, 110}, "In your gallery", 56);
    detail->textInGallery = inGallery;

    // Locked, and the player can pay at least half: the two offers.
    eng::GameObject* purchase = SubPanel(scene, "panelPurchase", box);
    detail->panelPurchase = purchase;
    Picture(scene, "purchaseLock", purchase, {0.5f, 0.5f}, {0, 430}, {220, 220}, art.Sprite("ui/lock.png"));
    PanelText(scene, "purchaseText", purchase, {0, 230}, {800, 130}, "Unlock this level to play it!", 60);
    detail->buttonUnlockCoins =
        PriceButton(scene, "buttonUnlockCoins", "textUnlockCoins", &detail->textUnlockCoins, purchase, {0, 20},
                    {640, 220}, "UNLOCK", art.Sprite("ui/button_green.png"), art, detail,
                    [detail] { detail->ClickUnlockCoins(); });
    PanelText(scene, "purchaseVideoText", purchase, {0, -170}, {800, 90}, "or watch a video for half price", 48);
    detail->buttonUnlockVideo =
        PriceButton(scene, "buttonUnlockVideo", "textUnlockVideo", &detail->textUnlockVideo, purchase, {0, -360},
                    {640, 220}, "WATCH A VIDEO", art.Sprite("ui/button_blue.png"), art, detail,
                    [detail] { detail->ClickUnlockHalfPrice(); });

    // Locked, and even half the price is out of reach: the way to more coins.
    eng::GameObject* noCoins = SubPanel(scene, "panelNoCoins", box);
    detail->panelNoCoins = noCoins;
    Picture(scene, "noCoinsLock", noCoins, {0.5f, 0.5f}, {0, 430}, {220, 220}, art.Sprite("ui/lock.png"));
    PanelText(scene, "noCoinsText", noCoins, {0, 220}, {800, 170}, "You need more coins to unlock this level", 60);
    Picture(scene, "noCoinsCoin", noCoins, {0.5f, 0.5f}, {-250, 20}, {130, 130}, art.Sprite("ui/coin.png"));
    detail->textCostLarge = PanelText(scene, "textCostLarge", noCoins, {70, 20}, {480, 150}, "", 110, "Title");
    MakeButton(scene, {.name = "buttonNeedCoins",
                       .parent = noCoins,
                       .position = {0, -260},
                       .size = {600, 190},
                       .caption = "GET COINS",
                       .face = art.Sprite("ui/button_green.png"),
                       .onClick = [detail] { detail->NeedCoins(); },
                       .owner = detail,
                       .fontSize = 68});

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

GameMapPausePanel* BuildPausePanel(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art) {
    PanelParts parts;
    auto* pause = MakePanel<GameMapPausePanel>(scene, {.name = "goPausePanel", .parent = core.goMapCanvas,
                                                       .size = {900, 1000}, .title = "PAUSED",
                                                       .box = art.Sprite("ui/panel.png")},
                                               &parts);
    pause->model = &map;
    PanelText(scene, "textMusic", parts.box, {0, 230}, {700, 80}, "MUSIC", 54, "Title");
    pause->sliderBG = MakeSlider(scene, {.name = "sliderBG",
                                         .parent = parts.box,
                                         .position = {0, 140},
                                         .size = {640, 60},
                                         .onValueChanged = [pause](float v) { pause->SlideMusic(v); },
                                         .owner = pause});
    PanelText(scene, "textEffects", parts.box, {0, 0}, {700, 80}, "SOUND EFFECTS", 54, "Title");
    pause->sliderFX = MakeSlider(scene, {.name = "sliderFX",
                                         .parent = parts.box,
                                         .position = {0, -90},
                                         .size = {640, 60},
                                         .onValueChanged = [pause](float v) { pause->SlideFX(v); },
                                         .owner = pause});
    MakeButton(scene, {.name = "buttonPauseContinue",
                       .parent = parts.box,
                       .position = {0, -320},
                       .size = {560, 180},
                       .caption = "CONTINUE",
                       .face = art.Sprite("ui/button_green.png"),
                       .onClick = [pause] { pause->ClickContinue(); },
                       .owner = pause,
                       .fontSize = 68});
    return pause;
}

GameGeneralMessagePanel* BuildMessagePanel(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art) {
    PanelParts parts;
    auto* message = MakePanel<GameGeneralMessagePanel>(
        scene, {.name = "goMessagePanel", .parent = core.goMapCanvas, .size = {920, 1200}, .box = art.Sprite("ui/panel.png")},
        &parts);
    message->model = &map;
    message->characterImage = Mascot(scene, parts.box, {0, 360}, 280, art);
    // Room for the longest message of the return ladder at full size; best fit covers longer ones.
    message->messageText = PanelText(scene, "messageText", parts.box, {0, -40}, {780, 460}, "", 60);
    MakeButton(scene, {.name = "buttonMessageContinue",
                       .parent = parts.box,
                       .position = {0, -430},
                       .size = {560, 180},
                       .caption = "CONTINUE",
                       .face = art.Sprite("ui/button_green.png"),
                       .onClick = [message] { message->ClickContinue(); },
                       .owner = message,
                       .fontSize = 68});
    return message;
}

ReviewRequestPanel* BuildReviewRequest(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art) {
    PanelParts parts;
    auto* review = MakePanel<ReviewRequestPanel>(scene, {.name = "goReviewRequestPanel", .parent = core.goMapCanvas,
                                                         .size = {920, 1260}, .title = "ENJOYING THE GAME?",
                                                         .titleSize = 60, .box = art.Sprite("ui/panel.png")},
                                                 &parts);
    review->model = &map;
    review->characterImage = Mascot(scene, parts.box, {0, 280}, 260, art);
    PanelText(scene, "reviewText", parts.box, {0, -20}, {780, 220},
              "If you like the game, please rate it! It helps us paint more worlds.", 56);
    MakeButton(scene, {.name = "buttonReviewYes",
                       .parent = parts.box,
                       .position = {0, -270},
                       .size = {560, 170},
                       .caption = "RATE IT",
                       .face = art.Sprite("ui/button_green.png"),
                       .onClick = [review] { review->ClickYes(); },
                       .owner = review,
                       .fontSize = 68});
    MakeButton(scene, {.name = "buttonReviewClose",
                       .parent = parts.box,
                       .position = {0, -460},
                       .size = {440, 140},
                       .caption = "NOT NOW",
                       .face = art.Sprite("ui/button_grey.png"),
                       .onClick = [review] { review->ClickBackToGame(); },
                       .owner = review,
                       .fontSize = 56});
    return review;
}

}  // namespace

void BuildMapPanels(eng::Scene& scene, GameCore& core, GameMapModel& map, const SceneArt& art) {
    map.goDetailPanel = BuildLevelDetail(scene, core, map, art);
    map.goPausePanel = BuildPausePanel(scene, core, map, art);
    map.goMessagePanel = BuildMessagePanel(scene, core, map, art);
    map.goReviewRequestPanel = BuildReviewRequest(scene, core, map, art);
}
