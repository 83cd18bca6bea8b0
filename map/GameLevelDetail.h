#pragma once
// The panel that opens when a level holder is tapped. For a locked level it
// offers the unlock for coins, or for half the price after a rewarded video,
// or (when even half is out of reach) the way to more coins; for an unlocked
// level it shows the picture and the stars earned, starts the level in one
// of the three modes (swap asks for a size first) and offers to save the
// picture to the gallery for coins. Unlocking is the only way a level
// becomes playable.

#include <cstdint>

#include "core/BasicCanvasFader.h"
#include "core/GameSettings.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

class GameMapModel;

class GameLevelDetail : public BasicCanvasFader, public eng::Wired {
public:
    const char* WiringName() const override { return "GameLevelDetail"; }
    std::vector<eng::Wire> Wires() const override;

    static int UnlockPrice(int levelIndex) {
        return GameSettings::BASE_LEVEL_COST + GameSettings::LEVEL_MULTIPLIER_COST * levelIndex;
    }
    static int HalfPrice(int levelIndex) { return UnlockPrice(levelIndex) / 2; }

    // Wired by the scene.
    GameMapModel* model = nullptr;
    eng::Text* goTitle = nullptr;
    eng::GameObject* star1 = nullptr;
    eng::GameObject* star2 = nullptr;
    eng::GameObject* star3 = nullptr;
    eng::Image* levelImage = nullptr;
    eng::Button* buttonPlaySwap = nullptr;
    eng::Button* buttonPlayFlip = nullptr;
    eng::Button* buttonPlayRotate = nullptr;
    eng::Button* buttonSaveToGallery = nullptr;
    eng::Text* textGallerySave = nullptr;
    eng::GameObject* textInGallery = nullptr;
    eng::Button* buttonBackToGame = nullptr;
    eng::Button* buttonUnlockCoins = nullptr;
    eng::Text* textUnlockCoins = nullptr;
    eng::Button* buttonUnlockVideo = nullptr;
    eng::Text* textUnlockVideo = nullptr;
    eng::Text* textCostLarge = nullptr;
    eng::GameObject* panelPurchase = nullptr;
    eng::GameObject* panelPlay = nullptr;
    eng::GameObject* panelNoCoins = nullptr;
    eng::GameObject* panelChooseSize = nullptr;
    eng::Image* characterImage = nullptr;

    // Run-time state.
    int levelIndex = 0;  // the saved level shown: levels[levelIndex]
    bool tapsAllowed = false;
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
    void OnRewardGranted();
    void OnRewardDeclined();
    void OnRewardUnavailable();
};
