/*
 * Runs the coin store panel and the panel that shows how a purchase ended. The store fills its
 * labels from CoinPurchases::Products and passes purchases and closing on to core; ShowResult
 * prepares the result panel through its Init and then fades it in. Init keeps the reason and the
 * fromMap flag because the click handlers need them later, one for the support mail and the other
 * for closing. The handlers use the references listed in Wires without testing them, so these must
 * be set first.
 */
#include "store/ShopPanels.h"

#include "content/BaseGameConfig.h"
#include "core/Amounts.h"
#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "core/RewardedVideo.h"
#include "engine/Engine.h"
#include "platform/Device.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "store/CoinPurchases.h"

// --- the store ---------------------------------------------------------------

std::vector<eng::Wire> GameShopPanel::Wires() const {
    std::vector<eng::Wire> wires = {{"core", core}, {"buttonWatchVideo", buttonWatchVideo},
                                    {"goPurchaseResultPanel", goPurchaseResultPanel}};
    // Folds the label pairs into one flag, so a single unset label marks the whole group as
    // missing. The index runs over textCoins, so textPurchase must be at least as long.
    bool texts = true;
    for (size_t i = 0; i < textCoins.size(); ++i) texts = texts && textCoins[i] && textPurchase[i];
    wires.push_back({"textCoins1..5, textPurchase1..5", texts});
    return wires;
}

void GameShopPanel::Init() {
    // The loop follows the product table, so both label arrays need an entry for each of its five
    // products.
    const auto& products = CoinPurchases::Products();
    for (size_t i = 0; i < products.size(); ++i) {
        textCoins[i]->text = FormatAmount(products[i].coins);
        textPurchase[i]->text = std::string(products[i].price);
    }
}

void GameShopPanel::PurchaseProduct(const std::string& id) { core->PurchaseProduct(id); }

void GameShopPanel::ClickBackToGame() { core->ClickCloseShop(); }

void GameShopPanel::WatchVideo() {
    VideoOffer offer{.eventName = "StoreGrind",
                     .unavailableLog = "Reward Unavailable - Shop",
                     .button = buttonWatchVideo,
                     .keepButtonWhenNotReady = true,
                     .keepButtonAfterFailure = true};
    // The coins are added inside the callback, not on the click. It looks up the current record
    // when it runs, and saves before the coin display is refreshed.
    RewardedVideo::Offer(*core, *this, offer, [this] {
        GamePersistence& save = *GamePersistence::current;
        save.totalCoins += GameSettings::COIN_WATCH_VIDEO_AMOUNT;
        SaveLoad::Save(engine().prefs());
        core->modelMap->UpdateCoinDisplay(true, true);
    });
}

void GameShopPanel::OpenStore() {
    // The labels are refilled at each opening, before the panel fades in.
    Init();
    FadePanel(true);
}

void GameShopPanel::CloseStore() {
    // Closing a store that is not open does nothing, so no fade-out starts on an inactive panel.
    if (gameObject().activeSelf()) FadePanel(false);
}

void GameShopPanel::ShowResult(int coins, const std::string& failReason, bool fromMap) {
    // Init goes first so that the panel does not fade in with the previous purchase's text.
    goPurchaseResultPanel->Init(coins, failReason, fromMap);
    goPurchaseResultPanel->FadePanel(true);
}

void GameShopPanel::CloseResult() {
    if (goPurchaseResultPanel->gameObject().activeSelf()) goPurchaseResultPanel->FadePanel(false);
}

// --- the result of a purchase ------------------------------------------------

std::vector<eng::Wire> PurchaseResultPanel::Wires() const {
    return {{"core", core},
            {"goResultText", goResultText},
            {"textFailReason", textFailReason},
            {"successPanel", successPanel},
            {"failPanel", failPanel},
            {"characterImage", characterImage}};
}

void PurchaseResultPanel::Init(int amountPurchased, const std::string& failReason, bool fromMap) {
    coinsPurchased = amountPurchased;
    errorReason = failReason;
    fromLevelMap = fromMap;
    core->SetAnimatingCharacter(characterImage);
    // The amount alone decides: zero or less shows the failure side with failReason, and a
    // positive amount leaves failReason undisplayed. Only the visible side's text is rewritten.
    const bool success = amountPurchased > 0;
    successPanel->SetActive(success);
    failPanel->SetActive(!success);
    if (success)
        goResultText->text = std::to_string(amountPurchased) + " coins have been added to your stash!";
    else
        textFailReason->text = failReason;
}

void PurchaseResultPanel::ClickBackToGame() { core->ClickClosePurchaseResult(fromLevelMap); }

void PurchaseResultPanel::ClickEmailUs() {
    const std::string link = SupportLink(core->gameConfig->SUPPORT_EMAIL, core->gameConfig->EditionName(), errorReason);
    if (link.empty())
        core->LogError("warning", "Not writing to support: the edition gives no plain e-mail address (\"" +
                                      core->gameConfig->SUPPORT_EMAIL + "\")");
    else
        engine().device().OpenURL(link);
    // Runs whether or not a link was opened, so the panel closes even when the address is refused.
    core->ClickClosePurchaseResult(fromLevelMap);
}

// Percent-encodes byte by byte, keeping only letters, digits and - _ . ~ as they are; a space
// becomes %20.
std::string PurchaseResultPanel::MyEscapeURL(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that a byte above 127 cannot become a negative index into kHex. A two-byte
    // UTF-8 character gives two escapes, such as %C3%A9.
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits come first, then the low four: ':' is 0x3A, so indexes 3 and 10
            // give "%3A".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

namespace {
// local@domain with the few characters an address needs: nothing that could
// end the address or start a header of the link.
bool IsPlainEmailAddress(const std::string& address) {
    auto at = address.find('@');
    // Requires exactly one '@' with something on both sides of it.
    if (at == std::string::npos || at == 0 || at + 1 >= address.size() || address.find('@', at + 1) != std::string::npos)
        return false;
    for (size_t i = 0; i < address.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(address[i]);
        // A '+' passes only before the '@', and i == at lets the '@' itself through. Characters
        // such as '?', '&' and '%' fail, as do spaces and line breaks.
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
                  c == '_' || (c == '+' && i < at) || i == at;
        if (!ok) return false;
    }
    // The search starts at the '@', so a dot in the local part alone is not enough.
    return address.find('.', at) != std::string::npos;
}
}  // namespace

std::string PurchaseResultPanel::SupportLink(const std::string& address, const std::string& gameTitle,
                                             const std::string& reason) {
    // The address goes into the link unescaped, so it is checked first; the empty result tells
    // ClickEmailUs to log instead of opening anything. Subject and body are escaped, which turns
    // the line break after "Error Details:" into %0D%0A.
    if (!IsPlainEmailAddress(address)) return {};
    return "mailto:" + address + "?subject=" + MyEscapeURL(gameTitle + ": purchase error") +
           "&body=" + MyEscapeURL("Error Details:\r\n" + reason);
}
