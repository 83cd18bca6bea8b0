/*
 * Finds pictures among the built-in resources or in an open pack and turns them into materials for
 * the screens. Built-in lookups share one loader that tries suffixes, and their outcome, hit or
 * miss, is kept in the manager, so a later request reads nothing from the device; pack pictures
 * are not kept here. GetSceneMaterial steps down from live to displaced to unlit when an effect or
 * a map is lacking. A live material also leaves a camera, an effect and a picture quad in the
 * scene, which RemoveLiveCameras later finds by tag.
 */
#include "content/ArtManager.h"

#include <cmath>
#include <stdexcept>

#include "engine/Debug.h"
#include "platform/Device.h"

namespace {

// Packs may keep pictures in folders, so only the part after the last slash is compared:
// "a/b/12.png" gives "12.png", and an entry without a slash is returned whole.
std::string FileNameOf(const std::string& entry) {
    size_t slash = entry.rfind('/');
    return slash == std::string::npos ? entry : entry.substr(slash + 1);
}

void CheckSceneId(int sceneId) {
    if (sceneId < 0) throw std::out_of_range("The scene id must be between 0");
}

// Distance of the picture quad in front of a live camera, and the camera's
// vertical field of view: the quad is sized to fill exactly what the camera
// sees, so the render texture shows the whole picture edge to edge.
constexpr float kQuadDistance = 10;
constexpr float kLiveFieldOfView = 90;

eng::Result<eng::TexturePtr> LoadFromPack(eng::ContentPack* pack, int levelIndex, const char* what) {
    if (!pack) return eng::Error(std::string("no ") + what + " pack is open");
    // The lookup falls back to the pack's first entry, so it comes back empty only when the pack
    // has no entries at all; a wrong level number alone never causes the error below.
    auto entry = ArtManager::FindSceneEntry(pack->EntryNames(), levelIndex);
    if (!entry) return eng::Error("pack " + pack->name() + " holds no pictures");
    return pack->LoadTexture(*entry);
}

}  // namespace

// The first suffix that yields bytes wins, so the order of the list is the order of preference.
// Callers put "" first to let the bare path take precedence.
std::optional<std::vector<uint8_t>> ArtManager::LoadResource(const std::string& path,
                                                                 std::initializer_list<const char*> suffixes) {
    for (const char* s : suffixes)
        if (auto bytes = engine_.device().LoadResource(path + s)) return bytes;
    return std::nullopt;
}

const ArtSetDefinitionFile& ArtManager::definitionFile() {
    if (!definition_) {
        // An empty definition is put in place before the load, so a missing or malformed file
        // counts as read: later calls skip the load, and the log line appears once.
        definition_.emplace();
        if (auto bytes = LoadResource("set/definition", {"", ".txt"})) {
            auto parsed = ArtSetDefinitionFile::Parse(std::string(bytes->begin(), bytes->end()));
            if (parsed)
                definition_ = std::move(*parsed);
            else  // the art set still works without its title; say why it is missing
                eng::Debug::Log("set/definition: " + parsed.error());
        }
    }
    return *definition_;
}

eng::TexturePtr ArtManager::LoadResourceTexture(const std::string& path) {
    // A stored null is a hit too: a picture known to be missing or undecodable is answered here
    // without another load or log line.
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    eng::TexturePtr tex;
    if (auto bytes = LoadResource(path, {"", ".png", ".jpg"})) {
        auto decoded = eng::DecodeImage(std::move(*bytes));
        if (decoded) {
            tex = *decoded;
            tex->name = path;
        } else {
            eng::Debug::Log("Built-in picture " + path + " does not load: " + decoded.error());
        }
    }
    textures_[path] = tex;
    return tex;
}

eng::TexturePtr ArtManager::MenuTexture() { return LoadResourceTexture("set/menu"); }

eng::TexturePtr ArtManager::GetTexture(int sceneId) {
    CheckSceneId(sceneId);
    return LoadResourceTexture("set/" + std::to_string(sceneId));
}

eng::TexturePtr ArtManager::GetDisplacementSceneTexture(int sceneId) {
    CheckSceneId(sceneId);
    return LoadResourceTexture("set/" + std::to_string(sceneId) + "map");
}

// The result points into the map, whose nodes do not move when other effects are added, so it
// stays good as long as the entry does. Null means the name is not plain, the resource is absent
// or its text does not parse.
const LiveEffectDefinition* ArtManager::LiveEffect(const std::string& name) {
    auto it = effects_.find(name);
    if (it == effects_.end()) {
        std::optional<LiveEffectDefinition> def;
        // Effect names come from the edition; keep them to plain names.
        bool plain = !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
        if (plain)
            if (auto bytes = LoadResource("Live/" + name, {"", ".txt"})) {
                auto parsed = ParseLiveEffect(std::string(bytes->begin(), bytes->end()));
                if (parsed)
                    def = std::move(*parsed);
                else
                    eng::Debug::Log("Live/" + name + ": " + parsed.error());
            }
        // Failures are stored as an empty optional, so a bad name or a broken effect file is
        // examined and logged only the first time.
        it = effects_.emplace(name, std::move(def)).first;
    }
    return it->second ? &*it->second : nullptr;
}

ArtMaterialPtr ArtManager::GetUnlitMaterial(eng::TextureBasePtr texture) {
    auto m = std::make_shared<ArtMaterial>("Shaders/Unlit");
    m->SetTexture("_MainTex", std::move(texture));
    return m;
}

ArtMaterialPtr ArtManager::GetDiffuseMaterial(eng::TextureBasePtr texture) {
    auto m = std::make_shared<ArtMaterial>("Shaders/Diffuse");
    m->SetTexture("_MainTex", std::move(texture));
    return m;
}

// Without a map the parallax shader has nothing to shift by, so the picture is shown unlit. The
// offsets start at 0, the untilted position, until something such as the accelerometer controller
// moves them.
ArtMaterialPtr ArtManager::GetDisplacedMaterial(eng::TextureBasePtr texture, eng::TexturePtr displacement) {
    if (!displacement) return GetUnlitMaterial(std::move(texture));
    auto m = std::make_shared<ArtMaterial>("Shaders/Parallax");
    m->SetTexture("_MainTex", std::move(texture));
    m->SetTexture("_ParallaxMap", std::move(displacement));
    m->SetFloat("_XOffset", 0);
    m->SetFloat("_YOffset", 0);
    return m;
}

ArtMaterialPtr ArtManager::GetMenuMaterial(MaterialType) { return GetUnlitMaterial(MenuTexture()); }

ArtMaterialPtr ArtManager::GetSceneMaterial(eng::TexturePtr baseTexture, int sceneNumber,
                                               const std::string& liveEffectName, MaterialType preferredType) {
    switch (preferredType) {
        case MaterialType::Diffuse:
            return GetDiffuseMaterial(baseTexture);
        case MaterialType::Live:
            // Live needs a picture, because the rig takes its size from it, and an effect that
            // loads. If either is lacking, control drops into the displaced case.
            if (baseTexture && !liveEffectName.empty())
                if (const LiveEffectDefinition* effect = LiveEffect(liveEffectName))
                    return GetLiveMaterial(baseTexture, sceneNumber, *effect);
            [[fallthrough]];
        case MaterialType::Displaced:
            // The test on sceneNumber is required, since GetDisplacementSceneTexture throws for a
            // negative id. A picture without a scene number, such as -1, passes null and ends up
            // unlit.
            return GetDisplacedMaterial(baseTexture, sceneNumber >= 0 ? GetDisplacementSceneTexture(sceneNumber) : nullptr);
        case MaterialType::Unlit:
        default:
            return GetUnlitMaterial(baseTexture);
    }
}

// Scene 3 stands at height 250 and scene 4 at 300. All rigs share one layer, so distance keeps
// them apart: a neighbour's quad, 50 units up and 10 ahead, lies well outside the camera's 45
// degree half angle.
eng::Vec3 ArtManager::LiveRigPosition(int sceneNumber) {
    return {-400, 50.0f * static_cast<float>(sceneNumber) + 100, -400};
}

// Builds the rig and returns a material that shows the camera's render texture, not the picture
// itself. baseTexture must not be null, which GetSceneMaterial checks before calling.
ArtMaterialPtr ArtManager::GetLiveMaterial(const eng::TexturePtr& baseTexture, int n,
                                              const LiveEffectDefinition& effect) {
    eng::Scene& scene = engine_.scene();
    const int w = baseTexture->width(), h = baseTexture->height();
    const std::string tag = " (Scene " + std::to_string(n) + ")";

    auto target = std::make_shared<eng::RenderTexture>(w, h, true);
    target->name = "Live" + tag;
    // A picture of the reference size on a smaller screen is drawn at the screen's size.
    target->fitsScreen = true;

    // The tag has to match the one RemoveLiveCameras searches for, or the rig would outlive its
    // screen. The mask holds the single bit of kLiveLayer, so the quad must be on that layer to be
    // filmed.
    eng::GameObject* rig = &eng::CreateCamera(scene, "Live Camera" + tag,
                                              {.tag = "LivePIM",
                                               .layer = kLiveLayer,
                                               .settings = {.orthographic = false,
                                                            .fieldOfView = kLiveFieldOfView,
                                                            .cullingMask = 1u << kLiveLayer,
                                                            .backgroundColor = eng::Color::Hex(0x1E1A16),
                                                            .clearColor = true,
                                                            .depth = -10,  // film the rigs before the screen cameras draw
                                                            .targetTexture = target,
                                                            // The effect drifts slowly: filmed at half the frame rate.
                                                            .drawEvery = 2}})
                                 ->gameObject();

    eng::GameObject* fx = InstantiateLiveEffect(scene, effect, rig, kLiveLayer);
    (void)fx;

    eng::GameObject* quad = scene.CreateObject("Live Render Target" + tag, rig);
    quad->layer = kLiveLayer;
    quad->transform().localPosition = {0, 0, kQuadDistance};
    // With distance 10 and a 90 degree field the height is 2 * 10 * tan(45°) = 20. A 1600 by 1200
    // picture then gets a quad about 26.7 wide, keeping its proportions.
    float viewHeight = 2 * kQuadDistance * std::tan(kLiveFieldOfView * 0.5f * eng::kDeg2Rad);
    quad->transform().localScale = {viewHeight * static_cast<float>(w) / static_cast<float>(h), viewHeight, 1};
    auto* mr = quad->AddComponent<eng::MeshRenderer>();
    mr->mesh = MakeQuadMesh();
    mr->SetMaterial(GetUnlitMaterial(baseTexture));

    rig->transform().SetPosition(LiveRigPosition(n));
    // Start with the effect already in full flow, at the rig's final place.
    PrewarmLiveEffect(*fx, effect.prewarm);

    // The watcher ties the material to the rig: once the rig is destroyed the texture is no longer
    // filmed, and IsDestroyed tells the holder to ask for a new material.
    auto material = GetUnlitMaterial(target);
    material->SetNullWatcher(rig);
    return material;
}

// Each pass scans the whole list for one number, so an exact match anywhere beats a wrapped one.
// Within a pass the entry order decides between .png and .jpg.
std::optional<std::string> ArtManager::FindSceneEntry(const std::vector<std::string>& entryNames, int levelIndex) {
    auto pass = [&](int number) -> std::optional<std::string> {
        std::string png = std::to_string(number) + ".png", jpg = std::to_string(number) + ".jpg";
        for (auto& e : entryNames) {
            std::string f = FileNameOf(e);
            if (f == png || f == jpg) return e;
        }
        return std::nullopt;
    };
    if (auto e = pass(levelIndex)) return e;
    // Level 43 wraps to 3. Adding 20 before the second remainder keeps negative indices in 0 to
    // 19: -1 becomes 19.
    if (auto e = pass(((levelIndex % 20) + 20) % 20)) return e;
    if (entryNames.empty()) return std::nullopt;
    return entryNames.front();
}

eng::Result<eng::TexturePtr> ArtManager::GetSceneTexture(eng::ContentPack* setBundle, int levelIndex) {
    return LoadFromPack(setBundle, levelIndex, "set");
}

eng::Result<eng::TexturePtr> ArtManager::GetIconTexture(eng::ContentPack* iconBundle, int levelIndex) {
    return LoadFromPack(iconBundle, levelIndex, "icons");
}

void ArtManager::RemoveLiveCameras(eng::Scene& scene) {
    // Rigs are gathered first and destroyed afterwards, so the scene's objects do not change while
    // ForEach is walking them.
    std::vector<eng::GameObject*> rigs;
    scene.ForEach(
        [&](eng::GameObject& g) {
            if (g.tag == "LivePIM" && !g.destroyed()) rigs.push_back(&g);
        },
        true);
    for (auto* g : rigs) scene.Destroy(g);
}
