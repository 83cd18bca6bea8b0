/*
 * Turns a tap on a powerup into spent coins, one more unit in stock and an animated bank. The
 * saved record holds the real balance: Init copies it into the two display counters,
 * ClickBuyPowerup changes and saves the record first, and Update then walks the label towards the
 * new balance frame by frame. Price, stock and unlock flag are looked up by one powerup index,
 * which is also the position in Rows. Purchases count only between Init and Close, which share the
 * open_ flag.
 */
#include "play/GamePowerupShop.h"

#include <algorithm>
#include <cstdlib>

#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "engine/Engine.h"
#include "engine/Shake.h"
#include "play/PuzzleLogic.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

constexpr eng::ShakeDesc kBankShake{.totalDuration = 2, .decreasePoint = 1, .angle = 16, .local = true};
// Longer than the shake's totalDuration of 2, so ResetBank puts the bank at rest after the shake
// has ended rather than during it.
constexpr float kResetBankDelay = 4;
constexpr float kCountStepSeconds = 0.01f;
constexpr int kOpeningDigits = 12;
constexpr int kCountingDigits = 10;

const char* PurchaseEvent(int index) {
    switch (index) {
        case 1: return "purchasePowerupSwap";
        case 2: return "purchasePowerupSuperSwap";
        default: return "purchasePowerupHint";
    }
}

}  // namespace

int PowerupPrice(int index) {
    switch (index) {
        case 1: return GameSettings::POWERUP_COST_SWAP;
        case 2: return GameSettings::POWERUP_COST_SUPER_SWAP;
        default: return GameSettings::POWERUP_COST_HINT;
    }
}

// Hands out a reference into the record, so the += 1 in ClickBuyPowerup changes the saved stock
// itself.
int& PowerupStock(GamePersistence& save, int index) {
    switch (index) {
        case 1: return save.boosterSwaps;
        case 2: return save.boosterSuperSwaps;
        default: return save.boosterHints;
    }
}

bool PowerupUnlocked(const GamePersistence& save, int index) {
    switch (index) {
        case 1: return save.powerupSwapUnlocked;
        case 2: return save.powerupSuperSwapUnlocked;
        default: return save.powerupHintUnlocked;
    }
}

// The position in this list is the index passed to PowerupPrice, PowerupStock and PowerupUnlocked,
// so reordering the rows would put one powerup's price and stock beside another's buttons.
std::vector<GamePowerupShop::Row> GamePowerupShop::Rows() const {
    return {{textPowerupHintCost, textPowerupHintCount, buttonPowerupHint, buttonPurchaseHint},
            {textPowerupSwapCost, textPowerupSwapCount, buttonPowerupSwap, buttonPurchaseSwap},
            {textPowerupSuperSwapCost, textPowerupSuperSwapCount, buttonPowerupSuperSwap, buttonPurchaseSuperSwap}};
}

void GamePowerupShop::Init() {
    const GamePersistence& save = *GamePersistence::current;
    currentCoins = targetCoins = save.totalCoins;
    timeSinceCurrencyUpdate = 0;
    textBank->text = GameCore::ConvertIntToPaddedString(save.totalCoins, kOpeningDigits);
    const std::vector<Row> rows = Rows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const Row& row = rows[static_cast<size_t>(i)];
        const bool unlocked = PowerupUnlocked(save, i);
        row.cost->text = std::to_string(PowerupPrice(i));
        row.picture->interactable = unlocked;
        row.buy->interactable = unlocked;
        row.count->gameObject().SetActive(unlocked);
    }
    Refresh();
    open_ = true;
}

void GamePowerupShop::Refresh() {
    GamePersistence& save = *GamePersistence::current;
    const std::vector<Row> rows = Rows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        rows[static_cast<size_t>(i)].count->text = "x" + std::to_string(PowerupStock(save, i));
}

void GamePowerupShop::ClickBuyPowerup(int index) {
    GamePersistence& save = *GamePersistence::current;
    // A locked powerup's buttons are disabled; a click that reaches here anyway buys nothing.
    if (!open_ || !PowerupUnlocked(save, index)) return;
    // Drops what is left of an earlier count-down: with the label at 430 on its way to 400, a
    // purchase for 100 counts from 400 to 300.
    currentCoins = save.totalCoins;
    const int price = PowerupPrice(index);
    if (save.totalCoins < price) {
        ClickOpenShop();
        return;
    }
    GameCore& core = *model->gameCore;
    // Coins and stock change together and are saved before any animation starts, so leaving in
    // mid-count loses nothing.
    save.totalCoins -= price;
    PowerupStock(save, index) += 1;
    core.LogCustomEvent(PurchaseEvent(index));
    SaveLoad::Save(engine().prefs());

    targetCoins = save.totalCoins;
    // A tenth of the difference per step, at least 1: from 500 to 350 it is 15 a step, while a
    // difference of 7 divides to 0 and is raised to 1, without which the count would not arrive.
    coinJumpAmount = std::max(1, std::abs((targetCoins - currentCoins) / 10));
    if (currentCoins != targetCoins) {
        // The rest is taken once, before the first of several quick
        // purchases, so overlapping shakes still bring the bank back home.
        shakeView_.Hold(*piggieBank);
        originalBankPosition = shakeView_.restLocal();
        eng::ShakeObject(*this, *piggieBank, kBankShake);
        // A second purchase restarts the wait, otherwise the first one's reset would cut the
        // second shake short.
        CancelInvoke("ResetBank");
        Invoke("ResetBank", kResetBankDelay, [this] { ResetBank(); });
    }
    core.PlaySound(GameCore::SOUND_SPEND);
    Refresh();
    core.LogResource("sink", "continuity", "purchasePowerup", price, "coins");
}

void GamePowerupShop::ResetBank() {
    piggieBank->transform().localRotation = eng::Quat::Identity();
    piggieBank->transform().localPosition = originalBankPosition;
    shakeView_.Release();
}

void GamePowerupShop::ClickOpenShop() { model->gameCore->OpenShop(); }

void GamePowerupShop::ClickClose() { model->ClickClosePowerupShop(); }

bool GamePowerupShop::Close() {
    if (!open_) return false;
    // Cleared before the fade, so a second call returns false and the fading buttons sell nothing.
    open_ = false;
    FadePanel(false);
    return true;
}

void GamePowerupShop::Update() {
    shakeView_.Follow();
    StepCountDown();
    BasicCanvasFader::Update();
}

void GamePowerupShop::StepCountDown() {
    timeSinceCurrencyUpdate += engine().time().deltaTime;
    // At most one step is taken per frame and the timer starts again from zero, so a slow frame
    // lengthens the count instead of skipping ahead.
    if (timeSinceCurrencyUpdate < kCountStepSeconds) return;
    timeSinceCurrencyUpdate = 0;
    if (currentCoins == targetCoins) return;
    if (currentCoins < targetCoins) {
        currentCoins = std::min(currentCoins + coinJumpAmount, targetCoins);
    } else {
        currentCoins -= coinJumpAmount;
        // The last step may overshoot: 398 less 10 with a target of 395 gives 388, which is set to
        // 395.
        if (currentCoins < 0 || currentCoins < targetCoins) currentCoins = targetCoins;
    }
    textBank->text = GameCore::ConvertIntToPaddedString(currentCoins, kCountingDigits);
}

std::vector<eng::Wire> GamePowerupShop::Wires() const {
    return {{"model", model},
            {"textPowerupHintCost", textPowerupHintCost},
            {"textPowerupSwapCost", textPowerupSwapCost},
            {"textPowerupSuperSwapCost", textPowerupSuperSwapCost},
            {"textPowerupHintCount", textPowerupHintCount},
            {"textPowerupSwapCount", textPowerupSwapCount},
            {"textPowerupSuperSwapCount", textPowerupSuperSwapCount},
            {"textBank", textBank},
            {"piggieBank", piggieBank},
            {"buttonPowerupHint", buttonPowerupHint},
            {"buttonPowerupSwap", buttonPowerupSwap},
            {"buttonPowerupSuperSwap", buttonPowerupSuperSwap},
            {"buttonPurchaseHint", buttonPurchaseHint},
            {"buttonPurchaseSwap", buttonPurchaseSwap},
            {"buttonPurchaseSuperSwap", buttonPurchaseSuperSwap}};
}
