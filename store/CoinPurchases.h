#pragma once
// The coin store's purchases as plain logic, with no scene: the five
// products, and each purchase from buy to credit, credited exactly once.
//
// A purchase takes two steps through the platform's store (platform/Ads.h).
// Buy asks the store to sell a product. When the store answers with a
// receipt, the receipt's token and product are journalled in the saved
// record (purchasesInFlight) and written through to disk before the store
// is asked to consume the token. When the consume succeeds, one save credits
// the receipt's product (its coins, and adverts off for good) and takes the
// token out of the journal.
//
// So whatever moment the game is stopped at, the record holds either the
// token uncredited or the credit without the token. At the next start
// Reconcile journals what the store still holds unconsumed and consumes it,
// and credits the journalled tokens the store has consumed already. A token
// is credited only while it is journalled and crediting removes it, so a
// repeated, late or out-of-order answer never credits twice.
//
// The product credited is the receipt's, not the one last asked for, so two
// purchases under way at once each credit their own product.
//
// The owner (the game core) is told of credits and failures through Events
// and shows them; log lines go through the analytics' LogError.

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace eng {
class IAdsSdk;
class IPreferences;
}  // namespace eng

struct CoinProduct {
    std::string_view id;     // as registered with the store: "coins1" ...
    int coins = 0;           // granted
    std::string_view price;  // as the store panel shows it: "0.99"
    int cents = 0;           // the price in cents, for the postback and the business event
};

class CoinPurchases {
public:
    struct Events {
        // `product` was credited for the purchase `token` (the record is
        // saved); atStartUp: a purchase of an earlier run, settled at start-up.
        std::function<void(const CoinProduct& product, const std::string& token, bool atStartUp)> credited;
        // A purchase of this run credited nothing; the reason is shown to the player.
        std::function<void(const std::string& reason)> failed;
    };

    // The five products, in the store's order.
    static const std::array<CoinProduct, 5>& Products();
    // Null for an id that is none of the five.
    static const CoinProduct* Find(std::string_view id);

    static constexpr const char* kNotReadyReason = "The purchase service is not ready";
    static constexpr const char* kPurchaseFailedReason = "Failed to Purchase";
    static constexpr const char* kConsumeFailedReason = "Failed to Consume";

    CoinPurchases(eng::IAdsSdk& store, eng::IPreferences& prefs, Events events);
    ~CoinPurchases();
    CoinPurchases(const CoinPurchases&) = delete;
    CoinPurchases& operator=(const CoinPurchases&) = delete;

    // Starts a purchase; without purchase support it fails at once.
    void Buy(const std::string& productId);
    // At start-up: settles the purchases an earlier run left between buy and credit.
    void Reconcile();

private:
    void OnPurchaseAnswer(const std::string& askedFor, bool bought, const std::string& token,
                          const std::string& productId, const std::string& message);
    // Journals the token (written through) unless it is already.
    void Journal(const std::string& token, const std::string& productId);
    void StartConsume(const std::string& token, bool atStartUp);
    void OnConsumeAnswer(const std::string& token, bool ok, const std::string& message, bool atStartUp);
    void Credit(const std::string& token, bool atStartUp);
    bool Journalled(const std::string& token) const;
    std::string ProductOf(const std::string& token) const;

    eng::IAdsSdk& store_;
    eng::IPreferences& prefs_;
    Events events_;
    std::set<std::string> consuming_;  // tokens whose consume is under way
    // The store's answers reach this object only while it lives.
    std::shared_ptr<CoinPurchases*> self_;
};
