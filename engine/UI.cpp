#include "engine/UI.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Input.h"

namespace eng {
namespace {

// Canvas units to screen pixels: the whole 1080 x 1920 reference stays visible.
float ScreenScale(const Engine& engine) {
    Vec2 s = const_cast<Engine&>(engine).renderer().ScreenSize();
    if (s.x <= 0 || s.y <= 0) return 1;
    return std::min(s.x / kReferenceWidth, s.y / kReferenceHeight);
}

Vec2 CanvasSizeFor(const Engine& engine) {
    Vec2 s = const_cast<Engine&>(engine).renderer().ScreenSize();
    if (s.x <= 0 || s.y <= 0) return {kReferenceWidth, kReferenceHeight};
    float k = ScreenScale(engine);
    return {std::max(kReferenceWidth, s.x / k), std::max(kReferenceHeight, s.y / k)};
}

// An object's own rect is (0, 0, size) in its local layout space; `offset +
// p * scale` takes a point of that space to canvas units.
struct LayoutFrame {
    Vec2 size;
    Vec2 scale{1, 1};
    Vec2 offset;
    Rect CanvasRect() const {
        Rect r{offset.x, offset.y, size.x * scale.x, size.y * scale.y};
        if (r.width < 0) r = {r.x + r.width, r.y, -r.width, r.height};
        if (r.height < 0) r = {r.x, r.y + r.height, r.width, -r.height};
        return r;
    }
};

bool IsRootCanvas(const GameObject& go) {
    if (!go.GetComponent<Canvas>()) return false;
    return !go.parent() || !go.parent()->GetComponentInParent<Canvas>();
}

// The frame of a child inside its parent's frame. Objects without a
// RectTransform pass their parent's frame through.
LayoutFrame ChildFrame(const LayoutFrame& parent, const GameObject& child) {
    if (IsRootCanvas(child)) return {CanvasSizeFor(child.engine())};
    const auto* rt = child.GetComponent<RectTransform>();
    if (!rt) return parent;
    Rect l = rt->LocalRect({0, 0, parent.size.x, parent.size.y});
    Vec2 pivotPoint{l.x + rt->pivot.x * l.width, l.y + rt->pivot.y * l.height};
    Vec3 s3 = child.transform().localScale;
    Vec2 sc{s3.x, s3.y};
    // child point p -> parent space: pivot + (l.xy + p - pivot) * sc
    Vec2 originInParent{pivotPoint.x + (l.x - pivotPoint.x) * sc.x, pivotPoint.y + (l.y - pivotPoint.y) * sc.y};
    LayoutFrame f;
    f.size = {l.width, l.height};
    f.scale = {parent.scale.x * sc.x, parent.scale.y * sc.y};
    f.offset = {parent.offset.x + parent.scale.x * originInParent.x, parent.offset.y + parent.scale.y * originInParent.y};
    return f;
}

LayoutFrame FrameOf(const GameObject& go) {
    if (IsRootCanvas(go)) return {CanvasSizeFor(go.engine())};
    LayoutFrame parent = go.parent() ? FrameOf(*go.parent()) : LayoutFrame{{kReferenceWidth, kReferenceHeight}};
    if (!go.parent()) {
        // A rect outside any canvas is laid out on the reference canvas.
        const auto* rt = go.GetComponent<RectTransform>();
        if (!rt) return parent;
    }
    return ChildFrame(parent, go);
}

Rect ToScreen(const Engine& engine, Rect canvasRect) {
    float k = ScreenScale(engine);
    return {canvasRect.x * k, canvasRect.y * k, canvasRect.width * k, canvasRect.height * k};
}

// The part two rects share; empty (zero size) when they do not overlap.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Overlaps(Rect a, Rect b) {
    Rect i = Intersect(a, b);
    return i.width > 0 && i.height > 0;
}

// What a subtree inherits from above: its canvas groups and its mask.
struct Inherited {
    float alpha = 1;
    bool blocks = true;
    bool masked = false;
    Rect clip;  // screen pixels, when masked
};

void LayOutSubtree(const GameObject& go, const LayoutFrame& frame, Inherited in, float k,
                   std::vector<LaidOutGraphic>& out) {
    if (auto* group = go.GetComponent<CanvasGroup>(); group && group->enabled()) {
        in.alpha *= group->alpha;
        in.blocks = in.blocks && group->blocksRaycasts;
    }
    Rect canvasRect = frame.CanvasRect();
    Rect screenRect{canvasRect.x * k, canvasRect.y * k, canvasRect.width * k, canvasRect.height * k};
    if (auto* mask = go.GetComponent<RectMask>(); mask && mask->enabled()) {
        in.clip = in.masked ? Intersect(in.clip, screenRect) : screenRect;
        in.masked = true;
        // A closed window shows nothing of what lies under it.
        if (in.clip.width <= 0 || in.clip.height <= 0) return;
    }
    if (auto* g = go.GetComponent<Graphic>(); g && g->enabled() && (!in.masked || Overlaps(screenRect, in.clip)))
        out.push_back({g, screenRect, in.alpha, in.blocks, in.masked, in.masked ? in.clip : Rect{}});
    for (auto& ch : go.children()) {
        if (!ch->activeSelf() || ch->destroyed()) continue;
        LayOutSubtree(*ch, ChildFrame(frame, *ch), in, k, out);
    }
}

// Number of UTF-8 code points in s.
size_t CodePoints(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

// ---------- layout ----------

Rect RectTransform::LocalRect(const Rect& parentRect) const {
    float ax0 = anchorMin.x * parentRect.width, ax1 = anchorMax.x * parentRect.width;
    float ay0 = anchorMin.y * parentRect.height, ay1 = anchorMax.y * parentRect.height;
    float w = ax1 - ax0 + sizeDelta.x, h = ay1 - ay0 + sizeDelta.y;
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RectTransform::CanvasRect() const { return FrameOf(gameObject()).CanvasRect(); }

Rect RectTransform::ScreenRect() const { return ToScreen(gameObject().engine(), CanvasRect()); }

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {left - (left + right) * pivot.x, bottom - (bottom + top) * pivot.y};
}

float Canvas::ScaleFactor() const { return ScreenScale(gameObject().engine()); }
// The canvas covers the whole screen from its bottom left corner; a screen
// wider or taller than the reference gets a larger canvas, not a border.
Vec2 Canvas::ScreenOffset() const { return {0, 0}; }
Vec2 Canvas::CanvasSize() const { return CanvasSizeFor(gameObject().engine()); }

float Graphic::EffectiveAlpha() const {
    float a = color.a;
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (auto* group = g->GetComponent<CanvasGroup>(); group && group->enabled()) a *= group->alpha;
    return a;
}

// ---------- controls ----------

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (auto* group = g->GetComponent<CanvasGroup>(); group && group->enabled() && !group->interactable)
            return false;
    return true;
}

void Selectable::OnDisable() { engine().ui().LetGo(this); }

void Button::Click() {
    onClick.Invoke();
}

void Button::OnPointerUp(Vec2, bool inside) {
    if (inside && IsInteractable()) Click();
}

void Slider::SetValue(float v) {
    v = mathf::Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = mathf::Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    UpdateVisuals();
}

void Slider::SetFromPoint(Vec2 canvasPoint) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->CanvasRect();
    if (r.width <= 0) return;
    float t = mathf::Clamp01((canvasPoint.x - r.x) / r.width);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::UpdateVisuals() {
    float span = maxValue - minValue;
    float t = span != 0 ? mathf::Clamp01((value_ - minValue) / span) : 0;
    if (fillRect)
        if (auto* rt = fillRect->GetComponent<RectTransform>()) rt->anchorMax.x = t;
    if (handleRect)
        if (auto* rt = handleRect->GetComponent<RectTransform>()) rt->anchorMin.x = rt->anchorMax.x = t;
}

namespace {
// How far back "the last moments" of a drag reach when the release measures its speed.
constexpr float kVelocityWindow = 0.1f;
// Below this speed (canvas units a second) a glide has come to rest.
constexpr float kRestSpeed = 1;
}  // namespace

bool ScrollRect::Rects(Rect& view, Rect& contentRect) const {
    if (!content) return false;
    const auto* viewRt = GetComponent<RectTransform>();
    const auto* contentRt = content->GetComponent<RectTransform>();
    if (!viewRt || !contentRt) return false;
    view = viewRt->CanvasRect();
    contentRect = contentRt->CanvasRect();
    return true;
}

Vec2 ScrollRect::MoveContent(Vec2 canvasDelta) {
    Rect view, c;
    if (!Rects(view, c)) return canvasDelta;
    Vec2 taken;
    if (vertical) {
        // The content's top stays between the view's top and as far above it
        // as the content is taller than the view.
        float low = view.y + view.height - (c.y + c.height);
        float high = low + std::max(0.0f, c.height - view.height);
        taken.y = mathf::Clamp(canvasDelta.y, low, high);
    }
    if (horizontal) {
        float high = view.x - c.x;
        float low = high - std::max(0.0f, c.width - view.width);
        taken.x = mathf::Clamp(canvasDelta.x, low, high);
    }
    // Canvas units to the content's own layout space, through every scale above it.
    Vec2 scale = content->parent() ? FrameOf(*content->parent()).scale : Vec2{1, 1};
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return canvasDelta;
    if (std::fabs(taken.x) > 1e-4f || std::fabs(taken.y) > 1e-4f)
        content->GetComponent<RectTransform>()->anchoredPosition += Vec2{taken.x / scale.x, taken.y / scale.y};
    return canvasDelta - taken;
}

float ScrollRect::NormalizedPosition() const {
    Rect view, c;
    if (!Rects(view, c)) return 0;
    if (vertical) {
        float range = c.height - view.height;
        return range > 0 ? mathf::Clamp01((c.y + c.height - (view.y + view.height)) / range) : 0;
    }
    if (horizontal) {
        float range = c.width - view.width;
        return range > 0 ? mathf::Clamp01((view.x - c.x) / range) : 0;
    }
    return 0;
}

void ScrollRect::SetNormalizedPosition(float t) {
    Rect view, c;
    if (!Rects(view, c)) return;
    t = std::isfinite(t) ? mathf::Clamp01(t) : 0;
    velocity = {};
    Vec2 delta;
    if (vertical) delta.y = view.y + view.height + t * std::max(0.0f, c.height - view.height) - (c.y + c.height);
    if (horizontal) delta.x = view.x - t * std::max(0.0f, c.width - view.width) - c.x;
    MoveContent(delta);
}

void ScrollRect::Remember(Vec2 canvasPoint) {
    float now = engine().time().time;
    if (!samples_.empty() && samples_.back().time >= now) samples_.back() = {now, canvasPoint};
    else samples_.push_back({now, canvasPoint});
    // Keep the newest sample from before the window: the speed spans the whole window.
    while (samples_.size() > 1 && samples_[1].time <= now - kVelocityWindow) samples_.erase(samples_.begin());
}

void ScrollRect::OnPointerDown(Vec2 canvasPoint) {
    dragging_ = true;
    velocity = {};
    pressPoint_ = lastPoint_ = canvasPoint;
    movedSoFar_ = {};
    samples_.clear();
    Remember(canvasPoint);
}

void ScrollRect::OnDrag(Vec2 canvasPoint) {
    if (!dragging_) return;
    lastPoint_ = canvasPoint;
    // The content follows the pointer one to one from the press, held at its
    // ends: dragging past an end and back picks up again where the end was.
    Vec2 want = canvasPoint - pressPoint_ - movedSoFar_;
    movedSoFar_ += want - MoveContent(want);
    Remember(canvasPoint);
}

void ScrollRect::OnPointerUp(Vec2 canvasPoint, bool) {
    if (!dragging_) return;
    OnDrag(canvasPoint);
    dragging_ = false;
    velocity = {};
    // The glide starts at the release, not at the start of its frame.
    glidedUntil_ = engine().time().time;
    if (!inertia || samples_.size() < 2) return;
    const Sample& from = samples_.front();
    const Sample& to = samples_.back();
    float span = to.time - from.time;
    if (span <= 0) return;
    Vec2 v = (to.point - from.point) / span;
    velocity = {horizontal ? v.x : 0, vertical ? v.y : 0};
}

void ScrollRect::OnDisable() {
    Selectable::OnDisable();
    dragging_ = false;
    velocity = {};
    samples_.clear();
}

void ScrollRect::Scroll(float notches) {
    if (dragging_ || !std::isfinite(notches)) return;
    velocity = {};
    // A turn away from the player brings the start of the list into view.
    MoveContent({horizontal && !vertical ? notches * wheelStep : 0, vertical ? -notches * wheelStep : 0});
}

void ScrollRect::Update() {
    if (dragging_) {
        // A pointer held still is part of the last moments too.
        Remember(lastPoint_);
        return;
    }
    if (!inertia) velocity = {};
    float now = engine().time().time;
    float dt = mathf::Clamp(now - glidedUntil_, 0.0f, engine().time().deltaTime);
    glidedUntil_ = now;
    if ((velocity.x == 0 && velocity.y == 0) || dt <= 0) {
        MoveContent({});  // the content or the view may have changed size
        return;
    }
    // The speed falls to decelerationRate of itself each second: v(t) = v r^t.
    // Moving by its integral over the frame keeps the glide the same at any frame rate.
    float r = std::isfinite(decelerationRate) ? mathf::Clamp01(decelerationRate) : 0;
    float keep = std::pow(r, dt);
    Vec2 step = r <= 0 ? Vec2{} : r >= 1 ? velocity * dt : velocity * ((keep - 1) / std::log(r));
    velocity = velocity * keep;
    Vec2 rest = MoveContent(step);
    // An end stops the glide along its axis.
    if (std::fabs(rest.x) > 1e-4f) velocity.x = 0;
    if (std::fabs(rest.y) > 1e-4f) velocity.y = 0;
    if (std::fabs(velocity.x) < kRestSpeed && std::fabs(velocity.y) < kRestSpeed) velocity = {};
}

namespace {
void ShowFieldText(InputField& f) {
    if (f.textComponent)
        if (auto* t = f.textComponent->GetComponent<Text>()) t->text = f.text;
}
}  // namespace

void InputField::Type(const std::string& utf8) {
    std::string before = text;
    size_t count = CodePoints(text);
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        len = std::min(len, utf8.size() - i);
        bool control = c < 0x20 || c == 0x7F;
        if (!control) {
            if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
            text.append(utf8, i, len);
            ++count;
        }
        i += len;
    }
    if (text == before) return;
    ShowFieldText(*this);
    onValueChanged.Invoke(text);
}

void InputField::Backspace() {
    if (text.empty()) return;
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
    ShowFieldText(*this);
    onValueChanged.Invoke(text);
}

void InputField::Submit() {
    focused = false;
    onEndEdit.Invoke(text);
}

// ---------- pointer handling ----------

std::vector<Canvas*> UISystem::Canvases(const Scene& scene) {
    auto all = scene.FindObjectsOfType<Canvas>();
    std::erase_if(all, [](Canvas* c) { return !c->enabled() || !IsRootCanvas(c->gameObject()); });
    std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return all;
}

std::vector<LaidOutGraphic> UISystem::LayOut(const Canvas& canvas) {
    std::vector<LaidOutGraphic> out;
    const GameObject& root = canvas.gameObject();
    if (!root.activeInHierarchy()) return out;
    LayOutSubtree(root, {CanvasSizeFor(root.engine())}, {}, ScreenScale(root.engine()), out);
    return out;
}

std::vector<GameObject*> UISystem::RaycastAll(Scene& scene, Vec2 screenPoint) const {
    std::vector<GameObject*> hits;
    auto canvases = Canvases(scene);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        auto laid = LayOut(**it);
        for (auto g = laid.rbegin(); g != laid.rend(); ++g)
            if (g->graphic->raycastTarget && g->blocksRaycasts && g->Shows(screenPoint))
                hits.push_back(&g->graphic->gameObject());
    }
    return hits;
}

void UISystem::LetGo(Selectable* s) {
    if (list_.Names(s)) list_ = {};
    if (pressed_.Names(s)) {
        list_ = {};
        if (dynamic_cast<Button*>(s)) s->transform().localScale = pressedRestoreScale_;
        s->pressed_ = false;
        pressed_ = {};
    }
    if (focused_.Names(s)) focused_ = {};
}

void UISystem::Focus(InputField* field) {
    InputField* current = focused_.get();
    if (current == field) return;
    if (current && current->focused) current->Submit();
    focused_ = field;
}

void UISystem::HandOverToList(Vec2 screenPoint) {
    ScrollRect* list = list_.get();
    Selectable* s = pressed_.get();
    list_ = {};
    if (!list || !s || !list->IsInteractable()) return;
    s->pressed_ = false;
    if (dynamic_cast<Button*>(s)) s->transform().localScale = pressedRestoreScale_;
    pressed_ = list;
    list->pressed_ = true;
    float k = ScreenScale(engine_);
    list->OnPointerDown(pressPoint_ / k);
    list->OnDrag(screenPoint / k);
}

void UISystem::Wheel(Scene& scene, Vec2 screenPoint, float notches) const {
    auto hits = RaycastAll(scene, screenPoint);
    if (hits.empty()) return;
    for (GameObject* g = hits.front(); g; g = g->parent())
        if (auto* list = g->GetComponent<ScrollRect>(); list && list->enabled()) {
            if (list->IsInteractable()) list->Scroll(notches);
            return;
        }
}

void UISystem::Release(Vec2 screenPoint, bool canceled) {
    Selectable* s = pressed_.get();
    pressed_ = {};
    list_ = {};
    if (!s) return;
    s->pressed_ = false;
    if (dynamic_cast<Button*>(s)) s->transform().localScale = pressedRestoreScale_;
    bool inside = false;
    if (!canceled) {
        auto hits = RaycastAll(const_cast<Scene&>(*scene_), screenPoint);
        if (!hits.empty())
            for (GameObject* g = hits.front(); g; g = g->parent())
                if (g == &s->gameObject()) inside = true;
    }
    float k = ScreenScale(engine_);
    Handle<Selectable> released = s;
    s->OnPointerUp(screenPoint / k, inside);
    // A click may have destroyed the element.
    if (auto* field = dynamic_cast<InputField*>(released.get()); field && field->focused) Focus(field);
}

void UISystem::ProcessInput(Scene& scene) {
    if (&scene != scene_) {
        // A new scene: references into the old one are gone.
        pressed_ = {};
        focused_ = {};
        list_ = {};
        scene_ = &scene;
    }
    Input& in = engine_.input();
    float k = ScreenScale(engine_);
    for (const Touch& t : in.touches()) {
        // One pointer at a time drives the controls.
        if (pressed_ && t.fingerId != pointerId_) continue;
        switch (t.phase) {
        case TouchPhase::Began: {
            if (pressed_) break;
            auto hits = RaycastAll(scene, t.position);
            // The control under the pointer, and the list it lies in.
            Selectable* target = nullptr;
            ScrollRect* list = nullptr;
            if (!hits.empty())
                for (GameObject* g = hits.front(); g && !list; g = g->parent()) {
                    if (auto* s = g->GetComponent<Selectable>(); s && s->enabled() && !target) target = s;
                    if (auto* l = g->GetComponent<ScrollRect>(); l && l->enabled()) list = l;
                }
            if (focused_ && target != focused_.get()) Focus(nullptr);
            if (list && !list->IsInteractable()) list = nullptr;
            // A control that cannot be pressed still lets its list be dragged.
            if (!target || !target->IsInteractable()) target = list;
            if (!target) break;
            pressed_ = target;
            pointerId_ = t.fingerId;
            pressPoint_ = t.position;
            target->pressed_ = true;
            // A press stops the list's glide; it becomes the list's drag once it
            // moves far enough, unless the control drags itself.
            list_ = {};
            if (list && target != list) {
                list->velocity = {};
                if (!dynamic_cast<Slider*>(target) && !dynamic_cast<ScrollRect*>(target)) list_ = list;
            }
            if (dynamic_cast<Button*>(target)) {
                Button* b = static_cast<Button*>(target);
                pressedRestoreScale_ = b->transform().localScale;
                b->transform().localScale = pressedRestoreScale_ * b->pressedScale;
            }
            target->OnPointerDown(t.position / k);
            break;
        }
        case TouchPhase::Moved:
            if (ScrollRect* list = list_.get();
                list && (t.position - pressPoint_).Length() / k > std::max(0.0f, list->dragThreshold))
                HandOverToList(t.position);
            else if (Selectable* s = pressed_.get())
                s->OnDrag(t.position / k);
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
            Release(t.position, false);
            break;
        case TouchPhase::Canceled:
            Release(t.position, true);
            break;
        }
    }
    if (float notches = in.GetAxis("Mouse ScrollWheel"); std::fabs(notches) > 1e-5f)
        Wheel(scene, in.mousePosition(), notches);
    if (focused_ && !focused_->focused) focused_ = {};
    if (InputField* field = focused_.get()) {
        if (!in.typedText().empty()) field->Type(in.typedText());
        if (in.GetKeyDown(KeyCode::Backspace) && focused_) focused_->Backspace();
        if (in.GetKeyDown(KeyCode::Return) && focused_) {
            Handle<InputField> entered = focused_;
            Focus(nullptr);
            // An onEndEdit listener may have destroyed the field.
            if (InputField* f = entered.get()) f->onSubmit.Invoke(f->text);
        }
    }
}

}  // namespace eng
