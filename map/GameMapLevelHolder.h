#pragma once
// One level holder on the map: the level's icon (in colour once its swap
// mode is solved, grey before), its lock, its three stars (one per solved
// mode) and the glow that marks the level to play next. The holder object's
// name begins with "LevelHolderSprite" (then its slot, 0 to 19), which is how
// the touch handler routes a tap on it to the map.

#include <array>

#include "engine/GameObject.h"
#include "engine/Render.h"

namespace eng {
class ParticleSystem;
}

class GameMapModel;
class Level;

class GameMapLevelHolder : public eng::Cloneable<GameMapLevelHolder> {
public:
    static constexpr const char* kNamePrefix = "LevelHolderSprite";

    // Parts of the holder (the template's children, found again in each copy).
    eng::GameObject* lockImage = nullptr;
    std::array<eng::GameObject*, 3> stars{};
    eng::GameObject* levelImagePanel = nullptr;
    eng::SpriteRenderer* levelImage = nullptr;
    eng::ParticleSystem* currentParticles = nullptr;
    GameMapModel* model = nullptr;
    bool levelImageInitialized = false;

    // Shows the saved level `lm`.
    void Init(const Level& lm, GameMapModel* m);
    void SetHighestAvailable(bool highest);
    void InitializeLevelImage();
    // The global level number shown (world x 20 + slot); -1 before Init.
    int LevelIndex() const { return levelIndex_; }

private:
    int levelIndex_ = -1;
};
