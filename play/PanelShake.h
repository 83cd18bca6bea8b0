#pragma once
// How a panel shows the shake of one of its pictures. A shake
// (engine/Shake.h) moves and turns an object's transform, but the canvas lays
// a picture out from its rect alone, so the panel follows the shake with the
// rect: every frame the rect stands at its rest, shifted by the transform's
// offset from where the shake found it (world units scaled to canvas units)
// and sideways by its turn, as a picture rocking on its base would. Released,
// the rect and the transform are both back at rest.

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/UI.h"

class PanelShake {
public:
    // Canvas units per world unit of offset, and per degree of turn.
    static constexpr float kOffsetScale = 250;
    static constexpr float kLeanPerDegree = 1.5f;

    // Remembers the picture's rest; a picture already held keeps the rest it
    // had, so a shake started during another one still comes back home.
    void Hold(eng::GameObject& go) {
        if (target_.get() == &go) return;
        Release();
        auto* rect = go.GetComponent<eng::RectTransform>();
        if (!rect) return;
        target_ = eng::Handle<eng::GameObject>(&go);
        restRect_ = rect->anchoredPosition;
        restLocal_ = go.transform().localPosition;
    }
    bool holding() const { return target_.get() != nullptr; }
    // The transform's local position when the picture was held.
    eng::Vec3 restLocal() const { return restLocal_; }

    // The rect follows the transform (every frame while a shake runs).
    void Follow() const {
        eng::GameObject* go = target_.get();
        if (!go) return;
        const eng::Transform& t = go->transform();
        const eng::Quat q = t.localRotation;
        float degrees = 2 * std::atan2(q.z, q.w) * 57.2957795f;
        if (degrees > 180) degrees -= 360;
        if (degrees < -180) degrees += 360;
        const eng::Vec3 offset = t.localPosition - restLocal_;
        go->GetComponent<eng::RectTransform>()->anchoredPosition = {
            restRect_.x + offset.x * kOffsetScale - degrees * kLeanPerDegree, restRect_.y + offset.y * kOffsetScale};
    }

    // The picture back at rest, rect and transform, and let go.
    void Release() {
        if (eng::GameObject* go = target_.get()) {
            go->GetComponent<eng::RectTransform>()->anchoredPosition = restRect_;
            go->transform().localPosition = restLocal_;
            go->transform().localRotation = eng::Quat::Identity();
        }
        target_ = {};
    }

private:
    eng::Handle<eng::GameObject> target_;
    eng::Vec2 restRect_;
    eng::Vec3 restLocal_;
};
