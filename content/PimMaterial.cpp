/*
 * Ties a material to scene objects that may die before it does. Each link keeps a raw object
 * pointer with a shared flag from DestroyNotifier, and the flag must be read before the pointer is
 * used. A linked controller object turns accelerometer readings into the material's displacement.
 */
#include "content/PimMaterial.h"

#include "platform/Engine.h"
#include "platform/Input.h"

// Watchers of one object share its notifier, and each gets its own flag. The notifier holds flags
// weakly, so a caller that drops its flag simply stops watching.
std::shared_ptr<bool> DestroyNotifier::Watch(eng::GameObject& obj) {
    auto* n = obj.GetComponent<DestroyNotifier>();
    if (!n) n = obj.AddComponent<DestroyNotifier>();
    auto flag = std::make_shared<bool>(!obj.destroyed());
    n->flags.push_back(flag);
    return flag;
}

void DestroyNotifier::Lower() {
    for (auto& f : flags)
        if (auto p = f.lock()) *p = false;
}

PimMaterial::PimMaterial(const PimMaterial& other)
    : eng::Material(other), std::enable_shared_from_this<PimMaterial>() {
    // A copy shows the same textures; it links to the accelerometer or
    // watches a rig only when told to.
}

PimMaterial::~PimMaterial() = default;

bool PimMaterial::IsDestroyed() const {
    // The order matters: the flag outlives the object, so a lowered one stops the test before
    // nullWatcher is followed.
    return isWatchingForNull && (!watcherAlive_ || !*watcherAlive_ || !nullWatcher || nullWatcher->destroyed());
}

void PimMaterial::SetNullWatcher(eng::GameObject* target) {
    nullWatcher = target;
    // Set even for a null target, so IsDestroyed is then true at once; before any call it is
    // false.
    isWatchingForNull = true;
    watcherAlive_ = target ? DestroyNotifier::Watch(*target) : nullptr;
}

void PimMaterial::LinkToAccelerometer(eng::Scene& scene) {
    if (accelerometerLinkController && controllerAlive_ && *controllerAlive_) return;
    eng::GameObject* go = scene.CreateObject("_pimMaterialAccelerometerController");
    auto* c = go->AddComponent<PimMaterialAccelerometerController>();
    // Needs a material already owned by a shared_ptr, else shared_from_this throws. The
    // controller's share keeps the material alive while linked.
    c->Material = shared_from_this();
    accelerometerLinkController = go;
    controllerAlive_ = DestroyNotifier::Watch(*go);
}

void PimMaterial::UnlinkFromAccelerometer() {
    if (accelerometerLinkController && controllerAlive_ && *controllerAlive_) {
        // The controller holds this material; let it go before the object dies.
        if (auto* c = accelerometerLinkController->GetComponent<PimMaterialAccelerometerController>())
            c->Material.reset();
        accelerometerLinkController->scene().Destroy(accelerometerLinkController);
    }
    // Cleared so that a later LinkToAccelerometer builds a new controller.
    accelerometerLinkController = nullptr;
    controllerAlive_.reset();
}

void PimMaterial::PimMaterialAccelerometerController::Track(eng::Vec3 acceleration) {
    eng::Vec2 target{acceleration.x * accelerationMultiplier, acceleration.y * accelerationMultiplier};
    eng::Vec2 old = lastAccelerometerValues;
    // Moves half way to the target, while the tracker below adds the full distance from `old`. For
    // a steady target of 1 and smoothing 0.5 it adds 0.5, 0.25, 0.125 and so settles near 1.
    lastAccelerometerValues = old + (target - old) * 0.5f;
    accelerometerTracker.x += (target.x - old.x) * (1 - smoothing);
    accelerometerTracker.y += (target.y - old.y) * (1 - smoothing);
    accelerometerTracker.x = std::clamp(accelerometerTracker.x, -maxAccelDist, maxAccelDist);
    accelerometerTracker.y = std::clamp(accelerometerTracker.y, -maxAccelDist, maxAccelDist);
    if (Material) {
        Material->SetDisplacementX(accelerometerTracker.x);
        Material->SetDisplacementY(accelerometerTracker.y);
    }
}

void PimMaterial::PimMaterialAccelerometerController::Update() { Track(engine().input().acceleration()); }
