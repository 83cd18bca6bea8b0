/*
 * Lets a material follow the device's tilt and report when the rig it watches is gone. Linking
 * creates a scene object whose controller reads the acceleration on each update and writes the
 * displacement offsets. The controller owns a share of the material, while the material keeps only
 * a handle back.
 */
#include "content/ArtMaterial.h"

#include "engine/Engine.h"
#include "engine/Input.h"

ArtMaterial::ArtMaterial(const ArtMaterial& other)
    : eng::Material(other), std::enable_shared_from_this<ArtMaterial>() {
    // A copy shows the same textures; it links to the accelerometer or
    // watches a rig only when told to.
}

ArtMaterial::~ArtMaterial() = default;

bool ArtMaterial::IsDestroyed() const {
    // The flag separates a material that never watched anything, whose handle is null as well,
    // from one whose rig has died.
    return isWatchingForNull && !nullWatcher;
}

void ArtMaterial::SetNullWatcher(eng::GameObject* target) {
    nullWatcher = target;
    isWatchingForNull = true;
}

void ArtMaterial::LinkToAccelerometer(eng::Scene& scene) {
    if (accelerometerLinkController) return;
    eng::GameObject* go = scene.CreateObject("_pimMaterialAccelerometerController");
    auto* c = go->AddComponent<ArtMaterialAccelerometerController>();
    // shared_from_this requires that a shared_ptr already owns the material. This share keeps it
    // alive while linked, even after other holders let go.
    c->Material = shared_from_this();
    accelerometerLinkController = go;
}

void ArtMaterial::UnlinkFromAccelerometer() {
    if (eng::GameObject* go = accelerometerLinkController.get()) {
        // The controller holds this material; let it go before the object dies.
        if (auto* c = go->GetComponent<ArtMaterialAccelerometerController>()) c->Material.reset();
        go->scene().Destroy(go);
    }
    accelerometerLinkController = {};
}

// The offset moves by a quarter of the gap between the new target and the smoothed reading. From
// rest, x = 0.2 gives target 0.6, reading 0.3 and offset 0.15; the next equal frame adds 0.075. A
// steady tilt settles at half the target, within ±0.75.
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
