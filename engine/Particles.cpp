/*
 * Each step ages and moves the living particles before it emits, so a newborn stays at its start
 * position with age 0 until the next step. Play resets the clock, the emission debt and the burst
 * index that Simulate then advances. Stop ends emission, but unless told to clear, the particles
 * left live out their time. The random numbers come from the engine's shared generator, so the
 * order of the draws is part of a repeatable run.
 */
#include "engine/Particles.h"

#include "engine/Engine.h"

namespace eng {
namespace {

// A unit vector within `spread` degrees (full cone angle) of `dir`; any
// direction when the spread is 360 or more.
Vec3 RandomDirection(Random& rng, Vec3 dir, float spreadDegrees) {
    Vec3 d = dir.Normalized();
    if (d.SqrLength() == 0) d = {0, 1, 0};
    float cosMax = spreadDegrees >= 360 ? -1.0f : std::cos(std::min(spreadDegrees, 360.0f) * 0.5f * kDeg2Rad);
    // Picking the cosine evenly, rather than the angle, spreads directions evenly over the cone's
    // cap. A spread of 30 has a half angle of 15, so cosT lies between 0.966 and 1.
    float cosT = mathf::LerpUnclamped(1.0f, cosMax, rng.value());
    float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
    float phi = rng.value() * 2 * kPi;
    // The helper must not be nearly parallel to d, or their cross product shrinks towards zero and
    // gives no usable u.
    Vec3 helper = std::fabs(d.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    Vec3 u = Vec3::Cross(helper, d).Normalized();
    Vec3 v = Vec3::Cross(d, u);
    return d * cosT + u * (sinT * std::cos(phi)) + v * (sinT * std::sin(phi));
}

float Vary(Random& rng, float base, float variance) {
    // Without variance no number is drawn, so giving a field a variance shifts the random sequence
    // for all that follows.
    return variance == 0 ? base : base + rng.Range(-variance, variance);
}

}  // namespace

void ParticleSystem::Awake() {
    if (desc.playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    emitDebt_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    Random& rng = engine().random();

    // Age and move the living particles, then drop the dead ones in place.
    size_t alive = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += desc.gravity * dt;
        p.position += p.velocity * dt;
        if (desc.swayAmplitude != 0) {
            // Sideways drift whose displacement swings by the amplitude.
            float w = 2 * kPi * desc.swayFrequency;
            p.position.x += std::cos(p.phase + p.age * w) * desc.swayAmplitude * w * dt;
        }
        p.rotation += p.spin * dt;
        // alive never passes i, so this write cannot overwrite a particle still to be read.
        particles_[alive++] = p;
    }
    particles_.resize(alive);

    if (!playing_) return;

    int toEmit = 0;
    time_ += dt;
    emitDebt_ += desc.emissionRate * dt;
    toEmit += static_cast<int>(emitDebt_);
    // Keeps the fraction for later steps: at 10 per second and steps of 0.016 s the debt grows by
    // 0.16, reaches 1.12 on the seventh step, emits one and carries 0.12.
    emitDebt_ -= static_cast<float>(static_cast<int>(emitDebt_));
    // Bursts are listed in time order; fire the ones this step reached.
    while (nextBurst_ < desc.bursts.size() && desc.bursts[nextBurst_].time <= time_)
        toEmit += desc.bursts[nextBurst_++].count;
    if (time_ >= desc.duration) {
        if (desc.looping && desc.duration > 0) {
            // The old cycle's last bursts have fired above. With a duration of 5, a time of 5.1
            // becomes 0.1, and a burst at 0 fires again in this same step.
            time_ = std::fmod(time_, desc.duration);
            nextBurst_ = 0;
            while (nextBurst_ < desc.bursts.size() && desc.bursts[nextBurst_].time <= time_)
                toEmit += desc.bursts[nextBurst_++].count;
        } else {
            playing_ = false;
        }
    }

    const Transform& t = transform();
    Mat4 toWorld = t.localToWorldMatrix();
    Quat rot = t.rotation();
    int room = std::max(0, desc.maxParticles - static_cast<int>(particles_.size()));
    // Particles over the limit are dropped, not owed: with 495 of 500 alive, a burst of 20 emits
    // 5.
    toEmit = std::min(toEmit, room);
    particles_.reserve(particles_.size() + static_cast<size_t>(toEmit));
    for (int i = 0; i < toEmit; ++i) {
        Particle p;
        Vec3 local{desc.shapeSize.x * (rng.value() - 0.5f), desc.shapeSize.y * (rng.value() - 0.5f),
                   desc.shapeSize.z * (rng.value() - 0.5f)};
        Vec3 dir = RandomDirection(rng, desc.direction, desc.spreadDegrees);
        float speed = std::max(0.0f, Vary(rng, desc.startSpeed, desc.speedVariance));
        if (desc.worldSpace) {
            p.position = toWorld.MultiplyPoint(local);
            p.velocity = rot * dir * speed;
        } else {
            p.position = local;
            p.velocity = dir * speed;
        }
        // The floor keeps age / lifetime defined in SizeOf and ColorOf.
        p.lifetime = std::max(0.01f, Vary(rng, desc.startLifetime, desc.lifetimeVariance));
        // Stored as a factor, so it scales the end size too: start size 0.2 with variance 0.1
        // gives 0.5 to 1.5.
        p.size = std::max(0.0f, 1 + (desc.startSize > 0 ? Vary(rng, 0, desc.sizeVariance) / desc.startSize : 0));
        p.rotation = rng.Range(0.0f, 360.0f);
        p.spin = desc.angularVelocity * (rng.value() < 0.5f ? -1.0f : 1.0f);
        p.phase = rng.Range(0.0f, 2 * kPi);
        particles_.push_back(p);
    }
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return mathf::Lerp(desc.startSize, desc.endSize, p.age / p.lifetime) * p.size;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Color::Lerp(desc.startColor, desc.endColor, mathf::Clamp01(p.age / p.lifetime));
}

void ParticleSystems::Step(Scene& scene, float dt) {
    // A disabled system freezes: its particles neither move nor age.
    for (ParticleSystem* ps : scene.FindObjectsOfType<ParticleSystem>())
        if (ps->enabled()) ps->Simulate(dt);
}

}  // namespace eng
