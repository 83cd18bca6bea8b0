#pragma once
// The coin store's two panels over the current screen, on the core's store
// canvas (core/GameCoreShop.cpp opens and closes them).
//
// GameShopPanel lists the five products, each with its coins (group
// separators) and price, and offers the 40000-coin rewarded video; a
// product's button starts its purchase through the core, the back button
// closes the store. It is the core's IShopController: it fills and fades
// itself and the result panel.
//
// PurchaseResultPanel reports how a purchase ended: the coins added, or the
// failure with its reason and a button that writes to support by e-mail.

#include <array>
#include <string>

#include "core/BasicCanvasFader.h"
#include "core/ScreenControllers.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

class GameCore;
class PurchaseResultPanel;

class GameShopPanel : public BasicCanvasFader, public IShopController, public eng::Wired {
public:
    const char* WiringName() const override { return "GameShopPanel"; }
    std::vector<eng::Wire> Wires() const override;

    GameCore* core = nullptr;
    // textCoins1 ... textCoins5 and textPurchase1 ... textPurchase5.
    std::array<eng::Text*, 5> textCoins{};
    std::array<eng::Text*, 5> textPurchase{};
    eng::Button* buttonWatchVideo = nullptr;
    PurchaseResultPanel* goPurchaseResultPanel = nullptr;

    void Init();
    void PurchaseProduct(const std::string& id);
    void ClickBackToGame();
    void WatchVideo();

    // IShopController.
    void OpenStore() override;
    void CloseStore() override;
    void ShowResult(int coins, const std::string& failReason, bool fromMap) override;
    void CloseResult() override;
};

class PurchaseResultPanel : public BasicCanvasFader, public eng::Wired {
public:
    const char* WiringName() const override { return "PurchaseResultPanel"; }
    std::vector<eng::Wire> Wires() const override;

    GameCore* core = nullptr;
    eng::Text* goResultText = nullptr;  // the success panel's line
    eng::Text* textFailReason = nullptr;
    eng::GameObject* successPanel = nullptr;
    eng::GameObject* failPanel = nullptr;
    eng::Image* characterImage = nullptr;

    void Init(int amountPurchased, const std::string& failReason, bool fromMap);
    void ClickBackToGame();
    void ClickEmailUs();

    // Percent-encodes every byte but letters, digits and "-_.~", so a space
    // is "%20" and no "+" is left to be read as a space.
    static std::string MyEscapeURL(const std::string& text);
    // "mailto:<address>?subject=<game>: purchase error&body=Error Details:\r\n<reason>",
    // subject and body escaped; empty when the address is not a plain e-mail address.
    static std::string SupportLink(const std::string& address, const std::string& gameTitle, const std::string& reason);

private:
    int coinsPurchased = 0;
    std::string errorReason;
    bool fromLevelMap = false;
};
