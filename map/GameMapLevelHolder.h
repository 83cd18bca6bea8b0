#pragma once
// One level holder on the map: the level's icon (in colour once its swap
// mode is solved, grey before), its lock, its three stars (one per solved
// mode), its number and the glow that marks the level to play next. The
// holder object's name begins with "LevelHolderSprite" (then its slot, 0 to
// 19), which is how the touch handler routes a tap on it to the map.
//
// Holders are copies of a template; a copy finds its own parts again by name
// (FindParts). The number is a label on the map canvas (the world has no
// text of its own): the holder shows it while it is active itself and puts
// it over its own place every frame, after the map has scrolled.

#include <array>

#include "engine/GameObject.h"
#include "engine/Render.h"

namespace eng {
class ParticleSystem;
class Text;
}

class GameMapModel;
class Level;

class GameMapLevelHolder : public eng::Cloneable<GameMapLevelHolder> {
public:
    static constexpr const char* kNamePrefix = "LevelHolderSprite";
    // Names of the parts under a holder.
    static constexpr const char* kLockImage = "lockImage";
    static constexpr const char* kLevelImagePanel = "levelImagePanel";
    static constexpr const char* kLevelImage = "levelImage";  // under the panel
    static constexpr const char* kParticles = "currentParticles";
    static constexpr const char* kStarNames[3] = {"star0", "star1", "star2"};

    // Set on the template by the scene: the size (holder units) the icon
    // fits into, and where the number stands from the holder's centre.
    eng::Vec2 levelImageSize{1, 1};
    eng::Vec2 numberOffset;

    // Parts of the holder (FindParts) and its number label (the map's copy).
    eng::GameObject* lockImage = nullptr;
    std::array<eng::GameObject*, 3> stars{};
    eng::GameObject* levelImagePanel = nullptr;
    eng::SpriteRenderer* levelImage = nullptr;
    eng::ParticleSystem* currentParticles = nullptr;
    eng::Text* textLevelNumber = nullptr;
    GameMapModel* model = nullptr;
    bool levelImageInitialized = false;

    // Finds the parts under this object; false (and a log line) when one is missing.
    bool FindParts();
    // Shows the saved level `lm`.
    void Init(const Level& lm, GameMapModel* m);
    void SetHighestAvailable(bool highest);
    void InitializeLevelImage();
    // The global level number shown (world x 20 + slot); -1 before Init.
    int LevelIndex() const { return levelIndex_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ShowNumber(bool show);
    int levelIndex_ = -1;
};
