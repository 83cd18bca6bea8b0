#pragma once
// What the three daily chest panels share (the daily chest, the play meter's
// chest and the daily quest's chest): a chest picture that is a button, with
// a closed and an open look; light rays behind it that turn continuously;
// the shake that plays before the chest opens, the reward shown in the first
// frame after it; and the burst of sparkles as it opens. A panel derives
// from this, fills its own reward in ShowTheReward and keeps fading as a
// BasicCanvasFader.
//
// The canvas draws its pictures upright, so the rays turn by showing, each
// frame, the picture of the rays turned to the current angle: rayFrames
// hold the rays turned through one period of their symmetry (the rays
// repeat every rayPeriod degrees), in equal steps. The shake moves the
// chest's rect as play/PanelShake.h describes.
//
// Sparkles is the twinkling ring the map's feature buttons wear while a
// reward waits.

#include <vector>

#include "core/BasicCanvasFader.h"
#include "engine/Render.h"
#include "engine/Shake.h"
#include "engine/UI.h"
#include "engine/Wiring.h"
#include "play/PanelShake.h"

class ChestBurst;
class GameCore;
class MapDailyFeatures;

// Its child pictures twinkle in turn, each growing and fading over `period`
// seconds, while it plays; stopped, it is hidden.
class Sparkles : public eng::Component {
public:
    float period = 1.2f;
    void Play();
    void Stop();
    bool playing() const { return playing_; }

protected:
    void Update() override;

private:
    bool playing_ = false;
    float time_ = 0;
};

class DailyChestPanel : public BasicCanvasFader {
public:
    // 3 s at most, strong for 1 s, up to 4 degrees.
    static constexpr eng::ShakeDesc kChestShake{.totalDuration = 3, .decreasePoint = 1, .angle = 4, .local = true};

    // Wired by the scene.
    MapDailyFeatures* model = nullptr;
    eng::Button* goChest = nullptr;  // the chest's picture, which taps open
    eng::GameObject* chestClosed = nullptr;
    eng::GameObject* chestOpen = nullptr;
    std::vector<eng::Image*> goRays;        // the ray pictures, turning together
    // The rays at equal steps through one period; without the pictures the rays stand still.
    std::vector<eng::SpritePtr> rayFrames;
    float rayPeriod = 30;                   // degrees after which the rays look the same again
    ChestBurst* particlesPop = nullptr;

    // Run-time state.
    bool bRotatingRays = true;
    float rotationSpeed = 75;  // degrees a second
    float rotationZ = 0;

    bool shaking() const { return shake_.shaking(); }

protected:
    void Update() override;
    // The reward, in the first frame after the chest's shake has ended.
    virtual void ShowTheReward() = 0;

    // The chest closed and still, its burst hidden; `tappable` or not.
    void CloseChest(bool tappable);
    // Starts the chest's shake (it can no longer be tapped); false when one runs already.
    bool ShakeChest();
    // The open chest with its burst.
    void OpenChest();
    GameCore& Core() const;
    void AppendChestWires(std::vector<eng::Wire>& wires) const;

private:
    void TurnRays(float deltaTime);

    eng::ShakeLatch shake_;
    PanelShake shakeView_;
};
