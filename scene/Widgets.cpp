#include "scene/Widgets.h"

#include "core/BasicCanvasFader.h"

namespace widgets {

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

eng::Image* Picture(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 anchor,
                    eng::Vec2 position, eng::Vec2 size, eng::SpritePtr sprite, bool preserveAspect) {
    eng::GameObject* go = Rect(scene, name, parent, anchor, position, size);
    auto* image = go->AddComponent<eng::Image>();
    image->sprite = std::move(sprite);
    image->preserveAspect = preserveAspect;
    image->raycastTarget = false;
    return image;
}

eng::Button* MakeButton(eng::Scene& scene, ButtonDesc desc) {
    eng::GameObject* go = Rect(scene, desc.name, desc.parent, desc.anchor, desc.position, desc.size);
    auto* image = go->AddComponent<eng::Image>();
    image->sprite = std::move(desc.face);
    if (!image->sprite) image->color = eng::Color::Hex(0x4FA36B);
    auto* b = go->AddComponent<eng::Button>();
    if (desc.owner) b->AddListener(desc.owner, std::move(desc.onClick));
    else b->AddListener(std::move(desc.onClick));
    if (!desc.caption.empty()) {
        eng::Text* label = Label(scene, desc.name + "Label", go, desc.caption, desc.fontSize);
        label->gameObject().GetComponent<eng::RectTransform>()->Stretch(0, 12, 0, 0);  // above the button's lip
    }
    return b;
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
