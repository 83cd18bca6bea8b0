#pragma once
// The daily quest's panel, opened from the quest's button on the map: the
// quest's task, its progress as "n / goal" over a bar, and a chest that
// opens once the goal is reached. Tapped (or its open button pressed), the
// chest shakes and opens and pays twice the reward base at once, in the
// same save that ends the quest; the map's button then counts down to the
// next quest (or a new quest starts at once when its time has come).

#include "daily/DailyChestPanel.h"

class GameDailyQuest : public DailyChestPanel, public eng::Wired {
public:
    const char* WiringName() const override { return "GameDailyQuest"; }
    std::vector<eng::Wire> Wires() const override;

    // Wired by the scene.
    eng::GameObject* panelWaiting = nullptr;  // the task, its progress and the open button
    eng::Text* textQuest = nullptr;
    eng::Text* textQuestCompletion = nullptr;
    eng::Image* goProgressBar = nullptr;  // filled from the left by the progress
    eng::Button* buttonOpenIt = nullptr;
    eng::Button* buttonBack = nullptr;  // the waiting panel's way out
    eng::GameObject* panelReward = nullptr;
    eng::Text* textReward = nullptr;
    eng::GameObject* rewardGroup = nullptr;  // the coin over the amount
    eng::Button* buttonCollect = nullptr;    // the reward panel's way out

    // Run-time state.
    int coinsRewarded = 0;

    void Init();
    void ClickOpenChest();
    // Closes the panel: from the reward (`bFinal`, the coin counter counts
    // up first) or from the waiting panel.
    void ClickBackToGame(bool bFinal);
    void Closed();

protected:
    void ShowTheReward() override;

private:
    enum class Stage { Closed, Waiting, Opening, Rewarded };
    Stage stage_ = Stage::Closed;
};
