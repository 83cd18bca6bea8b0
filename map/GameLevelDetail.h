#pragma once
// The panel that opens when a level holder is tapped. For a locked level it
// offers the unlock for coins, or for half the price after a rewarded video,
// or (when even half is out of reach) the way to more coins; for an unlocked
// level it shows the picture and the stars earned, starts the level in one
// of the three modes (swap asks for a size first) and offers to save the
// picture to the gallery for coins. Unlocking is the only way a level
// becomes playable.

#include <array>
#include <cstdint>
#include <string>

#include "core/GameSettings.h"
#include "core/LevelDetailPanel.h"

class GameMapModel;
class PlayStatistics;

class GameLevelDetail : public LevelDetailPanel {
public:
    const char* WiringName() const override { return "GameLevelDetail"; }
    std::vector<eng::Wire> Wires() const override;

    static int UnlockPrice(int levelIndex) {
        return GameSettings::BASE_LEVEL_COST + GameSettings::LEVEL_MULTIPLIER_COST * levelIndex;
    }
    static int HalfPrice(int levelIndex) { return UnlockPrice(levelIndex) / 2; }

    // Wired by the scene, besides the shared parts.
    GameMapModel* model = nullptr;
    eng::GameObject* star1 = nullptr;
    eng::GameObject* star2 = nullptr;
    eng::GameObject* star3 = nullptr;
    eng::Button* buttonPlaySwap = nullptr;
    eng::Button* buttonPlayFlip = nullptr;
    eng::Button* buttonPlayRotate = nullptr;
    eng::Button* buttonBackToGame = nullptr;
    eng::GameObject* panelChooseSize = nullptr;
    // The level's best time and score: in each mode (by its button; Swap's
    // at its best size) and, on the size panel, at each size of Swap.
    std::array<eng::Text*, 3> textBestModes{};
    std::array<eng::Text*, 4> textBestSizes{};

    // Run-time state.
    ModeType masterySelected = ModeType::Swap;

    void InitLevelDetail(int levelIndex);
    void ClickPlay(int mastery);
    void ChooseSize(int size);
    void ChooseSizeBack();
    void ClickBackToGame();
    void ClickUnlockCoins();
    void ClickUnlockHalfPrice();
    void ClickSaveToGallery();
    void NeedCoins();
    // The half-price video's reward for the level on show when it was asked
    // for. A declined or unavailable video is RewardedVideo's to handle: the
    // video button stays disabled until the panel is filled again.
    void OnRewardGranted(int levelIndex);

    // "best 1:05 · 12,400" for a won entry, "not won yet" otherwise.
    static std::string BestText(const PlayStatistics* stats);

protected:
    GameCore& Core() const override;
    const char* LogName() const override { return "Level detail"; }

private:
    void FillPlay(const Level& level, int coins);
    void FillBest(int index);
    // Spends `price`, unlocks the level, refreshes the map and logs the sink
    // and (once per level) the unlock's progression event.
    void Unlock(int index, int price, const char* itemId);
};
