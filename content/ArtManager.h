#pragma once
// The art manager: where the picture and icon of a scene come from and which
// material shows them. Pictures and icons come from the current world's two
// packs; a picture becomes an unlit, lit, displaced (parallax) or live
// material. A live material is a particle rig filmed with the picture by a
// hidden camera into a render texture; RemoveLiveCameras tears the rigs down.
//
// It also reads the application's built-in resources: the art set under
// "set/" (its definition file, menu picture, pictures and displacement maps),
// the live effects under "Live/", and names the shaders under "Shaders/".
//
// One manager serves one engine (the game core owns it); it reads the
// definition file on first use and keeps it.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "content/ArtSetDefinitionFile.h"
#include "content/LiveEffects.h"
#include "content/ArtMaterial.h"
#include "engine/Engine.h"
#include "engine/Pack.h"

class ArtManager {
public:
    explicit ArtManager(eng::Engine& engine) : engine_(engine) {}

    // The parsed "set/definition" file (empty when absent or malformed; a
    // malformed file is reported once in the debug log).
    const ArtSetDefinitionFile& definitionFile();
    std::string ArtSetTitle() { return definitionFile().GetValue("Title"); }
    eng::TexturePtr MenuTexture();

    // "set/" + sceneId and its displacement map "set/" + sceneId + "map".
    // Throw std::out_of_range("The scene id must be between 0") for sceneId < 0.
    eng::TexturePtr GetTexture(int sceneId);
    eng::TexturePtr GetDisplacementSceneTexture(int sceneId);
    bool HasDisplacement() { return GetDisplacementSceneTexture(0) != nullptr; }

    ArtMaterialPtr GetMenuMaterial(MaterialType preferredType);
    // The material for a picture: Diffuse, Displaced (parallax when the scene
    // has a displacement map, else unlit), Live (a live rig when the effect
    // name is set and "Live/" + name exists, else as Displaced), or Unlit.
    ArtMaterialPtr GetSceneMaterial(eng::TexturePtr baseTexture, int sceneNumber, const std::string& liveEffectName,
                                    MaterialType preferredType);

    // The parsed live effect "Live/" + name, if that resource exists and parses.
    const LiveEffectDefinition* LiveEffect(const std::string& name);

    // Scene and icon pictures from a pack by global scene number: the first
    // entry named levelIndex + ".png"/".jpg", else (levelIndex mod 20) +
    // ".png"/".jpg", else the pack's first entry. The game core forwards its
    // GetSceneTexture and GetIconTexture here with its current packs.
    static std::optional<std::string> FindSceneEntry(const std::vector<std::string>& entryNames, int levelIndex);
    static eng::Result<eng::TexturePtr> GetSceneTexture(eng::ContentPack* setBundle, int levelIndex);
    static eng::Result<eng::TexturePtr> GetIconTexture(eng::ContentPack* iconBundle, int levelIndex);

    // Destroys every live camera rig (objects tagged "LivePIM") in the scene.
    static void RemoveLiveCameras(eng::Scene& scene);

    // Where the live rig of a scene stands (-400, 50 n + 100, -400).
    static eng::Vec3 LiveRigPosition(int sceneNumber);
    static constexpr int kLiveLayer = 26;

private:
    ArtMaterialPtr GetUnlitMaterial(eng::TextureBasePtr texture);
    ArtMaterialPtr GetDiffuseMaterial(eng::TextureBasePtr texture);
    ArtMaterialPtr GetDisplacedMaterial(eng::TextureBasePtr texture, eng::TexturePtr displacement);
    ArtMaterialPtr GetLiveMaterial(const eng::TexturePtr& baseTexture, int sceneNumber, const LiveEffectDefinition& effect);
    // A built-in picture by path, tried as is and with ".png" / ".jpg".
    eng::TexturePtr LoadResourceTexture(const std::string& path);
    std::optional<std::vector<uint8_t>> LoadResource(const std::string& path, std::initializer_list<const char*> suffixes);

    eng::Engine& engine_;
    std::optional<ArtSetDefinitionFile> definition_;
    std::map<std::string, eng::TexturePtr> textures_;  // null entries remember misses
    std::map<std::string, std::optional<LiveEffectDefinition>> effects_;
};
