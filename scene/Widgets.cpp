#include "scene/Widgets.h"

#include <algorithm>
#include <optional>

#include "core/BasicCanvasFader.h"
#include "engine/Particles.h"

namespace widgets {

namespace {

// The share of a button's width at each end that its caption keeps clear of:
// the faces (tools/artgen's Button) are pills with a transparent rim of a
// thirtieth of their width, stretched with the button; the rest keeps a
// caption off the face's edge.
constexpr float kCaptionEnds = 0.07f;

// Greys its button out while the button cannot be pressed, so a button that
// would not answer never looks live: the group's alpha is held at most
// kDisabledAlpha, and what the look took is given back when the button
// answers again. A fade that writes the alpha in the meantime (a panel's
// reveal, the Play button's fade-out) keeps its value, under the cap while
// disabled. Runs after every Update, so it has the last word each frame.
class DisabledLook : public eng::Cloneable<DisabledLook> {
protected:
    void Awake() override {
        button_ = GetComponent<eng::Button>();
        group_ = GetComponent<eng::CanvasGroup>();
    }
    void LateUpdate() override {
        const bool othersWrote = written_ && group_->alpha != *written_;
        if (!button_->interactable) {
            if (!written_ || othersWrote) taken_ = group_->alpha;
            written_ = std::min(taken_, kDisabledAlpha);
            group_->alpha = *written_;
        } else if (written_) {
            if (!othersWrote) group_->alpha = taken_;
            written_.reset();
        }
    }

private:
    eng::Button* button_ = nullptr;
    eng::CanvasGroup* group_ = nullptr;
    float taken_ = 1;               // the alpha before the look lowered it
    std::optional<float> written_;  // the alpha it wrote, while it holds the button grey
};

}  // namespace

eng::GameObject* Rect(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                      eng::Vec2 position, eng::Vec2 size) {
    eng::GameObject* go = scene.CreateObject(name, parent);
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return go;
}

eng::Text* Label(eng::Scene& scene, const std::string& name, eng::GameObject* parent, const std::string& text,
                 int fontSize, eng::Color color, const char* font) {
    eng::GameObject* go = scene.CreateObject(name, parent);
    go->AddComponent<eng::RectTransform>()->Stretch();
    auto* t = go->AddComponent<eng::Text>();
    t->text = text;
    t->font = font;
    t->fontSize = fontSize;
    t->color = color;
    t->outlineColor = eng::Color::Hex(0x2B1B10, 0.8f);
    return t;
}

eng::Text* PanelLabel(eng::Scene& scene, const std::string& name, eng::GameObject* parent, const std::string& text,
                      int fontSize, eng::Color color, const char* font) {
    eng::Text* t = Label(scene, name, parent, text, fontSize, color, font);
    t->outlineColor = eng::Color::Clear();
    t->bestFit = true;
    return t;
}

eng::Text* RowLabel(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                    eng::Vec2 position, eng::Vec2 size, const std::string& text, int fontSize, eng::Color color,
                    const char* font) {
    eng::GameObject* row = Rect(scene, name + "Row", parent, anchor, position, size);
    return PanelLabel(scene, name, row, text, fontSize, color, font);
}

eng::Image* Picture(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                    eng::Vec2 position, eng::Vec2 size, eng::SpritePtr sprite, bool preserveAspect) {
    eng::GameObject* go = Rect(scene, name, parent, anchor, position, size);
    auto* image = go->AddComponent<eng::Image>();
    image->sprite = std::move(sprite);
    image->preserveAspect = preserveAspect;
    image->raycastTarget = false;
    return image;
}

eng::ParticleSystem* Effect(eng::Scene& scene, const std::string& name, eng::GameObject* parent,
                            const eng::ParticleDesc& desc, bool active) {
    eng::GameObject* go = scene.CreateObject(name, parent);
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->desc = desc;
    go->SetActive(active);
    return ps;
}

eng::Button* MakeButton(eng::Scene& scene, ButtonDesc desc) {
    eng::GameObject* go = Rect(scene, desc.name, desc.parent, desc.anchor, desc.position, desc.size);
    auto* image = go->AddComponent<eng::Image>();
    image->sprite = std::move(desc.face);
    if (!image->sprite) image->color = eng::Color::Hex(0x4FA36B);
    auto* b = go->AddComponent<eng::Button>();
    if (desc.owner) b->AddListener(desc.owner, std::move(desc.onClick));
    else b->AddListener(std::move(desc.onClick));
    go->AddComponent<eng::CanvasGroup>();
    go->AddComponent<DisabledLook>();
    if (!desc.caption.empty()) {
        eng::Text* label = Label(scene, desc.name + "Label", go, desc.caption, desc.fontSize);
        // Above the button's lip and clear of its rounded ends: a caption that
        // needs them runs edge to edge, and the layout check calls it too big.
        const float ends = kCaptionEnds * desc.size.x;
        label->gameObject().GetComponent<eng::RectTransform>()->Stretch(ends, 12, ends, 0);
    }
    return b;
}

PanelParts MakePanelParts(eng::Scene& scene, const PanelDesc& desc) {
    PanelParts p;
    p.root = scene.CreateObject(desc.name, desc.parent);
    p.root->AddComponent<eng::RectTransform>()->Stretch();
    p.root->AddComponent<eng::CanvasGroup>();
    auto* dimmer = p.root->AddComponent<eng::Image>();
    dimmer->color = eng::Color::Hex(0x1A120B, 0.55f);  // takes the taps meant for what lies behind
    p.box = Rect(scene, desc.name + "Box", p.root, {0.5f, 0.5f}, desc.position, desc.size);
    auto* box = p.box->AddComponent<eng::Image>();
    if (desc.box) {
        auto sliced = std::make_shared<eng::Sprite>(*desc.box);
        sliced->border = {100, 100, 100, 100};
        box->sprite = sliced;
        box->type = eng::Image::Type::Sliced;
    } else {
        box->color = eng::Color::Hex(0xFFF3DC);
    }
    if (!desc.title.empty()) {
        eng::GameObject* row = Rect(scene, desc.name + "TitleRow", p.box, {0.5f, 1}, {0, -110}, {desc.size.x - 160, 120});
        p.title = PanelLabel(scene, desc.name + "Title", row, desc.title, desc.titleSize, kPanelInk, "Title");
    }
    p.root->SetActive(false);
    return p;
}

eng::Slider* MakeSlider(eng::Scene& scene, SliderDesc desc) {
    eng::GameObject* go = Rect(scene, desc.name, desc.parent, desc.anchor, desc.position, desc.size);
    auto* track = go->AddComponent<eng::Image>();
    track->color = eng::Color::Hex(0x8A6A4A);
    eng::GameObject* fill = Rect(scene, desc.name + "Fill", go, {0, 0.5f}, {0, 0}, {0, desc.size.y});
    auto* fillImage = fill->AddComponent<eng::Image>();
    fillImage->color = kGold;
    fillImage->raycastTarget = false;
    eng::GameObject* handle = Rect(scene, desc.name + "Handle", go, {0, 0.5f}, {0, 0},
                                   {desc.size.y * 1.6f, desc.size.y * 1.6f});
    auto* handleImage = handle->AddComponent<eng::Image>();
    handleImage->color = eng::Color::Hex(0xB5651D);  // amber: sliders sit on the cream panels
    handleImage->raycastTarget = false;
    auto* slider = go->AddComponent<eng::Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    if (desc.onValueChanged) {
        if (desc.owner)
            slider->onValueChanged.Add(desc.owner, std::move(desc.onValueChanged));
        else
            slider->onValueChanged.Add(std::move(desc.onValueChanged));
    }
    return slider;
}

eng::GameObject* ScreenCanvas(eng::Scene& scene, const std::string& name, int sortingOrder, bool active) {
    eng::GameObject* go = scene.CreateObject(name);
    go->AddComponent<eng::RectTransform>();
    go->AddComponent<eng::Canvas>()->sortingOrder = sortingOrder;
    go->AddComponent<eng::CanvasGroup>();
    go->AddComponent<BasicCanvasFader>();
    go->SetActive(active);
    return go;
}

}  // namespace widgets
