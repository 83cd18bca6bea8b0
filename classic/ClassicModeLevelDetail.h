#pragma once
// The panel a tapped scene of the classic grid opens. A locked scene offers
// its unlock at the classic price (10000 + 1000 x its global number), or at
// half that after a rewarded video, or, when even half is out of reach, the
// way to the coin store; an unlocked scene shows its whole picture, plays in
// the mode and size the steps chose, and offers to buy the picture into the
// gallery for 5000 coins. There are no stars and no mode buttons here.
// Unlocking here unlocks the level on the map too: both read the saved
// levels.
//
// A world whose pictures are not open shows the panel empty but for its
// title, the mascot and the close button.

#include "core/BasicCanvasFader.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

class ClassicModeModel;
class GameCore;
class Level;

class ClassicModeLevelDetail : public BasicCanvasFader, public eng::Wired {
public:
    const char* WiringName() const override { return "ClassicModeLevelDetail"; }
    std::vector<eng::Wire> Wires() const override;

    // Wired by the scene.
    ClassicModeModel* model = nullptr;
    eng::Text* goTitle = nullptr;
    eng::Image* levelImage = nullptr;
    eng::Button* buttonSaveToGallery = nullptr;
    eng::Text* textGallerySave = nullptr;
    eng::GameObject* textInGallery = nullptr;
    eng::Button* buttonUnlockCoins = nullptr;
    eng::Text* textUnlockCoins = nullptr;
    eng::Button* buttonUnlockVideo = nullptr;
    eng::Text* textUnlockVideo = nullptr;
    eng::Text* textCostLarge = nullptr;
    eng::GameObject* panelPurchase = nullptr;
    eng::GameObject* panelPlay = nullptr;
    eng::GameObject* panelNoCoins = nullptr;
    eng::Image* characterImage = nullptr;
    // What the play button starts: the steps' mode and size ("FLIP  MEDIUM").
    eng::Text* textPlayMode = nullptr;

    // Run-time state.
    int levelIndex = 0;  // the saved level shown: levels[levelIndex]
    int levelSet = 0;    // its world
    bool tapsAllowed = false;

    void InitLevelDetail(int levelIndex);
    void UpdateLevelDetail();
    void ClickPlay();
    void ClickBackToGame();
    void ClickUnlockCoins();
    void ClickUnlockHalfPrice();
    void ClickSaveToGallery();
    // The half-price video's reward for the level on show when it was asked for.
    void OnRewardGranted(int levelIndex);

private:
    GameCore& Core() const;
    // The saved level by index, looked up afresh; null, with a warning, for
    // an index the record does not hold.
    Level* SavedLevel(int index) const;
    void FillPurchase(int coins);
    void FillPlay(const Level& level, int coins);
    // Spends `price`, unlocks the level, refreshes the counter, the panel and
    // the grid, and logs the unlock's progression event once per level.
    bool Unlock(int index, int price);
};
