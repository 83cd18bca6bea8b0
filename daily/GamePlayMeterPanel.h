#pragma once
// The play meter's panel, opened from the key at the top of the map. Until
// the meter is full it shows the key filling up with the meter's percentage
// and the time left until the meter empties at local midnight. Full, it
// offers a chest worth three times the reward base; tapped, the chest
// shakes and opens, the meter empties at once (and is saved so), and a
// rewarded video can double the coins before the collect button adds them.
// Collecting also counts towards a daily quest of play meters.
//
// As with the daily chest, closing the panel with the back key after the
// chest has opened leaves its coins; every step answers once.

#include "daily/DailyChestPanel.h"

class GamePlayMeterPanel : public DailyChestPanel, public eng::Wired {
public:
    const char* WiringName() const override { return "GamePlayMeterPanel"; }
    std::vector<eng::Wire> Wires() const override;

    // Wired by the scene.
    eng::GameObject* panelLocked = nullptr;  // the meter not yet full
    eng::Text* textKeyPercentage = nullptr;
    eng::Image* keyFill = nullptr;  // the gold key over the grey one, filled from the left
    eng::Text* textReset = nullptr;
    eng::GameObject* panelUnlocked = nullptr;  // the meter full: the chest
    eng::GameObject* subPanelWaiting = nullptr;
    eng::GameObject* subPanelReward = nullptr;
    eng::Text* goRewardCoinsText = nullptr;
    eng::Button* buttonDouble = nullptr;
    eng::Button* buttonCollect = nullptr;  // the reward's way out
    eng::Button* buttonClose = nullptr;    // the way out before the chest opens

    // Run-time state.
    int coinsRewarded = 0;
    float nextTime = 0;  // engine time of the next countdown refresh

    void InitPlayPanel();
    void ClickOpenChest();
    // Collects the coins and closes the panel.
    void ClickBackToGame();
    void DoubleIt();
    void Closed();
    bool Collectable() const { return stage_ == Stage::Collectable; }

protected:
    void Update() override;
    void ShowTheReward() override;

private:
    enum class Stage { Closed, Locked, Waiting, Opening, Collectable };
    void ShowResetCountdown();
    void OnRewardGranted(int visit);

    Stage stage_ = Stage::Closed;
    bool doubled_ = false;
    int visit_ = 0;
};
