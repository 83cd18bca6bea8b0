#pragma once
// The edition configuration: which worlds (art sets) an edition has, the
// names and versions of their content packs, where things stand on each map,
// the live effect of each scene, the title screen and the word lists. Each
// edition is a subclass that fills these in InitConfig; everything else reads
// them afterwards and never writes them. Progress lives in save/, never here.

#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Render.h"

class BaseGameConfig : public eng::Component {
public:
    // Fields in the order an edition is set up: first the art the scene
    // fills in (music, map and world-title pictures, mascot frames, title art
    // and its live effect, background), then the map positions and the live
    // effect of each scene, then the edition's counts, package name and pack
    // names and versions, its title and mascot settings, and its word list.
    // InitConfig overwrites the ones it sets.
    std::vector<eng::AudioClipPtr> bgClips;
    std::vector<eng::SpritePtr> mapSprites;
    std::vector<eng::SpritePtr> worldTitles;
    std::vector<eng::SpritePtr> characterSprites;
    eng::SpritePtr titleGraphic;
    std::string titleLiveEffect;
    eng::TexturePtr backgroundTexture;
    eng::SpritePtr setCharacter;
    std::vector<eng::Vec3> levelHolderPositionOverrides;  // TOTAL_ART_SETS x 20; (0,0,0) = no override
    std::vector<eng::Vec3> mapLockPositionOverrides;      // TOTAL_ART_SETS - 1
    std::vector<eng::Vec3> superChestPositionOverrides;   // TOTAL_ART_SETS
    std::vector<eng::Vec3> characterPositions;            // TOTAL_ART_SETS; always applied
    std::vector<std::string> liveEffects;                 // by global scene number
    int SETS_INCLUDED_IN_GAME = 1;
    int TOTAL_ART_SETS = 5;  // the edition's world count (content/EditionList.h)
    std::string GAME_PACKAGE_NAME;
    bool GAME_IS_AMAZON = false;
    // The maker's social page (the map's like button) and the store's page
    // of a game, with "{package}" standing for GAME_PACKAGE_NAME (the review
    // button). Only https addresses are ever opened.
    std::string SOCIAL_PAGE_URL;
    std::string STORE_PAGE_URL_FORMAT;
    // Where a player writes about a failed purchase (the coin store's result panel).
    std::string SUPPORT_EMAIL;
    std::vector<std::string> ASSET_BUNDLE_ICON_NAMES;
    std::vector<std::string> ASSET_BUNDLE_ICON_HASH;
    std::vector<std::string> ASSET_BUNDLE_SET_NAMES;
    std::vector<std::string> ASSET_BUNDLE_SET_HASH;
    bool hasTitleArt = false;
    float titleTweenY = 0;
    bool debugMode = false;
    bool constantCharacterAnimation = false;
    float animationFrameSpeed = 0.1f;
    float animationDelay = 2;
    std::string themeName;
    std::vector<std::string> guessWords;

    // Fills the edition's data; called once by the game core at start-up.
    virtual void InitConfig() {}

    // The values the edition's start-up scene gives the fields that
    // InitConfig leaves alone (title art flag, characters, theme and words
    // where they come from the scene). Scene wiring calls it when it places
    // the component, before the saved game is loaded.
    virtual void LoadSceneValues() {}

    // The edition's name as chosen at build time ("Glimmerdell", ...).
    virtual std::string EditionName() const = 0;

    // The live effect of a global scene number; "" when the edition sets none.
    std::string LiveEffectOf(int globalScene) const;

    // The store page of this edition's game: the format with the package
    // name put in; "" when the format or the name would not make a safe
    // https address.
    std::string StorePageUrl() const;
    // An address the game may hand to the device's browser: https, with a
    // host, and no spaces, quotes or control characters.
    static bool IsSafePageUrl(const std::string& url);
};

// The five editions.
class GlimmerdellGameConfig : public BaseGameConfig {
public:
    void InitConfig() override;
    std::string EditionName() const override { return "Glimmerdell"; }
};
class ThornwickGameConfig : public BaseGameConfig {
public:
    void InitConfig() override;
    std::string EditionName() const override { return "Thornwick"; }
};
class GameConfigHalvane : public BaseGameConfig {
public:
    void InitConfig() override;
    void LoadSceneValues() override;
    std::string EditionName() const override { return "Halvane"; }
};
class GameConfigCorrowen : public BaseGameConfig {
public:
    void InitConfig() override;
    void LoadSceneValues() override;
    std::string EditionName() const override { return "Corrowen"; }
};
class GameConfigZindlebury : public BaseGameConfig {
public:
    void InitConfig() override;
    std::string EditionName() const override { return "Zindlebury"; }
};

// Names of the editions, in the order of content/EditionList.h.
const std::vector<std::string>& EditionNames();
// The configuration of the named edition with its scene values loaded (null
// for an unknown name), and the same added to a scene object.
std::unique_ptr<BaseGameConfig> MakeEditionConfig(const std::string& edition);
BaseGameConfig* AddEditionConfig(eng::GameObject& obj, const std::string& edition);
// The edition this build was made for (-DAMBERTILES_EDITION).
const char* BuiltEditionName();
// The edition this build was made for.
BaseGameConfig* AddBuiltEditionConfig(eng::GameObject& obj);
// The number of worlds (art sets) of the named edition, from
// content/EditionList.h; 0 for an unknown name.
int EditionWorldCount(const std::string& edition);
// The painted world (0-based; artgen's world + 1) whose pictures, map and
// music fill art set `set` of an edition: world s for set s in every
// edition, and -1 for a set the edition does not have (or an unknown edition).
int ArtWorldOfSet(const std::string& edition, int set);
