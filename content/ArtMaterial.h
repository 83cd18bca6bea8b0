#pragma once
// The material type the art manager hands out: an engine material that can
// also follow the device's tilt (its displacement offsets driven by the
// accelerometer controller) and, for a live material, watch the hidden camera
// rig it shows, so a screen can tell when RemoveLiveCameras has torn it down.

#include <memory>

#include "engine/GameObject.h"
#include "engine/Render.h"

enum class MaterialType { Unlit = 0, Diffuse = 1, Displaced = 2, Live = 3 };

class ArtMaterial : public eng::Material, public std::enable_shared_from_this<ArtMaterial> {
public:
    explicit ArtMaterial(std::string shaderName) : eng::Material(std::move(shaderName)) {}
    explicit ArtMaterial(const eng::Material& other) : eng::Material(other) {}
    ArtMaterial(const ArtMaterial& other);
    ~ArtMaterial();

    // Moves the material's displacement with the accelerometer, every frame.
    class ArtMaterialAccelerometerController : public eng::Component {
    public:
        std::shared_ptr<ArtMaterial> Material;
        float maxAccelDist = 0.75f;
        float accelerationMultiplier = 3;
        float smoothing = 0.75f;
        eng::Vec2 accelerometerTracker;
        eng::Vec2 lastAccelerometerValues;
        // One frame's step with the given acceleration (Update reads the device's).
        void Track(eng::Vec3 acceleration);

    protected:
        void Update() override;
    };

    // Held by handle: each reads null once its object is destroyed.
    eng::Handle<eng::GameObject> accelerometerLinkController;
    eng::Handle<eng::GameObject> nullWatcher;
    bool isWatchingForNull = false;

    // True once the watched object has been destroyed.
    bool IsDestroyed() const;
    void SetNullWatcher(eng::GameObject* target);

    // Creates the "_pimMaterialAccelerometerController" object in scene (once).
    void LinkToAccelerometer(eng::Scene& scene);
    void UnlinkFromAccelerometer();

    float DisplacementX() const { return GetFloat("_XOffset"); }
    float DisplacementY() const { return GetFloat("_YOffset"); }
    void SetDisplacementX(float v) { SetFloat("_XOffset", v); }
    void SetDisplacementY(float v) { SetFloat("_YOffset", v); }
    eng::Vec2 Displacement() const { return {DisplacementX(), DisplacementY()}; }
    void SetDisplacement(eng::Vec2 d) {
        SetDisplacementX(d.x);
        SetDisplacementY(d.y);
    }
};
using ArtMaterialPtr = std::shared_ptr<ArtMaterial>;

