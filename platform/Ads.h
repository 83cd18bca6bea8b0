#pragma once
// The advertising, purchase and analytics SDK as the game sees it. The
// desktop "house" SDK shows a sponsor card for videos, sells through a
// sandbox store with a purchase sheet and appends events to a log file as
// JSON lines.
//
// Purchases come in two steps, as a real store sells consumables: Purchase
// answers with a receipt (a purchase token unique to this purchase and the
// product bought) or an outcome that sold nothing; Consume spends a token and
// answers whether it did. A store keeps what was bought and not consumed and
// gives it back after a crash (UnconsumedPurchases), and knows which tokens
// it has consumed. Every answer comes later, on the main thread, from Poll;
// each call gets exactly one answer.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

class Engine;

enum class VideoResult { Granted, Declined, Unavailable };

struct PurchaseReceipt {
    std::string token;      // unique to one purchase; what Consume spends
    std::string productId;  // what the store sold
    bool operator==(const PurchaseReceipt&) const = default;
};

// A product as the game registers it with the store: what a purchase sheet shows.
struct StoreProduct {
    std::string id;
    std::string title;  // "3,000,000 coins"
    std::string price;  // "4.99"
};

enum class PurchaseOutcome { Bought, Failed, Cancelled };

struct PurchaseAnswer {
    PurchaseOutcome outcome = PurchaseOutcome::Failed;
    PurchaseReceipt receipt;  // filled when Bought
    std::string message;      // why, when not Bought
};

class IAdsSdk {
public:
    virtual ~IAdsSdk() = default;
    virtual bool IsRewardedVideoReady(const std::string& placement) = 0;
    virtual void ShowRewardedVideo(const std::string& placement, std::function<void(VideoResult)> done) = 0;
    virtual bool IsInterstitialReady(const std::string& placement) = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual void ShowOfferwall() = 0;
    virtual void LogEvent(const std::string& name, const std::map<std::string, std::string>& params) = 0;
    virtual bool PurchasesSupported() = 0;
    virtual void Purchase(const std::string& productId, std::function<void(PurchaseAnswer)> done) = 0;
    virtual void Consume(const std::string& token, std::function<void(bool ok, std::string message)> done) = 0;
    // What was bought and not yet consumed, oldest first.
    virtual std::vector<PurchaseReceipt> UnconsumedPurchases() = 0;
    virtual bool IsConsumed(const std::string& token) = 0;
    // The products the game sells, as its store knows them. A phone's store
    // has them from its own catalogue; the desktop's sandbox shows them on
    // its purchase sheet and sells only these.
    virtual void SetProducts(std::vector<StoreProduct> products) {}
    virtual void Poll() {}
    // Called once by the engine that owns this back end, when it is built;
    // an SDK that draws into the scene or asks the engine for time keeps it.
    virtual void Attach(Engine& engine) {}
};

}  // namespace eng
