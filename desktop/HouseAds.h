#pragma once
// The desktop "house" SDK. A rewarded video is a full-screen sponsor card
// with a countdown: the reward is granted when the countdown ends and the
// player collects it, declined when the card is closed early. Interstitials
// and the offer wall are the same card without a reward. Every call and
// event is appended as one JSON line to "<dataDir>/ads-events.jsonl".
//
// Purchases go through a sandbox store. By default a purchase brings up a
// sheet, a card like the sponsor card with the product, its coins and price
// and three buttons: buy, cancel, and decline payment (a payment that
// fails). The purchase mode can instead answer every purchase at once
// (approve, decline, cancel) or say purchases are not supported (off).
//
// The store keeps its purchases, bought and consumed, by token, in
// "<dataDir>/sandbox-store.json", written durably (platform/DurableFile.h)
// before it answers: a purchase is on disk before the game hears of it, and
// a consume before the game is told it succeeded. A game killed at any
// moment finds them again, as a real store redelivers what it sold. A store
// file that cannot be read is kept aside as "<file>.unreadable-<stamp>" and
// the store starts empty.
//
// The cards are canvases drawn on top of the active scene; the SDK needs the
// engine for that, which the engine hands it (Attach). Until then videos
// answer Unavailable and the sheet cannot come up (its purchases fail).

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Handle.h"
#include "platform/Ads.h"

namespace eng {

class Engine;
class GameObject;

class HouseAds : public IAdsSdk {
public:
    explicit HouseAds(std::filesystem::path dataDir);
    ~HouseAds() override;

    void Attach(Engine& engine) override { engine_ = &engine; }

    bool IsRewardedVideoReady(const std::string& placement) override;
    void ShowRewardedVideo(const std::string& placement, std::function<void(VideoResult)> done) override;
    bool IsInterstitialReady(const std::string& placement) override;
    void ShowInterstitial(const std::string& placement) override;
    void ShowOfferwall() override;
    void LogEvent(const std::string& name, const std::map<std::string, std::string>& params) override;
    bool PurchasesSupported() override { return purchaseMode != PurchaseMode::Off; }
    void Purchase(const std::string& productId, std::function<void(PurchaseAnswer)> done) override;
    void Consume(const std::string& token, std::function<void(bool, std::string)> done) override;
    std::vector<PurchaseReceipt> UnconsumedPurchases() override;
    bool IsConsumed(const std::string& token) override;
    void SetProducts(std::vector<StoreProduct> products) override { products_ = std::move(products); }
    void Poll() override;

    // How a purchase is answered: on the sheet by a player or a script, at
    // once by the sandbox (tests), or not at all (purchases not supported).
    enum class PurchaseMode { Sheet, Approve, Decline, Cancel, Off };
    PurchaseMode purchaseMode = PurchaseMode::Sheet;
    // The setting's words: "sheet", "approve", "decline", "cancel", "off".
    static std::optional<PurchaseMode> PurchaseModeNamed(std::string_view name);
    static constexpr const char* kPurchaseModeWords = "sheet, approve, decline, cancel or off";

    const std::filesystem::path& storePath() const { return storePath_; }

    const std::filesystem::path& logPath() const { return logPath_; }
    // Seconds a card counts down before it can be collected or closed.
    float rewardedSeconds = 5;
    float interstitialSeconds = 3;
    // The card on screen (null when none).
    GameObject* card() const;

    // Names of the card's objects (scripts tap them by name).
    static constexpr const char* kCardName = "HouseAdCard";
    static constexpr const char* kCollectButton = "HouseAdCollect";
    static constexpr const char* kCloseButton = "HouseAdClose";
    static constexpr const char* kSheetName = "HouseStoreSheet";
    static constexpr const char* kBuyButton = "HouseStoreBuy";
    static constexpr const char* kCancelButton = "HouseStoreCancel";
    static constexpr const char* kDeclineButton = "HouseStoreDecline";

private:
    friend class SponsorCard;
    friend class PurchaseSheet;
    struct StoredPurchase {
        PurchaseReceipt receipt;
        bool consumed = false;
    };
    void Append(const std::string& kind, const std::map<std::string, std::string>& params);
    void ShowCard(const std::string& kind, const std::string& placement, float seconds, bool rewarded,
                  std::function<void(VideoResult)> done);
    void ShowSheet(const StoreProduct& product, std::function<void(PurchaseAnswer)> done);
    // Sells `productId` (on disk first) or fails, and answers at the next Poll.
    void Complete(const std::string& productId, PurchaseOutcome outcome, std::function<void(PurchaseAnswer)> done);
    void LoadStore();
    bool SaveStore(std::string& error);
    const StoreProduct* ProductNamed(const std::string& id) const;
    StoredPurchase* Stored(const std::string& token);
    void Later(std::function<void()> answer) { pending_.push_back(std::move(answer)); }

    Engine* engine_ = nullptr;
    std::filesystem::path logPath_;
    std::ofstream log_;
    Handle<GameObject> card_;  // the sponsor card or the sheet; null once it is destroyed
    std::filesystem::path storePath_;
    std::vector<StoredPurchase> stored_;
    std::vector<StoreProduct> products_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace eng
