#pragma once
// The super chest on a world's map. It opens once the player has
// GAME_STARS_PER_SUPER_CHEST (60) stars on this world, every star of its 20
// levels: until then it shows a progress bar with "stars / 60"; from 60 stars
// it sparkles; tapped then, it shakes, opens, pays a large random coin reward
// once (the amount floats up over it and fades) and turns grey, and from then
// on it ignores taps.
//
// The reward is booked when the opening starts, in the same save as the
// saved superChestsUnlocked[w], and shown when the shake ends: a restart
// during the shake neither pays twice nor loses the reward.
//
// The chest's object is named "SuperChestSprite", the prefix the touch
// handler routes to GameMapModel::SuperChestClicked; the map's operations on
// the chest live in SuperChest.cpp with it.

#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Render.h"
#include "engine/Shake.h"
#include "engine/Wiring.h"

namespace eng {
class ParticleSystem;
class Random;
class Text;
}  // namespace eng

class GameMapModel;
class GamePersistence;

class SuperChest : public eng::Component, public eng::Wired {
public:
    static constexpr const char* kNamePrefix = "SuperChestSprite";
    // 2 s at most, strong for 1 s, up to 4 degrees, about the chest's own place.
    static constexpr eng::ShakeDesc kShake{.totalDuration = 2, .decreasePoint = 1, .angle = 4, .local = true};
    // The reward display rises to this local height while it fades.
    static constexpr float kResultsRiseTo = 1;
    static constexpr float kResultsSeconds = 4;

    // B = 8000 + 2000 x the unlocked levels over all worlds; the chest pays
    // a whole number drawn evenly from [3B, 5B - 1].
    static int RewardBase(const GamePersistence& save);
    static int DrawReward(eng::Random& random, const GamePersistence& save);

    const char* WiringName() const override { return "SuperChest"; }
    std::vector<eng::Wire> Wires() const override;

    // Wired by the scene.
    GameMapModel* model = nullptr;
    eng::SpriteRenderer* chestImage = nullptr;
    eng::Text* chestText = nullptr;  // on the map canvas, over the bar
    eng::SpritePtr chestOpened, chestClosed;
    eng::ParticleSystem* starParticles = nullptr;
    eng::GameObject* goProgressInner = nullptr;
    eng::GameObject* progressPanel = nullptr;
    eng::GameObject* resultsPanel = nullptr;
    eng::Text* coinsText = nullptr;  // on the map canvas, over the results
    eng::SpriteRenderer* coin = nullptr;
    eng::Vec2 fullFillScale{0.8f, 1.975f};  // as MapLock's

    int chestIndex = 0;
    bool allowClicks = true;

    // Shows the chest of world `index` as the saved record has it.
    void Init(int index);
    // The opening of a chest whose `coins` are already booked: the shake,
    // then the open look, the sound and the amount floating up.
    void AnimateOpen(int coins);
    bool shaking() const { return shake_.shaking(); }

protected:
    void Start() override;
    void Update() override;

private:
    void ShowTheReward();
    void ShowGrey(bool grey);
    eng::ShakeLatch shake_;
    eng::Vec3 resultsRest_;  // where the reward display starts
    int coinsShown_ = 0;     // the amount of the opening under way
    int openingIndex_ = -1;  // the world whose chest is opening
};
