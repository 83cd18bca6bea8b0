#include "scene/Panels.h"

namespace widgets {

// The panels' short form of RowLabel.
eng::Text* PanelText(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 position,
                     eng::Vec2 size, const std::string& text, int fontSize, const char* font) {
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

}  // namespace widgets
