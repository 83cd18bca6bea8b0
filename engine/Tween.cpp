/*
 * Animates positions, scales, alphas and plain numbers by blending from a start value to an end
 * value over time. Add queues each request as a heap-held record in tweens_, and nothing moves
 * until Step is called. Step waits out the delay, lets Capture read the start value, turns elapsed
 * time into a blend factor through Evaluate and hands that to Apply, which writes the result.
 * Cancelling only marks a record dead; the end of Step is the one place where records are removed.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Render.h"
#include "engine/UI.h"

namespace eng {

float Evaluate(Ease ease, float t) {
    // The ends are exact for every curve, so a finished tween lands on its target.
    if (t <= 0) return 0;
    // OutElastic needs this: its formula alone gives about 1.0005 at t = 1, because the decaying
    // wave has not quite died out.
    if (t >= 1) return 1;
    constexpr float c1 = 1.70158f;
    // c3 = c1 + 1 pins the back curves at their ends: InBack at 1 is c3 - c1 = 1, and OutBack at 0
    // is 1 - c3 + c1 = 0.
    constexpr float c3 = c1 + 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        // Four parabolas that meet at height 1. Since n1 = d1 * d1, the first reaches 1 at t = 1 /
        // d1. The second is centred on 1.5 / d1 with its low point at 0.75, and half a unit of 1 /
        // d1 to either side adds 0.25, which makes 1 again.
        case Ease::OutBounce: {
            constexpr float n1 = 7.5625f, d1 = 2.75f;
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) {
                t -= 1.5f / d1;
                return n1 * t * t + 0.75f;
            }
            if (t < 2.5f / d1) {
                t -= 2.25f / d1;
                return n1 * t * t + 0.9375f;
            }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
        case Ease::OutElastic: {
            constexpr float c4 = 2 * kPi / 3;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        }
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    }
    return t;
}

// A null object adds nothing and yields the zero id, which tests false; real ids count up from 1.
TweenId TweenSystem::MoveLocal(GameObject* go, Vec3 to, TweenDesc desc) {
    return go ? Add(Kind::Move, go, to, std::move(desc)).id : TweenId{};
}

TweenId TweenSystem::Scale(GameObject* go, Vec3 to, TweenDesc desc) {
    return go ? Add(Kind::Scale, go, to, std::move(desc)).id : TweenId{};
}

TweenId TweenSystem::Alpha(GameObject* go, float to, TweenDesc desc) {
    return go ? Add(Kind::Alpha, go, {to, 0, 0}, std::move(desc)).id : TweenId{};
}

TweenId TweenSystem::Value(GameObject* owner, float from, float to, std::function<void(float)> onUpdate,
                           TweenDesc desc) {
    if (!owner) return {};
    Tween& tw = Add(Kind::Value, owner, {to, 0, 0}, std::move(desc), std::move(onUpdate));
    // Capture skips value tweens, so the start has to be set here.
    tw.from = {from, 0, 0};
    return tw.id;
}

TweenId TweenSystem::Value(Component* owner, float from, float to, std::function<void(float)> onUpdate,
                           TweenDesc desc) {
    if (!owner) return {};
    Tween& tw = Add(Kind::Value, &owner->gameObject(), {to, 0, 0}, std::move(desc), std::move(onUpdate));
    tw.from = {from, 0, 0};
    tw.component = owner;
    tw.ownedByComponent = true;
    return tw.id;
}

// Tweens already running on the same object are left alone. If two drive the same property, the
// one added later writes last in each step and its value stands.
TweenSystem::Tween& TweenSystem::Add(Kind kind, GameObject* go, Vec3 to, TweenDesc desc,
                                     std::function<void(float)> onUpdate) {
    auto tw = std::make_unique<Tween>();
    tw->id = TweenId{nextId_++};
    tw->kind = kind;
    tw->target = go;
    tw->to = to;
    tw->desc = std::move(desc);
    tw->onUpdate = std::move(onUpdate);
    tweens_.push_back(std::move(tw));
    return *tweens_.back();
}

GameObject* TweenSystem::Target(const Tween& tw) {
    // The flag tells a component that has gone from one that was never set: both leave the handle
    // null, but only the first ends the tween.
    if (tw.ownedByComponent && !tw.component) return nullptr;
    return tw.target.get();
}

// Leaves the property at its current value and does not call onComplete. The record stays in the
// list because a callback may cancel while Step is walking it.
void TweenSystem::Cancel(TweenId id) {
    for (auto& tw : tweens_)
        if (tw->id == id) {
            tw->dead = true;
            return;
        }
}

void TweenSystem::CancelAll(const GameObject* go) {
    for (auto& tw : tweens_)
        if (tw->target.Names(go)) tw->dead = true;
}

// A tween still waiting out its delay counts as running.
bool TweenSystem::IsRunning(TweenId id) const {
    for (auto& tw : tweens_)
        if (tw->id == id) return !tw->dead && Target(*tw);
    return false;
}

int TweenSystem::Count() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& tw) { return !tw->dead && Target(*tw); }));
}

// Runs once, when the delay is over, so a delayed tween starts from wherever the object is by
// then.
void TweenSystem::Capture(Tween& tw, GameObject& go) {
    switch (tw.kind) {
        case Kind::Move:
            if (auto* rt = go.GetComponent<RectTransform>())
                tw.from = {rt->anchoredPosition, 0};
            else
                tw.from = go.transform().localPosition;
            break;
        case Kind::Scale: tw.from = go.transform().localScale; break;
        // Apply must look for the components in this same order, or the start would be read from
        // one and the blend written to another. With none of them present nothing is written, yet
        // the tween still runs its time and completes.
        case Kind::Alpha:
            if (auto* g = go.GetComponent<CanvasGroup>())
                tw.from.x = g->alpha;
            else if (auto* gr = go.GetComponent<Graphic>())
                tw.from.x = gr->color.a;
            else if (auto* sr = go.GetComponent<SpriteRenderer>())
                tw.from.x = sr->color.a;
            else
                tw.from.x = tw.to.x;
            break;
        case Kind::Value: break;  // given by the caller
    }
}

void TweenSystem::Apply(Tween& tw, GameObject& go, float k) {
    Vec3 v = tw.from + (tw.to - tw.from) * k;
    if (k >= 1) v = tw.to;  // exact, whatever the rounding of the blend
    switch (tw.kind) {
        case Kind::Move:
            if (auto* rt = go.GetComponent<RectTransform>())
                rt->anchoredPosition = v.xy();
            else
                go.transform().localPosition = v;
            break;
        case Kind::Scale: go.transform().localScale = v; break;
        case Kind::Alpha:
            if (auto* g = go.GetComponent<CanvasGroup>())
                g->alpha = v.x;
            else if (auto* gr = go.GetComponent<Graphic>())
                gr->color.a = v.x;
            else if (auto* sr = go.GetComponent<SpriteRenderer>())
                sr->color.a = v.x;
            break;
        case Kind::Value:
            // The callback may destroy go, so nothing after it here may use go.
            if (tw.onUpdate) tw.onUpdate(v.x);
            break;
    }
}

void TweenSystem::Step(float dt) {
    // Tweens added by callbacks during this pass wait for the next frame;
    // the Tween objects are heap-held so that additions cannot move them.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // Looked up afresh on each pass, since a callback that adds a tween can reallocate the
        // vector.
        Tween* tw = tweens_[i].get();
        if (tw->dead) continue;
        GameObject* go = Target(*tw);
        if (!go) {
            tw->dead = true;
            continue;
        }
        tw->elapsed += dt;
        if (tw->elapsed < tw->desc.delay) continue;
        if (!tw->started) {
            tw->started = true;
            Capture(*tw, *go);
        }
        // Time beyond the delay counts as motion: with delay 0.2, duration 0.5 and a first step of
        // 0.3, run is 0.1 and t is 0.2.
        float run = tw->elapsed - tw->desc.delay;
        // A zero or negative duration jumps to the end on the first step past the delay, without a
        // division by zero.
        float t = tw->desc.duration > 0 ? run / tw->desc.duration : 1;
        bool finished = t >= 1;
        Apply(*tw, *go, finished ? 1 : Evaluate(tw->desc.ease, t));
        // A value tween's update may have cancelled it, or destroyed its owner.
        if (!finished || tw->dead || !Target(*tw)) continue;
        // Set before the completion runs, so IsRunning and Count already leave this tween out when
        // the callback asks.
        tw->dead = true;
        if (tw->desc.onComplete) {
            auto done = std::move(tw->desc.onComplete);
            done();
        }
    }
    // Waits until the loop is done, as erasing earlier would shift the indices and free records
    // still in use.
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& tw) { return tw->dead; });
}

}  // namespace eng
