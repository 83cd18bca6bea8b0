#include "engine/Shake.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Routine.h"

namespace eng {
namespace {

constexpr float kOffsetScale = 0.1f;
bool shakesStill = false;

Vec3 InsideUnitSphere(Random& random) {
    for (;;) {
        Vec3 p{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1) return p;
    }
}

// Each frame the object is put at rest plus one random offset and turn of
// the given strengths; the routine holds the object by handle, so a shaken
// object destroyed mid-shake ends it (and `done` still runs: the owner's
// latch must not stay shut on a shake that can no longer finish).
Routine ShakeRoutine(Engine& engine, Handle<GameObject> target, ShakeDesc desc, std::function<void()> done) {
    auto finish = [&done] {
        if (done) done();
    };
    GameObject* go = target.get();
    if (!go) {
        finish();
        co_return;
    }
    Transform& t = go->transform();
    const Vec3 rest = desc.local ? t.localPosition : t.position();
    const Quat restRotation = t.rotation();
    auto place = [&](float offsetScale, float angle) {
        if (shakesStill) return;
        Vec3 offset = InsideUnitSphere(engine.random()) * offsetScale;
        Vec3 p{rest.x + offset.x, rest.y + offset.y, rest.z};
        if (desc.local)
            t.localPosition = p;
        else
            t.SetPosition(p);
        t.SetRotation(restRotation * Quat::AngleAxis(engine.random().Range(-angle, angle), {0, 0, 1}));
    };

    float counter = 0;
    while (counter < desc.totalDuration) {
        counter += engine.time().deltaTime;
        place(kOffsetScale, desc.angle);
        co_await NextFrame{};
        if (!target.get()) {
            finish();
            co_return;
        }
        if (counter >= desc.decreasePoint) break;
    }
    counter = 0;
    while (counter <= desc.decreasePoint) {
        counter += engine.time().deltaTime;
        float k = 1 - std::min(counter / desc.decreasePoint, 1.0f);
        place(kOffsetScale * k, desc.angle * k);
        co_await NextFrame{};
        if (!target.get()) {
            finish();
            co_return;
        }
    }
    if (desc.local)
        t.localPosition = rest;
    else
        t.SetPosition(rest);
    t.SetRotation(restRotation);
    finish();
}

}  // namespace

void SetShakesStill(bool still) { shakesStill = still; }
bool ShakesStill() { return shakesStill; }

RoutineId ShakeObject(Component& owner, GameObject& target, ShakeDesc desc, std::function<void()> done) {
    if (!(desc.decreasePoint < desc.totalDuration)) {
        Debug::Log("decreasePoint must be less than totalShakeDuration...Exiting");
        return {};
    }
    // The calming phase divides by the decrease point.
    if (!(desc.decreasePoint > 0)) {
        Debug::Log("decreasePoint must be above 0...Exiting");
        return {};
    }
    return owner.StartCoroutine(ShakeRoutine(owner.engine(), Handle<GameObject>(&target), desc, std::move(done)));
}

bool ShakeLatch::Shake(Component& owner, GameObject& target, ShakeDesc desc) {
    if (shaking_) return false;
    shaking_ = wasShaking_ = true;
    if (!ShakeObject(owner, target, desc, [this] { shaking_ = false; })) {
        shaking_ = wasShaking_ = false;
        return false;
    }
    return true;
}

bool ShakeLatch::Ended() {
    if (!wasShaking_ || shaking_) return false;
    wasShaking_ = false;
    return true;
}

}  // namespace eng
