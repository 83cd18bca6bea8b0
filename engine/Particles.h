#pragma once
// A small CPU particle system: emission rate and bursts, lifetime, speed,
// gravity, size and colour over life, drawn as textured billboards. Every
// ParticleSystem component is simulated by ParticleSystems after the tweens.

#include <vector>

#include "engine/GameObject.h"
#include "engine/Render.h"

namespace eng {

struct ParticleDesc {
    float duration = 5;  // seconds of one emission cycle
    bool looping = true;
    float startLifetime = 3;
    float lifetimeVariance = 0;  // +- seconds
    float startSpeed = 1;
    float speedVariance = 0;
    float startSize = 0.2f;
    float endSize = 0.2f;
    float sizeVariance = 0;
    Color startColor = Color::White();
    Color endColor = Color::White();
    Vec3 gravity;              // world units / s^2
    float emissionRate = 10;   // particles per second
    struct Burst { float time; int count; };
    std::vector<Burst> bursts;
    int maxParticles = 500;
    // Emission shape: a box of this size around the object; direction is
    // `direction` spread by `spreadDegrees` (360 = any way).
    Vec3 shapeSize;
    Vec3 direction{0, 1, 0};
    float spreadDegrees = 30;
    float angularVelocity = 0;  // degrees / s, random sign
    float swayAmplitude = 0;    // sideways drift (leaves, snow)
    float swayFrequency = 1;
    bool worldSpace = true;
    bool additive = false;
    bool playOnAwake = true;
};

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0, lifetime = 1;
    float size = 1;  // this particle's factor on the size over life
    float rotation = 0, spin = 0, phase = 0;
};

class ParticleSystem : public Cloneable<ParticleSystem> {
public:
    ParticleDesc desc;
    TexturePtr texture;   // white soft dot when empty
    int sortingOrder = 0;
    void Play();
    void Stop(bool clear = false);
    // Hidden systems keep simulating but are not drawn.
    void Show() { visible_ = true; }
    void Hide() { visible_ = false; }
    bool isPlaying() const { return playing_; }
    bool visible() const { return visible_; }
    const std::vector<Particle>& particles() const { return particles_; }
    void Simulate(float dt);
    // A particle's size (world units) and colour at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

protected:
    void Awake() override;

private:
    std::vector<Particle> particles_;
    bool playing_ = false, visible_ = true;
    float time_ = 0, emitDebt_ = 0;
    size_t nextBurst_ = 0;
};

class ParticleSystems {
public:
    void Step(Scene& scene, float dt);
};

}  // namespace eng
