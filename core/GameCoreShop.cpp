// The game core's coin store: opening it over the current screen, closing
// it back to that screen, and the purchases it starts. The purchases
// themselves (buy, consume, credit once) are store/'s CoinPurchases; the
// core shows what they end in.

#include "content/BaseGameConfig.h"
#include "core/Amounts.h"
#include "core/GameCore.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "platform/Ads.h"
#include "save/GamePersistence.h"
#include "store/CoinPurchases.h"

void GameCore::StartPurchases() {
    std::vector<eng::StoreProduct> listing;
    for (const CoinProduct& p : CoinPurchases::Products())
        listing.push_back({std::string(p.id), FormatAmount(p.coins) + " coins", std::string(p.price)});
    engine().ads().SetProducts(std::move(listing));
    CoinPurchases::Events events;
    events.credited = [this](const CoinProduct& product, const std::string& token, bool atStartUp) {
        OnConsumeSuccess(product, token, atStartUp);
    };
    events.failed = [this](const std::string& reason) { OnPurchaseFailed(reason); };
    purchases_ = std::make_unique<CoinPurchases>(engine().ads(), engine().prefs(), std::move(events));
    purchases_->Reconcile();
}

void GameCore::OpenShop() {
    // A store already up (a second way in while it shows) is only refilled.
    CancelInvoke("FinishShopClose");
    goShopCanvas->SetActive(true);
    modelShop->OpenStore();
    gameState = GameSettings::GAME_STATE_LEVEL_SELECT_SHOP;
}

void GameCore::NeedCoins() { OpenShop(); }

bool GameCore::MapUnderShop() const { return goMapCanvas->activeSelf(); }

void GameCore::TellScreenUnderShop(bool mapUnder) {
    // The store opened from the world open panel (too few coins) closes back onto it.
    if (goWorldOpenPanel && goWorldOpenPanel->activeInHierarchy())
        gameState = GameSettings::GAME_STATE_WORLD_OPEN;
    else if (modelGallery->OpenedShop())
        modelGallery->ShopClosed();
    else if (mapUnder)
        modelMap->ShopClosed();
    else if (goClassicCanvas->activeSelf())
        modelClassicMode->ShopClosed();
    else
        modelPuzzle->ShopClosed();
    Invoke("FinishShopClose", kShopCloseSeconds, [this] { FinishShopClose(); });
}

void GameCore::ClickCloseShop() {
    modelShop->CloseStore();
    PlaySound(SOUND_TAP1);
    TellScreenUnderShop(MapUnderShop());
}

void GameCore::FinishShopClose() { goShopCanvas->SetActive(false); }

void GameCore::PurchaseProduct(const std::string& id) { purchases_->Buy(id); }

void GameCore::ShowPurchaseResult(int coins, const std::string& reason) {
    // A purchase answered after the player has left the store shows nothing
    // there: its coins are in the record and on the counters all the same.
    if (gameState != GameSettings::GAME_STATE_LEVEL_SELECT_SHOP &&
        gameState != GameSettings::GAME_STATE_LEVEL_SELECT_PURCHASE_RESULT) {
        eng::Debug::Log("GameCore: a purchase ended after the store closed (" +
                        (coins > 0 ? std::to_string(coins) + " coins" : reason) + ")");
        return;
    }
    CancelInvoke("FinishShopClose");
    goShopCanvas->SetActive(true);
    modelShop->ShowResult(coins, reason, MapUnderShop());
    gameState = GameSettings::GAME_STATE_LEVEL_SELECT_PURCHASE_RESULT;
}

void GameCore::OnConsumeSuccess(const CoinProduct& product, const std::string& token, bool atStartUp) {
    const std::string cents = std::to_string(product.cents);
    SendInfluenceMobileEvent("purchase_coins_" + cents);
    LogBusinessEvent("USD", product.cents, "coins", std::string(product.id), "CoinStore", token, "");
    // At start-up no screen is up yet: the map reads the record when it opens.
    if (atStartUp) {
        eng::Debug::Log("GameCore: an earlier run's purchase " + token + " of " + std::string(product.id) +
                        " is credited");
        return;
    }
    modelMap->UpdateCoinDisplay(true, true);
    modelClassicMode->UpdateCoinDisplay(true, true);
    ShowPurchaseResult(product.coins, "Unknown");
}

void GameCore::OnPurchaseFailed(const std::string& reason) { ShowPurchaseResult(0, reason); }

void GameCore::ClickClosePurchaseResult(bool fromMap) {
    PlaySound(SOUND_TAP1);
    modelShop->CloseResult();
    modelShop->CloseStore();
    TellScreenUnderShop(fromMap);
}
