#pragma once
// The gate at the top of a world's map, which leads on to the next world.
// It opens once the player has GAME_STARS_PER_MAP_LOCK (20) stars on this
// world: until then it shows a progress bar with "stars / 20"; from 20 stars
// it sparkles; tapped then, it shakes, opens and puts up a sign inviting the
// player on, and every later tap opens the world chooser. The saved
// mapsUnlocked[w + 1] flips when the opening starts, so a restart during the
// shake finds the gate open. The last world has no gate (the map hides it).
//
// The gate's object is named "MapLockSprite", the prefix the touch handler
// routes to GameMapModel::MapLockClicked; the map's operations on the gate
// live in MapLock.cpp with it.

#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Render.h"
#include "engine/Shake.h"
#include "engine/Wiring.h"

namespace eng {
class ParticleSystem;
class Text;
}  // namespace eng

class GameMapModel;

class MapLock : public eng::Component, public eng::Wired {
public:
    static constexpr const char* kNamePrefix = "MapLockSprite";
    // 3 s at most, strong for 1 s, up to 4 degrees, about the gate's own place.
    static constexpr eng::ShakeDesc kShake{.totalDuration = 3, .decreasePoint = 1, .angle = 4, .local = true};

    const char* WiringName() const override { return "MapLock"; }
    std::vector<eng::Wire> Wires() const override;

    // Wired by the scene.
    GameMapModel* model = nullptr;
    eng::SpriteRenderer* lockImage = nullptr;
    eng::Text* lockText = nullptr;  // on the map canvas, over the bar
    eng::GameObject* nextWorldPanel = nullptr;
    eng::SpritePtr lockOpened, lockClosed;
    eng::ParticleSystem* starParticles = nullptr;
    eng::GameObject* goProgressInner = nullptr;
    eng::GameObject* progressPanel = nullptr;
    // The fill's local scale when the bar is full; it fits the bar's art
    // (the fill is scaled from its left end).
    eng::Vec2 fullFillScale{0.74f, 1.975f};

    int mapIndex = 0;

    // Shows the gate of world `index` as the saved record has it.
    void Init(int index);
    // The opening: the shake, then (in the first frame after it) the open look.
    void AnimateOpen();
    bool shaking() const { return shake_.shaking(); }

protected:
    void Update() override;

private:
    void ShowOpen();
    eng::ShakeLatch shake_;
};
