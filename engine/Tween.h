#pragma once
// Tweening: move objects and UI elements, fade alphas and drive values over
// a time with an easing curve, a delay and a completion callback. Tweens are
// stepped by the engine after the routines each frame. Every tween has an
// owner object, held by handle (the object it moves, or the owner given to a
// value tween): once the owner is destroyed the tween is gone, its update and
// completion never called.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/GameObject.h"

namespace eng {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, InBack, OutBounce, OutElastic, InOutSine };

float Evaluate(Ease ease, float t);  // t in 0..1; 0 -> 0 and 1 -> 1 for every curve

struct TweenDesc {
    float duration = 0.5f;
    float delay = 0;
    Ease ease = Ease::Linear;
    std::function<void()> onComplete;
};

struct TweenId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};

class TweenSystem {
public:
    TweenSystem() = default;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Moves an object's local position (a UI element's anchored position when
    // it has a RectTransform) to `to`.
    TweenId MoveLocal(GameObject* go, Vec3 to, TweenDesc desc);
    TweenId Scale(GameObject* go, Vec3 to, TweenDesc desc);
    // Fades the alpha of a CanvasGroup, a Graphic or a SpriteRenderer on the object.
    TweenId Alpha(GameObject* go, float to, TweenDesc desc);
    // Drives a value from `from` to `to`, calling onUpdate every frame while
    // the owner lives (a component owner: while it and its object live).
    TweenId Value(GameObject* owner, float from, float to, std::function<void(float)> onUpdate, TweenDesc desc);
    TweenId Value(Component* owner, float from, float to, std::function<void(float)> onUpdate, TweenDesc desc);

    void Cancel(TweenId id);
    // Cancels every tween of an object, moving it or owned by it (without calling completions).
    void CancelAll(const GameObject* go);
    bool IsRunning(TweenId id) const;
    int Count() const;

    // Advances every tween by dt; a tween whose delay ends inside this step
    // spends the rest of the step moving. Completions run after the value is
    // set to its exact end; tweens they start first move next frame.
    void Step(float dt);

private:
    enum class Kind { Move, Scale, Alpha, Value };
    struct Tween {
        TweenId id;
        Kind kind;
        Handle<GameObject> target;      // the object moved, or the owner of a value tween
        Handle<Component> component;    // a value tween's owner component, when it has one
        bool ownedByComponent = false;
        Vec3 from, to;                  // alpha and value use x
        float elapsed = 0;             // seconds since the tween was added
        bool started = false;          // `from` captured (the delay is over)
        bool dead = false;
        TweenDesc desc;
        std::function<void(float)> onUpdate;
    };
    Tween& Add(Kind kind, GameObject* go, Vec3 to, TweenDesc desc, std::function<void(float)> onUpdate = {});
    // The object a tween works on; null once its owner is gone.
    static GameObject* Target(const Tween& tw);
    static void Capture(Tween& tw, GameObject& go);
    static void Apply(Tween& tw, GameObject& go, float k);

    std::vector<std::unique_ptr<Tween>> tweens_;
    uint64_t nextId_ = 1;
};

}  // namespace eng
