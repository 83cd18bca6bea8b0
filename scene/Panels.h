#pragma once
// The panels the map and classic mode both put over their screens, built
// once for either: the pause panel with its two volume sliders, the message
// panel, the review request, and the parts of a level detail that both
// details share (the offers of a locked level, the gallery offer of an
// unlocked one). Each builder takes the panel's type and fills the fields the
// two screens' panels name alike; `tag` goes into the names of the buttons
// ("button" + tag + "PauseContinue"), so the map's and classic mode's
// buttons keep names of their own.

#include <functional>
#include <string>

#include "engine/Render.h"
#include "engine/UI.h"
#include "scene/PlayToggles.h"
#include "scene/SceneArt.h"
#include "scene/Widgets.h"

namespace widgets {

// A line of dark text in a row of its own, placed from the middle of `parent`.
eng::Text* PanelText(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 position,
                     eng::Vec2 size, const std::string& text, int fontSize, const char* font = "Body");
// A sub-panel over the whole box, inactive; a detail shows one at a time.
eng::GameObject* SubPanel(eng::Scene& scene, const std::string& name, eng::GameObject* box);
// The mascot's picture ("characterImage") in a panel's box.
eng::Image* Mascot(eng::Scene& scene, eng::GameObject* box, eng::Vec2 position, float size, const SceneArt& art);
// A price button: a caption along its top over a coin and the amount (the
// amount's text is `textName`, handed back through `text`).
eng::Button* PriceButton(eng::Scene& scene, const std::string& name, const std::string& textName, eng::Text** text,
                         eng::GameObject* parent, eng::Vec2 position, eng::Vec2 size, const std::string& caption,
                         eng::SpritePtr face, const SceneArt& art, eng::Component* owner, std::function<void()> onClick);

// The pause panel: music and effects sliders, the play-for-everyone
// toggles and the way back.
template <class Panel, class Model>
Panel* PausePanel(eng::Scene& scene, const std::string& name, const std::string& tag, eng::GameObject* canvas,
                  Model* model, const SceneArt& art) {
    PanelParts parts;
    auto* pause = MakePanel<Panel>(
        scene, {.name = name, .parent = canvas, .size = {900, 1400}, .title = "PAUSED", .box = art.Sprite("ui/panel.png")},
        &parts);
    pause->model = model;
    PanelText(scene, "textMusic", parts.box, {0, 430}, {700, 80}, "MUSIC", 54, "Title");
    pause->sliderBG = MakeSlider(scene, {.name = "sliderBG",
                                         .parent = parts.box,
                                         .position = {0, 340},
                                         .size = {640, 60},
                                         .onValueChanged = [pause](float v) { pause->SlideMusic(v); },
                                         .owner = pause});
    PanelText(scene, "textEffects", parts.box, {0, 200}, {700, 80}, "SOUND EFFECTS", 54, "Title");
    pause->sliderFX = MakeSlider(scene, {.name = "sliderFX",
                                         .parent = parts.box,
                                         .position = {0, 110},
                                         .size = {640, 60},
                                         .onValueChanged = [pause](float v) { pause->SlideFX(v); },
                                         .owner = pause});
    BuildPlayToggles(scene, *model->gameCore, parts.box, {0.5f, 0.5f}, -30, art);
    MakeButton(scene, {.name = "button" + tag + "PauseContinue",
                       .parent = parts.box,
                       .position = {0, -500},
                       .size = {560, 180},
                       .caption = "CONTINUE",
                       .face = art.Sprite("ui/button_green.png"),
                       .onClick = [pause] { pause->ClickContinue(); },
                       .owner = pause,
                       .fontSize = 68});
    return pause;
}

// The message panel: the mascot over a message and the way on.
template <class Panel, class Model>
Panel* MessagePanel(eng::Scene& scene, const std::string& name, const std::string& tag, eng::GameObject* canvas,
                    Model* model, const SceneArt& art) {
    PanelParts parts;
    auto* message = MakePanel<Panel>(
        scene, {.name = name, .parent = canvas, .size = {920, 1200}, .box = art.Sprite("ui/panel.png")}, &parts);
    message->model = model;
    message->characterImage = Mascot(scene, parts.box, {0, 360}, 280, art);
    // Room for the longest message after a level at full size; best fit covers longer ones.
    message->messageText = PanelText(scene, "messageText", parts.box, {0, -40}, {780, 460}, "", 60);
    MakeButton(scene, {.name = "button" + tag + "MessageContinue",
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

// The review request: the mascot, the ask, the rate button and the refusal.
template <class Panel, class Model>
Panel* ReviewPanel(eng::Scene& scene, const std::string& name, const std::string& tag, eng::GameObject* canvas,
                   Model* model, const SceneArt& art) {
    PanelParts parts;
    auto* review = MakePanel<Panel>(scene, {.name = name, .parent = canvas, .size = {920, 1260},
                                            .title = "ENJOYING THE GAME?", .titleSize = 60,
                                            .box = art.Sprite("ui/panel.png")},
                                    &parts);
    review->model = model;
    review->characterImage = Mascot(scene, parts.box, {0, 280}, 260, art);
    PanelText(scene, "reviewText", parts.box, {0, -20}, {780, 220},
              "If you like the game, please rate it! It helps us paint more worlds.", 56);
    MakeButton(scene, {.name = "button" + tag + "ReviewYes",
                       .parent = parts.box,
                       .position = {0, -270},
                       .size = {560, 170},
                       .caption = "RATE IT",
                       .face = art.Sprite("ui/button_green.png"),
                       .onClick = [review] { review->ClickYes(); },
                       .owner = review,
                       .fontSize = 68});
    MakeButton(scene, {.name = "button" + tag + "ReviewClose",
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

// A level detail's frame on `canvas`: the panel with its title ("goTitle",
// kept clear of the close button), the mascot, and the close button
// (`closeName`) in the box's top right corner. Hands back the detail, its
// box and the close button.
template <class Detail> struct DetailFrame {
    Detail* detail = nullptr;
    eng::GameObject* box = nullptr;
    eng::Button* close = nullptr;
};
template <class Detail>
DetailFrame<Detail> LevelDetailFrame(eng::Scene& scene, const std::string& name, const std::string& closeName,
                                     eng::GameObject* canvas, const SceneArt& art) {
    PanelParts parts;
    auto* detail = MakePanel<Detail>(
        scene, {.name = name, .parent = canvas, .size = {960, 1640}, .title = "LEVEL", .box = art.Sprite("ui/panel.png")},
        &parts);
    detail->goTitle = parts.title;
    parts.title->gameObject().name = "goTitle";
    // The title ("LEVEL 100" at most) keeps clear of the close button.
    parts.title->gameObject().parent()->GetComponent<eng::RectTransform>()->sizeDelta.x = 600;
    detail->characterImage = Mascot(scene, parts.box, {-330, -660}, 200, art);
    eng::Button* close = MakeButton(scene, {.name = closeName,
                                            .parent = parts.box,
                                            .anchor = {1, 1},
                                            .position = {-100, -100},
                                            .size = {130, 130},
                                            .face = art.Sprite("ui/close.png"),
                                            .onClick = [detail] { detail->ClickBackToGame(); },
                                            .owner = detail});
    return {detail, parts.box, close};
}

// A level detail's gallery offer at `at` in `parent`: the price button and,
// in its place once bought, the note that the picture is in the gallery.
template <class Detail>
void GalleryOffer(eng::Scene& scene, Detail* detail, eng::GameObject* parent, eng::Vec2 at, const SceneArt& art) {
    detail->buttonSaveToGallery =
        PriceButton(scene, "buttonSaveToGallery", "textGallerySave", &detail->textGallerySave, parent, at, {540, 200},
                    "SAVE TO GALLERY", art.Sprite("ui/button_orange.png"), art, detail,
                    [detail] { detail->ClickSaveToGallery(); });
    eng::GameObject* inGallery = Rect(scene, "textInGallery", parent, {0.5f, 0.5f}, at, {500, 120});
    Picture(scene, "textInGalleryCheck", inGallery, {0, 0.5f}, {50, 0}, {90, 90}, art.Sprite("ui/check.png"));
    PanelText(scene, "textInGalleryLabel", inGallery, {50, 0}, {390, 110}, "In your gallery", 56);
    detail->textInGallery = inGallery;
}

// A locked level's two sub-panels in the detail's box: the unlock for coins
// and for half after a video; and, when even half is out of reach, the full
// price and the way to more coins (`needCoins`).
template <class Detail>
void UnlockOffers(eng::Scene& scene, Detail* detail, eng::GameObject* box, const SceneArt& art,
                  std::function<void()> needCoins) {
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
                       .onClick = std::move(needCoins),
                       .owner = detail,
                       .fontSize = 68});
}

}  // namespace widgets
