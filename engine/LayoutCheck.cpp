#include "engine/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/UI.h"

namespace eng {
namespace {

Rect Shared(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

std::string Px(float w, float h) {
    return std::to_string(static_cast<int>(std::lround(w))) + "x" + std::to_string(static_cast<int>(std::lround(h)));
}

// The object with its parent's name: panels share field names ("buttonBack"),
// and a fault has to say which one it is.
std::string NameOf(const GameObject& go) {
    return go.parent() ? go.parent()->name + "/" + go.name : go.name;
}

bool Within(const GameObject* go, const GameObject& root) {
    for (; go; go = go->parent())
        if (go == &root) return true;
    return false;
}

// Everything the canvases lay out, back to front across canvases: what the
// frame draws and what the pointer hits, in the order it hits it reversed.
struct Laid {
    std::vector<LaidOutGraphic> graphics;
    std::vector<float> scales;  // each graphic's canvas scale

    // The object a tap at `p` lands on, as the pointer ray-cast finds it;
    // with `without`, as it would if that object and its children were not there.
    const GameObject* TopHit(Vec2 p, const GameObject* without = nullptr) const {
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if (g->graphic->raycastTarget && g->blocksRaycasts && g->Shows(p) &&
                !(without && Within(&g->graphic->gameObject(), *without)))
                return &g->graphic->gameObject();
        return nullptr;
    }
};

Laid LayOutAll(Scene& scene) {
    Laid laid;
    for (Canvas* canvas : UISystem::Canvases(scene)) {
        auto graphics = UISystem::LayOut(*canvas);
        laid.scales.insert(laid.scales.end(), graphics.size(), canvas->ScaleFactor());
        laid.graphics.insert(laid.graphics.end(), graphics.begin(), graphics.end());
    }
    return laid;
}

// The first word of the label (with its width) that is wider than `width`
// pixels on one line at `px`.
std::optional<std::pair<std::string, float>> WordWiderThan(IRenderer& renderer, const Text& text, int px, float width) {
    Text word;
    word.font = text.font;
    word.bold = text.bold;
    word.alignment = text.alignment;
    word.wrap = false;
    std::istringstream words(text.text);
    while (words >> word.text)
        if (auto size = renderer.MeasureText(word, px, {1e6f, 1e6f}); size && size->x > width)
            return std::pair{word.text, size->x};
    return std::nullopt;
}

void CheckText(IRenderer& renderer, const Laid& laid, LayoutFaults& faults) {
    for (size_t i = 0; i < laid.graphics.size(); ++i) {
        const LaidOutGraphic& e = laid.graphics[i];
        const auto* text = dynamic_cast<const Text*>(e.graphic);
        if (!text || text->text.empty()) continue;
        // What the frame skips drawing cannot spill.
        if (text->color.a * e.groupAlpha <= 0.001f || e.screenRect.width <= 0 || e.screenRect.height <= 0) continue;
        const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(text->fontSize) * laid.scales[i])));
        const std::optional<Vec2> size = renderer.MeasureText(*text, px, {e.screenRect.width, e.screenRect.height});
        if (!size) continue;
        if (size->x > e.screenRect.width + kLayoutSlackPixels || size->y > e.screenRect.height + kLayoutSlackPixels) {
            faults.overflows.push_back(NameOf(text->gameObject()) + ": " + Px(size->x, size->y) + " drawn in a " +
                                       Px(e.screenRect.width, e.screenRect.height) + " box");
            continue;
        }
        // Wrapping breaks a word wider than the box inside the word, and the
        // pieces still fit: a label that shrinks to fit is left to its shrinking.
        // Lines wrap at the box's whole pixels, so no slack here.
        if (!text->wrap || text->bestFit) continue;
        if (auto word = WordWiderThan(renderer, *text, px, std::floor(e.screenRect.width)))
            faults.overflows.push_back(NameOf(text->gameObject()) + ": \"" + word->first + "\" is " +
                                       std::to_string(static_cast<int>(std::lround(word->second))) +
                                       " wide, broken in a box " +
                                       std::to_string(static_cast<int>(std::lround(e.screenRect.width))) + " wide");
    }
}

struct Control {
    const GameObject* object;
    Rect rect;  // on the screen, inside its list's window; a thing in the world's open part
    const Button* button = nullptr;
    Rect box;            // a thing in the world: its whole box on the screen
    bool world = false;  // a thing in the world, tapped through its 2D box
};

// Whether a tap lands on the thing at one of a few points of its rect: the
// centre and four points towards the corners, so that a control half under
// another is still reached and one under a panel is not.
bool ReachedSomewhere(Rect r, const std::function<bool(Vec2)>& lands) {
    static constexpr float kAt[5][2] = {{0.5f, 0.5f}, {0.2f, 0.2f}, {0.8f, 0.2f}, {0.2f, 0.8f}, {0.8f, 0.8f}};
    return std::any_of(std::begin(kAt), std::end(kAt),
                       [&](const float* f) { return lands({r.x + r.width * f[0], r.y + r.height * f[1]}); });
}

// The part of the control's rect a player can see: on the screen, and inside
// the window of the list it scrolls in (its own graphic's, or its first
// drawn child's).
Rect VisibleRect(const Selectable& s, const Laid& laid, Vec2 screen) {
    Rect r = Shared(s.gameObject().GetComponent<RectTransform>()->ScreenRect(), {0, 0, screen.x, screen.y});
    for (const LaidOutGraphic& g : laid.graphics)
        if (Within(&g.graphic->gameObject(), s.gameObject())) {
            if (g.masked) r = Shared(r, g.clip);
            break;
        }
    return r;
}

std::vector<Control> ReachableControls(Scene& scene, const Laid& laid, Vec2 screen) {
    std::vector<Control> out;
    for (Canvas* canvas : UISystem::Canvases(scene))
        for (Selectable* s : canvas->gameObject().GetComponentsInChildren<Selectable>()) {
            if (!s->enabled() || !s->IsInteractable() || dynamic_cast<ScrollRect*>(s)) continue;
            if (!s->gameObject().GetComponent<RectTransform>()) continue;
            const Rect r = VisibleRect(*s, laid, screen);
            if (r.width <= kLayoutSlackPixels || r.height <= kLayoutSlackPixels) continue;
            if (ReachedSomewhere(r, [&](Vec2 p) { return Within(laid.TopHit(p), s->gameObject()); }))
                out.push_back({&s->gameObject(), r, dynamic_cast<const Button*>(s)});
        }
    return out;
}

// The camera that shows `go` on the screen: the last to draw its layer.
const Camera* CameraOf(const Scene& scene, const GameObject& go) {
    const Camera* cam = nullptr;
    for (const Camera* c : Camera::AllCameras(scene))
        if (c->enabled() && c->gameObject().activeInHierarchy() && !c->targetTexture &&
            (c->cullingMask & (1u << (go.layer & 31))))
            cam = c;
    return cam;
}

// The box around the cells of `r` (a grid of them, each tried at its
// centre) where a tap reaches the world with `without` taken away; empty when
// there are none.
Rect OpenCells(Rect r, const Laid& laid, const GameObject* without = nullptr) {
    constexpr int kGrid = 16;
    const float cw = r.width / kGrid, ch = r.height / kGrid;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            const Vec2 p{r.x + cw * (static_cast<float>(i) + 0.5f), r.y + ch * (static_cast<float>(j) + 0.5f)};
            if (laid.TopHit(p, without)) continue;
            x0 = std::min(x0, p.x - cw / 2), y0 = std::min(y0, p.y - ch / 2);
            x1 = std::max(x1, p.x + cw / 2), y1 = std::max(y1, p.y + ch / 2);
        }
    if (x1 <= x0) return {};
    return Shared({x0, y0, x1 - x0, y1 - y0}, r);
}

bool Wider(Rect r) { return r.width > kLayoutSlackPixels && r.height > kLayoutSlackPixels; }

// The things on the map and the board a tap finds through their 2D box: on
// the screen through their camera, reachable where no canvas takes the tap,
// each with its open part.
std::vector<Control> ReachableWorldTargets(Scene& scene, const Laid& laid, Vec2 screen) {
    std::vector<Control> out;
    for (BoxCollider2D* box : scene.FindObjectsOfType<BoxCollider2D>()) {
        if (!box->enabled()) continue;
        const GameObject& go = box->gameObject();
        const Camera* cam = CameraOf(scene, go);
        if (!cam) continue;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (float fx : {-0.5f, 0.5f})
            for (float fy : {-0.5f, 0.5f}) {
                const Vec3 corner = go.transform().TransformPoint(
                    {box->offset.x + fx * box->size.x, box->offset.y + fy * box->size.y, 0});
                const Vec3 p = cam->WorldToScreenPoint(corner);
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
        const Rect r = Shared({x0, y0, x1 - x0, y1 - y0}, {0, 0, screen.x, screen.y});
        if (r.width <= kLayoutSlackPixels || r.height <= kLayoutSlackPixels) continue;
        // What a player can see and tap of it: where no canvas takes the tap.
        const Rect open = OpenCells(r, laid);
        if (Wider(open)) out.push_back({&go, open, nullptr, r, true});
    }
    return out;
}

void CheckControls(const std::vector<Control>& controls, const Laid& laid, LayoutFaults& faults) {
    for (size_t i = 0; i < controls.size(); ++i) {
        const GameObject& a = *controls[i].object;
        if (controls[i].button && controls[i].button->onClick.size() == 0) faults.deadButtons.push_back(NameOf(a));
        for (size_t j = i + 1; j < controls.size(); ++j) {
            Rect both;
            if (controls[i].world == controls[j].world) {
                // Two controls, or two things in the world by what shows of them.
                both = Shared(controls[i].rect, controls[j].rect);
            } else {
                // A control over a thing in the world: a fault where, but for
                // the control, the thing would show and take the tap. Over a
                // band the thing scrolls under, the band hides it anyway.
                const Control& w = controls[i].world ? controls[i] : controls[j];
                const Control& c = controls[i].world ? controls[j] : controls[i];
                const Rect under = Shared(w.box, c.rect);
                if (Wider(under)) both = OpenCells(under, laid, c.object);
            }
            if (Wider(both))
                faults.overlaps.push_back(NameOf(a) + " overlaps " + NameOf(*controls[j].object) +
                                          " by " + Px(both.width, both.height));
        }
    }
}

}  // namespace

std::string LayoutFaults::ToString() const {
    std::ostringstream out;
    for (const std::string& s : overflows) out << "text too big: " << s << "\n";
    for (const std::string& s : overlaps) out << "controls overlap: " << s << "\n";
    for (const std::string& s : deadButtons) out << "button does nothing: " << s << "\n";
    return out.str();
}

LayoutFaults CheckLayout(Engine& engine, Scene& scene) {
    LayoutFaults faults;
    const Laid laid = LayOutAll(scene);
    CheckText(engine.renderer(), laid, faults);
    const Vec2 screen = engine.renderer().ScreenSize();
    std::vector<Control> controls = ReachableControls(scene, laid, screen);
    const std::vector<Control> world = ReachableWorldTargets(scene, laid, screen);
    controls.insert(controls.end(), world.begin(), world.end());
    CheckControls(controls, laid, faults);
    return faults;
}

}  // namespace eng
