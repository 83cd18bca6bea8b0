#pragma once
// Live effects: particle rigs (falling leaves, fireflies, sparkles, sky rays,
// embers, soap bubbles, snow, dust) that a hidden camera films together with
// a picture. Each effect is a text resource "Live/<name>" in the definition
// file format: a section per emitter ("Emitter1:", ...) with particle
// settings, and optional "Beam" sections for soft light shafts.
//
//   # Snowflakes drifting down
//   Title: Snow
//   Prewarm: 8
//   Emitter1:
//       shape: flake
//       position: 0, 11, 8
//       box: 18, 0.5, 2
//       ...

#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/Particles.h"
#include "engine/Texture.h"
#include "platform/Result.h"

struct LiveEmitter {
    std::string name;   // the section ("emitter1")
    std::string shape = "dot";
    eng::Vec3 position;
    eng::ParticleDesc desc;
};

struct LiveBeam {
    std::string name;
    eng::Vec3 position;
    float angle = 0;             // degrees about the view axis
    eng::Vec2 size{2, 20};
    eng::Color color{1, 1, 1, 0.3f};
    float pulseSpeed = 0.5f;     // cycles per second
    float pulseDepth = 0.4f;     // share of the alpha that breathes
    float swayDegrees = 2;
};

struct LiveEffectDefinition {
    std::string title;
    float prewarm = 0;           // seconds simulated when the rig is built
    std::vector<LiveEmitter> emitters;
    std::vector<LiveBeam> beams;
};

// Parses an effect text; an error saying what is wrong when it is malformed.
eng::Result<LiveEffectDefinition> ParseLiveEffect(const std::string& text);

// Procedural particle pictures by shape name: "dot", "glow", "leaf", "flake",
// "star", "bubble", "dust", "ray". MakeParticleTexture paints a new one (null
// for an unknown shape); ParticleTexture gives the engine's shared one.
bool IsParticleShape(const std::string& shape);
eng::TexturePtr MakeParticleTexture(const std::string& shape);
eng::TexturePtr ParticleTexture(eng::Engine& engine, const std::string& shape);

// Breathes a beam's alpha and sways it a little.
class LiveBeamMotion : public eng::Component {
public:
    std::shared_ptr<eng::Material> material;
    eng::Color baseColor;
    float pulseSpeed = 0.5f, pulseDepth = 0.4f, swayDegrees = 2, baseAngle = 0, phase = 0;

protected:
    void Update() override;
};

// Builds the effect's objects under parent on the given layer (emitters keep
// their own positions); returns the effect's root object.
eng::GameObject* InstantiateLiveEffect(eng::Scene& scene, const LiveEffectDefinition& def, eng::GameObject* parent,
                                       int layer);
// Runs the effect's particle systems for `seconds` so it starts full.
void PrewarmLiveEffect(eng::GameObject& root, float seconds);

// A 1 x 1 quad facing the camera (which looks along +z), UVs 0..1.
std::shared_ptr<eng::Mesh> MakeQuadMesh();
