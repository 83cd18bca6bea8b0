#include "content/ArtMaterial.h"

#include "engine/Engine.h"
#include "engine/Input.h"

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

ArtMaterial::ArtMaterial(const ArtMaterial& other)
    : eng::Material(other), std::enable_shared_from_this<ArtMaterial>() {
    // A copy shows the same textures; it links to the accelerometer or
    // watches a rig only when told to.
}

ArtMaterial::~ArtMaterial() = default;

bool ArtMaterial::IsDestroyed() const {
    return isWatchingForNull && (!watcherAlive_ || !*watcherAlive_ || !nullWatcher || nullWatcher->destroyed());
}

void ArtMaterial::SetNullWatcher(eng::GameObject* target) {
    nullWatcher = target;
    isWatchingForNull = true;
    watcherAlive_ = target ? DestroyNotifier::Watch(*target) : nullptr;
}

void ArtMaterial::LinkToAccelerometer(eng::Scene& scene) {
    if (accelerometerLinkController && controllerAlive_ && *controllerAlive_) return;
    eng::GameObject* go = scene.CreateObject("_pimMaterialAccelerometerController");
    auto* c = go->AddComponent<ArtMaterialAccelerometerController>();
    c->Material = shared_from_this();
    accelerometerLinkController = go;
    controllerAlive_ = DestroyNotifier::Watch(*go);
}

void ArtMaterial::UnlinkFromAccelerometer() {
    if (accelerometerLinkController && controllerAlive_ && *controllerAlive_) {
        // The controller holds this material; let it go before the object dies.
        if (auto* c = accelerometerLinkController->GetComponent<ArtMaterialAccelerometerController>())
            c->Material.reset();
        accelerometerLinkController->scene().Destroy(accelerometerLinkController);
    }
    accelerometerLinkController = nullptr;
    controllerAlive_.reset();
}

void ArtMaterial::ArtMaterialAccelerometerController::Track(eng::Vec3 acceleration) {
    eng::Vec2 target{acceleration.x * accelerationMultiplier, acceleration.y * accelerationMultiplier};
    eng::Vec2 old = lastAccelerometerValues;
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

void ArtMaterial::ArtMaterialAccelerometerController::Update() { Track(engine().input().acceleration()); }
