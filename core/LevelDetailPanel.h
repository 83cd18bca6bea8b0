#pragma once
// What the map's and classic mode's level detail panels have in common: the
// title, the mascot, the picture, the three sub-panels (play, purchase, too
// few coins) with the unlock offer and the gallery offer, and the checked
// spending behind them. Each panel fills its own play panel around these,
// and refreshes its own screen after a purchase.

#include <string>
#include <vector>

#include "core/BasicCanvasFader.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

class GameCore;
class Level;

class LevelDetailPanel : public BasicCanvasFader, public eng::Wired {
public:
    // Wired by the scene.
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

    // Run-time state.
    int levelIndex = 0;  // the saved level shown: levels[levelIndex]
    bool tapsAllowed = false;

protected:
    virtual GameCore& Core() const = 0;
    // The panel's name in the warnings it logs ("Level detail").
    virtual const char* LogName() const = 0;

    // The wires of the parts above, for the panel's own list.
    std::vector<eng::Wire> SharedWires() const;
    // The saved level by index, looked up afresh each time (the record can be
    // replaced); null, with a warning, for an index the record does not hold.
    Level* SavedLevel(int index) const;
    // All three sub-panels hidden.
    void ResetPanels();
    // A locked level's offer at `price`, or at `half` after a video; the way
    // to more coins when even half is out of reach.
    void FillPurchase(int coins, int price, int half);
    // The picture of the level shown and the gallery offer beneath it.
    void FillPictureAndGallery(const Level& level, int coins);
    // Spends `price` on unlocking the level and saves; false, with a warning
    // and nothing spent, when it is unlocked already or not affordable.
    bool SpendOnUnlock(int index, int price);
    // The unlock's progression event, sent once per level.
    void LogFirstUnlock(int index);
    // Spends the gallery price on the level shown and saves; false, with a
    // warning and nothing spent, when it cannot be bought now.
    bool SpendOnGallery();
    void Warn(const std::string& what) const;
};
