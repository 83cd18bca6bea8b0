#pragma once
// The in-level powerup bank: the coin balance in a piggy bank, and the
// price and stock of the hint, the swap and the super swap, one unit sold
// per tap on a powerup's picture or its buy button. A purchase spends the
// coins and saves the record at once, counts the balance down to what is
// left and shakes the piggy bank; with too few coins it opens the coin store
// instead. A powerup not unlocked yet cannot be bought and shows no stock.
// Opening and closing the bank (and the coin store closing over it) are the
// controller's (play/PuzzlePick.cpp).

#include <string>
#include <vector>

#include "core/BasicCanvasFader.h"
#include "engine/Math.h"
#include "engine/UI.h"
#include "engine/Wiring.h"
#include "play/PanelShake.h"

class GamePersistence;
class PuzzleLogic;

// Powerup indices as the buttons pass them: 1 swap, 2 super swap, any other the hint.
int PowerupPrice(int index);
// The stock of powerup `index` in the record, and whether it is unlocked.
int& PowerupStock(GamePersistence& save, int index);
bool PowerupUnlocked(const GamePersistence& save, int index);

class GamePowerupShop : public BasicCanvasFader, public eng::Wired {
public:
    const char* WiringName() const override { return "GamePowerupShop"; }
    std::vector<eng::Wire> Wires() const override;

    // Wired by the scene.
    PuzzleLogic* model = nullptr;
    eng::Text* textPowerupHintCost = nullptr;
    eng::Text* textPowerupSwapCost = nullptr;
    eng::Text* textPowerupSuperSwapCost = nullptr;
    eng::Text* textPowerupHintCount = nullptr;
    eng::Text* textPowerupSwapCount = nullptr;
    eng::Text* textPowerupSuperSwapCount = nullptr;
    eng::Text* textBank = nullptr;
    eng::GameObject* piggieBank = nullptr;
    eng::Button* buttonPowerupHint = nullptr;
    eng::Button* buttonPowerupSwap = nullptr;
    eng::Button* buttonPowerupSuperSwap = nullptr;
    eng::Button* buttonPurchaseHint = nullptr;
    eng::Button* buttonPurchaseSwap = nullptr;
    eng::Button* buttonPurchaseSuperSwap = nullptr;

    // Fills the bank (the balance 12 digits wide) and opens it.
    void Init();
    // The three stock labels from the record.
    void Refresh();
    void ClickBuyPowerup(int index);
    // The piggy bank back at rest, 4 s after a purchase.
    void ResetBank();
    void ClickOpenShop();
    void ClickClose();
    // The way out has been taken: false unless the bank is open; otherwise it fades out.
    bool Close();
    bool IsOpen() const { return open_; }

protected:
    void Update() override;

private:
    struct Row {
        eng::Text* cost;
        eng::Text* count;
        eng::Button* picture;
        eng::Button* buy;
    };
    // The powerups' rows in index order: hint, swap, super swap.
    std::vector<Row> Rows() const;
    void StepCountDown();

    int currentCoins = 0;
    int targetCoins = 0;
    int coinJumpAmount = 1;
    eng::Vec3 originalBankPosition;
    float timeSinceCurrencyUpdate = 0;

    PanelShake shakeView_;
    bool open_ = false;
};
