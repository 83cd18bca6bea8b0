/*
 * Turns the text definition of a live effect into particle emitters and pulsing beams in a scene.
 * ParseLiveEffect checks the text and fills a LiveEffectDefinition, stopping with an error at the
 * first value that does not fit. InstantiateLiveEffect then builds one object per emitter and beam
 * under a common root, and PrewarmLiveEffect can run the particles ahead afterwards. No image
 * files are read: ShapeAt computes the picture of each shape, and the engine's texture cache holds
 * the results for reuse. Beams are moved each frame by LiveBeamMotion.
 */
#include "content/LiveEffects.h"

#include <cmath>
#include <map>
#include <sstream>

#include "content/ArtSetDefinitionFile.h"
#include "engine/Engine.h"
#include "engine/Render.h"

namespace {

using eng::Color;
using eng::Vec3;

// Accepts spaces around each number, so "1, 2.5 ,3" gives three values. An empty part, as in
// "1,,2", or trailing text, as in "3px", fails. After a failure out may hold the values read so
// far, so callers check the result first.
bool ParseFloats(const std::string& text, std::vector<float>& out) {
    out.clear();
    std::stringstream ss(text);
    std::string part;
    while (std::getline(ss, part, ',')) {
        char* end = nullptr;
        float v = std::strtof(part.c_str(), &end);
        while (end && *end == ' ') ++end;
        if (end == part.c_str() || (end && *end)) return false;
        out.push_back(v);
    }
    return !out.empty();
}

bool ParseColor(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Checking each digit first matters because std::stoul would accept a leading sign or spaces,
    // and throws when it finds no number.
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    auto v = static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
    // Six digits are moved up to make room for full alpha: "#FF8000" becomes 0xFF8000FF, so red is
    // 1, green about 0.5, blue 0 and alpha 1.
    if (text.size() == 7) v = (v << 8) | 0xFF;
    out = Color(((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f);
    return true;
}

// One field of a section; false when the value does not fit the field.
bool ApplyEmitterField(LiveEmitter& e, const std::string& field, const std::string& value) {
    std::vector<float> f;
    // These helpers write to the field only after the text has parsed with the right count, so a
    // bad value leaves the default in place.
    auto vec3 = [&](Vec3& v) {
        if (!ParseFloats(value, f) || f.size() != 3) return false;
        v = {f[0], f[1], f[2]};
        return true;
    };
    auto num = [&](float& v) {
        if (!ParseFloats(value, f) || f.size() != 1) return false;
        v = f[0];
        return true;
    };
    auto& d = e.desc;
    if (field == "shape") {
        e.shape = value;
        return IsParticleShape(value);
    }
    if (field == "position") return vec3(e.position);
    if (field == "box") return vec3(d.shapeSize);
    if (field == "direction") return vec3(d.direction);
    if (field == "gravity") return vec3(d.gravity);
    if (field == "spread") return num(d.spreadDegrees);
    if (field == "rate") return num(d.emissionRate);
    if (field == "lifetime") return num(d.startLifetime);
    if (field == "lifetimevariance") return num(d.lifetimeVariance);
    if (field == "speed") return num(d.startSpeed);
    if (field == "speedvariance") return num(d.speedVariance);
    if (field == "size") return num(d.startSize);
    if (field == "endsize") return num(d.endSize);
    if (field == "sizevariance") return num(d.sizeVariance);
    if (field == "spin") return num(d.angularVelocity);
    if (field == "sway") return num(d.swayAmplitude);
    if (field == "swayfrequency") return num(d.swayFrequency);
    if (field == "color") return ParseColor(value, d.startColor);
    if (field == "endcolor") return ParseColor(value, d.endColor);
    if (field == "additive") {
        // Four spellings are accepted; anything else leaves the flag false and reports a bad
        // value.
        d.additive = value == "true" || value == "yes";
        return d.additive || value == "false" || value == "no";
    }
    if (field == "maxparticles") {
        float v;
        // The order of the tests matters: v has no value when num fails. Fractions are cut off
        // below, so 12.7 becomes 12.
        if (!num(v) || v < 1) return false;
        d.maxParticles = static_cast<int>(v);
        return true;
    }
    return false;
}

bool ApplyBeamField(LiveBeam& b, const std::string& field, const std::string& value) {
    std::vector<float> f;
    auto num = [&](float& v) {
        if (!ParseFloats(value, f) || f.size() != 1) return false;
        v = f[0];
        return true;
    };
    if (field == "position") {
        if (!ParseFloats(value, f) || f.size() != 3) return false;
        b.position = {f[0], f[1], f[2]};
        return true;
    }
    if (field == "size") {
        if (!ParseFloats(value, f) || f.size() != 2) return false;
        b.size = {f[0], f[1]};
        return true;
    }
    if (field == "angle") return num(b.angle);
    if (field == "color") return ParseColor(value, b.color);
    if (field == "pulse") return num(b.pulseSpeed);
    if (field == "pulsedepth") return num(b.pulseDepth);
    if (field == "sway") return num(b.swayDegrees);
    return false;
}

// Rises from 0 at e0 to 1 at e1 with a level slope at both ends; halfway it gives 0.5. The two
// edges must differ, as their distance is the divisor.
float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Small value noise for the dust texture (fixed, so every build looks alike).
float Hash(int x, int y) {
    // Unsigned arithmetic wraps round by definition, so negative cells and large products give the
    // same result on every platform. The low 16 bits are scaled to 0..1.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}
float Noise(float x, float y) {
    // Rounds down rather than towards zero, so -0.5 belongs to cell -1 with a fraction of 0.5. A
    // plain cast would put it in cell 0 with a negative fraction.
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float tx = x - static_cast<float>(xi), ty = y - static_cast<float>(yi);
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Hash(xi, yi), b = Hash(xi + 1, yi), c = Hash(xi, yi + 1), d = Hash(xi + 1, yi + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Brightness and alpha of a shape at (x, y) in -1..1.
std::pair<float, float> ShapeAt(const std::string& shape, float x, float y) {
    // Reaches about 1.41 in the corners, so the round shapes need a fade or clamp that brings
    // alpha to 0 by r = 1; otherwise the square outline would show.
    float r = std::sqrt(x * x + y * y);
    if (shape == "dot") {
        float a = std::pow(std::max(0.0f, 1 - r), 2.0f);
        return {1, a};
    }
    if (shape == "glow") {
        float a = std::exp(-r * r * 14) + 0.45f * std::exp(-r * r * 3.5f);
        return {1, std::min(1.0f, a) * (1 - Smooth(0.9f, 1.0f, r))};
    }
    if (shape == "leaf") {
        // A pointed oval along a diagonal with a darker middle vein.
        float u = (x + y) * 0.7071f, v = (y - x) * 0.7071f;
        // u runs along the leaf and v across it. The half width follows half a sine wave: zero at
        // u = -0.95 and 0.95, and widest, 0.42, at the centre.
        float half = 0.42f * std::sin(std::clamp((u + 0.95f) / 1.9f, 0.0f, 1.0f) * 3.14159f);
        float edge = 1 - Smooth(half - 0.06f, half + 0.02f, std::fabs(v));
        float stem = (u < -0.85f && u > -1.0f && std::fabs(v) < 0.04f) ? 1.0f : 0.0f;
        float vein = 1 - 0.35f * (1 - Smooth(0.0f, 0.05f, std::fabs(v)));
        float shade = 0.75f + 0.25f * (v + 0.4f);
        return {std::clamp(vein * shade, 0.0f, 1.0f), std::max(edge, stem)};
    }
    if (shape == "flake") {
        float ang = std::atan2(y, x);
        float arms = 0;
        for (int k = 0; k < 6; ++k) {
            float a = static_cast<float>(k) * 3.14159f / 3;
            float along = x * std::cos(a) + y * std::sin(a);
            float across = -x * std::sin(a) + y * std::cos(a);
            // Testing along > 0 makes each of the six arms point one way from the centre. Taking
            // the maximum instead of a sum keeps alpha in range where arms meet.
            if (along > 0) arms = std::max(arms, (1 - Smooth(0.03f, 0.09f, std::fabs(across))) * (1 - Smooth(0.8f, 0.95f, along)));
        }
        (void)ang;
        float core = 1 - Smooth(0.12f, 0.22f, r);
        return {1, std::max(arms, core) * 0.95f};
    }
    if (shape == "star") {
        float cross = std::exp(-std::fabs(x) * 9) * std::exp(-y * y * 1.5f) + std::exp(-std::fabs(y) * 9) * std::exp(-x * x * 1.5f);
        float core = std::exp(-r * r * 18);
        return {1, std::min(1.0f, cross + core) * (1 - Smooth(0.92f, 1.0f, r))};
    }
    if (shape == "bubble") {
        // A thin ring peaks at radius 0.82, with a faint fill of 0.12 inside it and a small bright
        // spot at (-0.35, 0.35).
        float ring = std::exp(-std::pow((r - 0.82f) / 0.07f, 2.0f));
        float fill = r < 0.82f ? 0.12f : 0;
        float hx = x + 0.35f, hy = y - 0.35f;
        float highlight = std::exp(-(hx * hx + hy * hy) * 40);
        return {1, std::min(1.0f, ring * 0.8f + fill + highlight) * (1 - Smooth(0.93f, 1.0f, r))};
    }
    if (shape == "dust") {
        // Coarse and fine noise are mixed with weights that add up to 1, so n stays within 0..1.
        float n = Noise(x * 3 + 7, y * 3 + 3) * 0.6f + Noise(x * 7 + 1, y * 7 + 9) * 0.4f;
        float a = std::pow(std::max(0.0f, 1 - r), 1.5f) * (0.5f + 0.8f * n);
        return {0.85f + 0.15f * n, std::min(1.0f, a)};
    }
    if (shape == "ray") {
        float across = std::exp(-x * x * 6);
        float along = Smooth(-1.0f, -0.2f, y) * (1 - Smooth(0.6f, 1.0f, y));
        return {1, across * along};
    }
    // A negative brightness marks an unknown shape. Known shapes must return 0 or more at the
    // centre, since IsParticleShape tests just that point.
    return {-1, -1};
}

}  // namespace

bool IsParticleShape(const std::string& shape) { return ShapeAt(shape, 0, 0).first >= 0; }

eng::TexturePtr MakeParticleTexture(const std::string& shape) {
    if (!IsParticleShape(shape)) return nullptr;
    constexpr int kSize = 64;
    auto tex = std::make_shared<eng::Texture>(kSize, kSize);
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px) {
            // Samples at pixel centres, so the columns run from -0.984 to 0.984 and the picture is
            // symmetrical.
            float x = (static_cast<float>(px) + 0.5f) / kSize * 2 - 1, y = (static_cast<float>(py) + 0.5f) / kSize * 2 - 1;
            auto [lum, alpha] = ShapeAt(shape, x, y);
            tex->SetPixel(px, py, Color(lum, lum, lum, std::clamp(alpha, 0.0f, 1.0f)));
        }
    tex->name = "Particle " + shape;
    tex->Apply();
    return tex;
}

eng::TexturePtr ParticleTexture(eng::Engine& engine, const std::string& shape) {
    // The key is the same string that MakeParticleTexture gives the texture as its name.
    return engine.textureCache().GetOrMake("Particle " + shape, [&] { return MakeParticleTexture(shape); });
}

eng::Result<LiveEffectDefinition> ParseLiveEffect(const std::string& text) {
    auto parsed = ArtSetDefinitionFile::Parse(text);
    if (!parsed) return eng::Error(parsed.error());
    const ArtSetDefinitionFile& file = *parsed;
    LiveEffectDefinition def;
    std::map<std::string, LiveEmitter> emitters;
    std::map<std::string, LiveBeam> beams;
    for (auto& [key, value] : file.fileData) {
        size_t dot = key.find('.');
        std::string section = key.substr(0, dot);
        // A key without a dot is a setting or a section header. The title is tested before the
        // header case, so an empty title is accepted.
        if (dot == std::string::npos) {
            bool header = value.empty();
            if (key == "title") def.title = value;
            else if (key == "prewarm") def.prewarm = std::strtof(value.c_str(), nullptr);
            else if (header && (key.rfind("emitter", 0) == 0 || key.rfind("beam", 0) == 0)) continue;
            else if (header) return eng::Error("unknown section \"" + key + "\"");
            else return eng::Error("unknown setting \"" + key + "\"");
            continue;
        }
        std::string field = key.substr(dot + 1);
        if (section.rfind("emitter", 0) == 0) {
            // The first field seen for a section creates its entry, and later fields add to it.
            // Any name that starts with "emitter" counts, so "emitter2.rate" belongs to its own
            // emitter.
            auto& e = emitters[section];
            e.name = section;
            if (!ApplyEmitterField(e, field, value)) return eng::Error("bad value \"" + value + "\" for " + key);
        } else if (section.rfind("beam", 0) == 0) {
            auto& b = beams[section];
            b.name = section;
            if (!ApplyBeamField(b, field, value)) return eng::Error("bad value \"" + value + "\" for " + key);
        } else {
            return eng::Error("unknown section \"" + section + "\"");
        }
    }
    // The defaults wait until the whole file is read, because they copy start values that may be
    // set by any field. The map visits sections in text order, so "emitter10" comes before
    // "emitter2".
    for (auto& [n, e] : emitters) {
        // Without an end size or colour a particle keeps its size and fades out.
        if (!file.fileData.count(n + ".endsize")) e.desc.endSize = e.desc.startSize;
        if (!file.fileData.count(n + ".endcolor")) e.desc.endColor = e.desc.startColor.WithAlpha(0);
        def.emitters.push_back(e);
    }
    for (auto& [n, b] : beams) def.beams.push_back(b);
    // A header alone creates nothing, so a file whose sections have no fields ends here too.
    if (def.emitters.empty() && def.beams.empty()) return eng::Error("no emitter or beam");
    return def;
}

std::shared_ptr<eng::Mesh> MakeQuadMesh() {
    auto m = std::make_shared<eng::Mesh>();
    // One unit wide and high around the origin, so the local scale of a beam is its size. The
    // corners are in the same order as the texture coordinates below.
    m->vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m->normals.assign(4, Vec3{0, 0, -1});
    m->SetSubMeshCount(1);
    m->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    m->RecalculateBounds();
    return m;
}

void LiveBeamMotion::Update() {
    float t = engine().time().time;
    // Swings between 1 - pulseDepth and 1: a depth of 0.4 moves the factor between 0.6 and 1.
    float breathe = 1 - pulseDepth * 0.5f * (1 + std::sin((t * pulseSpeed + phase) * 2 * 3.14159f));
    // Starts from the stored base alpha each time. Scaling the material's current alpha instead
    // would fade the beam away over the frames.
    if (material) material->color = baseColor.WithAlpha(baseColor.a * breathe);
    // Sways at 0.37 of the pulse rate, so the two motions drift apart: at a pulseSpeed of 0.5 the
    // brightness repeats every 2 seconds and the angle about every 5.4.
    transform().SetLocalEulerAngles({0, 0, baseAngle + swayDegrees * std::sin((t * pulseSpeed * 0.37f + phase) * 2 * 3.14159f)});
}

eng::GameObject* InstantiateLiveEffect(eng::Scene& scene, const LiveEffectDefinition& def, eng::GameObject* parent,
                                       int layer) {
    eng::GameObject* root = scene.CreateObject("Live Effect " + def.title, parent);
    // The layer is set on the root and again on each child below, so that the whole effect shares
    // it.
    root->layer = layer;
    for (auto& e : def.emitters) {
        eng::GameObject* go = scene.CreateObject(e.name, root);
        go->layer = layer;
        go->transform().localPosition = e.position;
        auto* ps = go->AddComponent<eng::ParticleSystem>();
        // Settings and texture are in place before Play starts the emitter.
        ps->desc = e.desc;
        ps->texture = ParticleTexture(scene.engine(), e.shape);
        ps->sortingOrder = 10;
        ps->Play();
    }
    // One mesh serves all beams of the effect, as they differ only in transform and material.
    auto quad = MakeQuadMesh();
    int i = 0;
    for (auto& b : def.beams) {
        eng::GameObject* go = scene.CreateObject(b.name, root);
        go->layer = layer;
        go->transform().localPosition = b.position;
        go->transform().localScale = {b.size.x, b.size.y, 1};
        go->transform().SetLocalEulerAngles({0, 0, b.angle});
        // Each beam needs its own material, because LiveBeamMotion rewrites its colour every
        // frame; with a shared one the beams could not pulse separately.
        auto mat = std::make_shared<eng::Material>("Shaders/Unlit");
        mat->SetTexture("_MainTex", ParticleTexture(scene.engine(), "ray"));
        mat->color = b.color;
        mat->renderQueue = 3000;
        auto* mr = go->AddComponent<eng::MeshRenderer>();
        mr->mesh = quad;
        mr->SetMaterial(mat);
        mr->sortingOrder = 5;
        auto* motion = go->AddComponent<LiveBeamMotion>();
        motion->material = mat;
        motion->baseColor = b.color;
        motion->pulseSpeed = b.pulseSpeed;
        motion->pulseDepth = b.pulseDepth;
        motion->swayDegrees = b.swayDegrees;
        // Must equal the angle set on the transform above, since Update replaces the rotation with
        // this base plus the sway.
        motion->baseAngle = b.angle;
        // Shifts each further beam by 0.31 of a cycle (0, 0.31, 0.62), so that beams with equal
        // speeds do not pulse in step.
        motion->phase = 0.31f * static_cast<float>(i++);
    }
    return root;
}

void PrewarmLiveEffect(eng::GameObject& root, float seconds) {
    constexpr float kStep = 1.0f / 30;
    // Steps of a thirtieth of a second let particles be born and age along the way, about 60 steps
    // for 2 seconds. Zero or negative seconds does nothing. Beams need no such run, as their state
    // comes straight from the clock.
    for (auto* ps : root.GetComponentsInChildren<eng::ParticleSystem>(true))
        for (float t = 0; t < seconds; t += kStep) ps->Simulate(kStep);
}
