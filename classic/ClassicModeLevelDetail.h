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
//
// One of the player's own pictures shows the same play panel with the
// file's name for a title and without the gallery offer.

#include <string>

#include "core/LevelDetailPanel.h"
#include "engine/Texture.h"

class ClassicModeModel;

class ClassicModeLevelDetail : public LevelDetailPanel {
public:
    const char* WiringName() const override { return "ClassicModeLevelDetail"; }
    std::vector<eng::Wire> Wires() const override;

    // Wired by the scene, besides the shared parts.
    ClassicModeModel* model = nullptr;
    // What the play button starts: the steps' mode and size ("FLIP  MEDIUM").
    eng::Text* textPlayMode = nullptr;
    // The best win of the scene in that mode, size and shape ("best 0:49 ·
    // 8,800", or "not won yet"); a picture of the player's own keeps none.
    eng::Text* textClassicBest = nullptr;

    // Run-time state.
    int levelSet = 0;  // the world of the level shown
    // The own picture shown instead of a level (null for a level), and its place in the list.
    eng::TexturePtr picture;
    int pictureIndex = -1;

    void InitLevelDetail(int levelIndex);
    void InitPictureDetail(const std::string& name, int index, eng::TexturePtr decoded);
    void UpdateLevelDetail();
    void ClickPlay();
    void ClickBackToGame();
    void ClickUnlockCoins();
    void ClickUnlockHalfPrice();
    void ClickSaveToGallery();
    // The half-price video's reward for the level on show when it was asked for.
    void OnRewardGranted(int levelIndex);

protected:
    GameCore& Core() const override;
    const char* LogName() const override { return "Classic level detail"; }

private:
    void FillPlay(const Level& level, int coins);
    // What the play button starts: "FLIP  MEDIUM", and the jigsaw when
    // chosen; and the scene's best win of it.
    void FillPlayMode();
    // Spends `price`, unlocks the level, refreshes the counter, the panel and
    // the grid, and logs the unlock's progression event once per level.
    bool Unlock(int index, int price);
};
