/*
 * Carries a coin purchase through two asynchronous store calls, purchase and consume, and adds the
 * coins when the second is settled. Buy leads through OnPurchaseAnswer, Journal and StartConsume
 * to OnConsumeAnswer and Credit; Reconcile joins that path at StartConsume, or goes straight to
 * Credit for a token already consumed. Two guards work together: consuming_ stops a second consume
 * within this run, and the journal in the saved record stops a second credit across runs. The
 * journal is read through GamePersistence::current, so a record must be loaded before Buy's
 * answers arrive or Reconcile runs.
 */
#include "store/CoinPurchases.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/Debug.h"
#include "platform/Ads.h"
#include "platform/Preferences.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"
#include "store/Analytics.h"

namespace {

// Looked up afresh at each call, so it follows whichever record is current. The reference is live:
// adding or erasing an entry invalidates iterators into it.
std::vector<PurchaseInFlight>& JournalOf() { return GamePersistence::current->purchasesInFlight; }

// Coins never wrap round: a balance at the top of an int stays there.
int AddCoins(int balance, int coins) {
    // The limit is subtracted first because balance + coins could itself overflow. With a 32-bit
    // int and 30000000 coins, any balance above 2117483647 gives 2147483647. This relies on coins
    // not being negative.
    return balance > std::numeric_limits<int>::max() - coins ? std::numeric_limits<int>::max() : balance + coins;
}

// An empty message leaves the bare reason with no trailing colon; "Failed to Consume" with
// "timeout" gives "Failed to Consume: timeout".
std::string WithMessage(const char* reason, const std::string& message) {
    return message.empty() ? std::string(reason) : std::string(reason) + ": " + message;
}

}  // namespace

// Built once and kept until the program ends, so pointers from Find and references handed to the
// events stay valid.
const std::array<CoinProduct, 5>& CoinPurchases::Products() {
    // Coins and display prices as the settings give them (COIN_PURCHASE_COUNTS / AMOUNTS).
    static const std::array<CoinProduct, 5> kProducts{{{"coins1", 400000, "0.99", 99},
                                                      {"coins2", 1000000, "1.99", 199},
                                                      {"coins3", 3000000, "4.99", 499},
                                                      {"coins4", 10000000, "9.99", 999},
                                                      {"coins5", 30000000, "19.99", 1999}}};
    return kProducts;
}

const CoinProduct* CoinPurchases::Find(std::string_view id) {
    for (const CoinProduct& p : Products())
        if (p.id == id) return &p;
    return nullptr;
}

// self_ is a shared box holding this object's address. Store callbacks keep only a weak pointer to
// the box, so a pending answer does not keep it alive.
CoinPurchases::CoinPurchases(eng::IAdsSdk& store, eng::IPreferences& prefs, Events events)
    : store_(store), prefs_(prefs), events_(std::move(events)), self_(std::make_shared<CoinPurchases*>(this)) {}

// Emptying the box covers a callback that has locked it and so keeps it alive past this
// destructor: it then reads null instead of a stale address.
CoinPurchases::~CoinPurchases() { *self_ = nullptr; }

bool CoinPurchases::Journalled(const std::string& token) const {
    const auto& journal = JournalOf();
    return std::any_of(journal.begin(), journal.end(), [&](const PurchaseInFlight& p) { return p.token == token; });
}

// Empty when the token is not in the journal.
std::string CoinPurchases::ProductOf(const std::string& token) const {
    for (const PurchaseInFlight& p : JournalOf())
        if (p.token == token) return p.productId;
    return {};
}

void CoinPurchases::Buy(const std::string& productId) {
    if (!store_.PurchasesSupported()) {
        Analytics::LogError("warning", "InApp Purchase not supported: " + productId);
        if (events_.failed) events_.failed(kNotReadyReason);
        return;
    }
    // The answer may come after this object is gone, so the callback captures the weak box, not
    // this, and its own copy of productId.
    std::weak_ptr<CoinPurchases*> self = self_;
    store_.Purchase(productId, [self, productId](eng::PurchaseAnswer answer) {
        auto alive = self.lock();
        if (!alive || !*alive) return;
        (*alive)->OnPurchaseAnswer(productId, answer.outcome == eng::PurchaseOutcome::Bought, answer.receipt.token,
                                   answer.receipt.productId, answer.message);
    });
}

void CoinPurchases::OnPurchaseAnswer(const std::string& askedFor, bool bought, const std::string& token,
                                     const std::string& productId, const std::string& message) {
    // The journal, the consume and the check for repeats are all keyed by the token, so a sale
    // without one takes the failure path below.
    if (bought && token.empty()) {
        Analytics::LogError("error", "The store sold " + askedFor + " without a purchase token; it cannot be consumed");
        bought = false;
    }
    if (!bought) {
        Analytics::LogError("warning", "Failed to Purchase: " + askedFor);
        if (events_.failed) events_.failed(WithMessage(kPurchaseFailedReason, message));
        return;
    }
    // A receipt answered again is the same purchase: it is journalled and
    // consumed once, and never again once it is consumed.
    if (consuming_.count(token) || Journalled(token) || store_.IsConsumed(token)) {
        eng::Debug::Log("CoinPurchases: the purchase " + token + " was answered again; it is settled once");
        return;
    }
    // A mismatch is only logged. If coins1 was asked for and the receipt says coins3, coins3 is
    // journalled and 3000000 coins are credited.
    if (productId != askedFor)
        Analytics::LogError("warning", "The store sold " + productId + " for a purchase of " + askedFor +
                                           "; the receipt's product is credited");
    // Journalling has to come first: Credit learns the product from the journal alone and gives
    // nothing for a token it cannot find there, even if the store answers from inside the consume
    // call.
    Journal(token, productId);
    StartConsume(token, false);
}

void CoinPurchases::Journal(const std::string& token, const std::string& productId) {
    // Keeps each token to one entry, so Reconcile can pass in receipts that an earlier run has
    // journalled already.
    if (Journalled(token)) return;
    JournalOf().push_back({token, productId});
    // On disk before the consume: a consume the record has not heard of could be lost.
    SaveLoad::Save(prefs_);
    prefs_.FlushSync();
}

void CoinPurchases::StartConsume(const std::string& token, bool atStartUp) {
    // insert reports false when the token is already in the set, so a consume under way is not
    // sent again. The token goes in before the call so that an immediate answer finds it to erase.
    if (!consuming_.insert(token).second) return;
    std::weak_ptr<CoinPurchases*> self = self_;
    store_.Consume(token, [self, token, atStartUp](bool ok, std::string message) {
        auto alive = self.lock();
        if (!alive || !*alive) return;
        (*alive)->OnConsumeAnswer(token, ok, message, atStartUp);
    });
}

void CoinPurchases::OnConsumeAnswer(const std::string& token, bool ok, const std::string& message, bool atStartUp) {
    // Removed on success and failure alike; left in the set, the token would block a later
    // StartConsume.
    consuming_.erase(token);
    // A consume that failed because the store had consumed the token already
    // (an answer lost with an earlier run) still credits it.
    if (ok || store_.IsConsumed(token)) {
        Credit(token, atStartUp);
        return;
    }
    // Still found after a failure, since only Credit removes a token from the journal.
    const std::string productId = ProductOf(token);
    Analytics::LogError("warning", "Failed to Consume: " + productId);
    // The store still holds the purchase unconsumed; the next start consumes and credits it.
    if (!atStartUp && events_.failed) events_.failed(WithMessage(kConsumeFailedReason, message));
}

void CoinPurchases::Credit(const std::string& token, bool atStartUp) {
    auto& journal = JournalOf();
    auto it = std::find_if(journal.begin(), journal.end(), [&](const PurchaseInFlight& p) { return p.token == token; });
    // A missing entry means the token was settled before, which makes a second call for the same
    // token harmless.
    if (it == journal.end()) {
        eng::Debug::Log("CoinPurchases: the purchase " + token + " is credited already");
        return;
    }
    // Copied out because the erase below destroys the entry that it points to.
    const std::string productId = it->productId;
    journal.erase(it);
    GamePersistence& save = *GamePersistence::current;
    const CoinProduct* product = Find(productId);
    // A product outside the table grants nothing and raises no event, but its token still leaves
    // the journal and that removal is saved.
    if (!product) {
        Analytics::LogError("warning", "Unknown Consume Success: " + productId);
        SaveLoad::Save(prefs_);
        return;
    }
    // Any of the five products turns adverts off, whatever its size.
    save.adsRemoved = true;
    save.totalCoins = AddCoins(save.totalCoins, product->coins);
    SaveLoad::Save(prefs_);
    // Told last, so the owner finds the new balance already in the record.
    if (events_.credited) events_.credited(*product, token, atStartUp);
}

void CoinPurchases::Reconcile() {
    if (!store_.PurchasesSupported()) {
        if (!JournalOf().empty())
            eng::Debug::Log("CoinPurchases: " + std::to_string(JournalOf().size()) +
                            " purchase(s) wait for a store that supports purchases");
        return;
    }
    const std::vector<eng::PurchaseReceipt> unconsumed = store_.UnconsumedPurchases();
    // Covers a run that stopped after the sale but before its receipt was journalled.
    for (const eng::PurchaseReceipt& r : unconsumed) Journal(r.token, r.productId);
    // A copy, because Credit erases from the live journal and would invalidate the loop's
    // iterators. StartConsume can lead there too if the store answers at once.
    const std::vector<PurchaseInFlight> journal = JournalOf();
    for (const PurchaseInFlight& p : journal) {
        bool held = std::any_of(unconsumed.begin(), unconsumed.end(),
                                [&](const eng::PurchaseReceipt& r) { return r.token == p.token; });
        if (held) {
            // The true marks an earlier run's purchase: a credit is reported as settled at
            // start-up, and a failed consume is logged without calling events_.failed.
            StartConsume(p.token, true);
        } else if (store_.IsConsumed(p.token)) {
            // The consume went through earlier but its credit was never saved, so only the credit
            // is left to do.
            Credit(p.token, true);
        } else {
            // Kept: nothing is dropped that a store may still settle.
            Analytics::LogError("warning", "The store holds no purchase " + p.token + " of " + p.productId +
                                               "; it stays in the journal");
        }
    }
}
