#pragma once
// The daily chest: once a local calendar day the map offers a closed chest.
// Tapped, it shakes and opens; its coins are the reward base (8000 + 2000 x
// the unlocked levels) times the days in a row the player has opened one,
// up to seven: the streak bar fills day by day, the amount counting up
// through 2x, 3x, ... with a burst of coins at each day reached. A rewarded
// video doubles the amount; the collect button adds it to the balance.
//
// When the reward shows, the streak and today's date are saved (so the
// chest is not offered again today, whatever happens next); the coins are
// added only by the collect button, so closing the panel with the back key
// after the chest has opened leaves them. Each step answers once: a second
// tap, a tap during the shake or the count-up, or a video answered after
// the panel closed changes nothing.

#include <vector>

#include "daily/DailyChestPanel.h"

class GameDailyChest : public DailyChestPanel, public eng::Wired {
public:
    const char* WiringName() const override { return "GameDailyChest"; }
    std::vector<eng::Wire> Wires() const override;

    // How far the streak bar grows each frame of the count-up (one day in about 33 frames).
    static constexpr float kBarStepPerFrame = 0.03f;

    // Wired by the scene.
    eng::GameObject* panelWaiting = nullptr;  // the invitation to tap the chest
    eng::GameObject* panelReward = nullptr;
    eng::Text* goRewardCoinsText = nullptr;
    eng::GameObject* multiplierPanel = nullptr;
    eng::Image* multiplierBar = nullptr;  // filled from the left: empty on day 1, full on day 7
    eng::Text* textMultiplier = nullptr;
    std::vector<ChestBurst*> coinParticles;  // burst k - 1 plays as the bar reaches day k
    eng::Button* buttonDouble = nullptr;
    eng::Button* buttonBack = nullptr;

    // Run-time state.
    int coinsRewarded = 0;
    bool bAnimatingMultiplier = false;
    float currentBarAmount = 1;
    int lastBarIntShown = 1;

    // A closed chest waiting to be tapped.
    void InitDailyChest();
    void ClickOpenChest();
    // Collects the coins and closes the panel.
    void ClickBackToGame();
    // The rewarded video that doubles the amount.
    void DoubleIt();
    // The panel was closed (by its button or the back key): nothing more answers.
    void Closed();
    // The chest is open to the collect buttons, its coins not yet added.
    bool Collectable() const { return stage_ == Stage::Collectable; }
    // Shown and not yet closed.
    bool IsOpen() const { return stage_ != Stage::Closed; }
    int baseReward() const { return base_; }

protected:
    void Update() override;
    void ShowTheReward() override;

private:
    enum class Stage { Closed, Waiting, Opening, Counting, Collectable };
    void StepMultiplier();
    void ShowCollectButtons();
    void ShowAmount(int64_t coins);
    void OnRewardGranted(int visit);

    Stage stage_ = Stage::Closed;
    int base_ = 0;
    bool doubled_ = false;
    // Counts the openings, so a video answered after its opening ended doubles nothing.
    int visit_ = 0;
};
