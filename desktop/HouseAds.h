#pragma once
// The desktop "house" SDK. A rewarded video is a full-screen sponsor card
// with a countdown: the reward is granted when the countdown ends and the
// player collects it, declined when the card is closed early. Interstitials
// and the offer wall are the same card without a reward. Purchases complete
// in a sandbox store on the next frame. Every call and event is appended as
// one JSON line to "<dataDir>/ads-events.jsonl".
//
// The cards are canvases drawn on top of the active scene; the SDK needs the
// engine for that, which the engine hands it (Attach). Until then videos
// answer Unavailable.

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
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
    bool PurchasesSupported() override { return true; }
    void Purchase(const std::string& productId, std::function<void(bool ok, std::string error)> done) override;
    void Consume(const std::string& productId) override;
    void Poll() override;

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

private:
    friend class SponsorCard;
    void Append(const std::string& kind, const std::map<std::string, std::string>& params);
    void ShowCard(const std::string& kind, const std::string& placement, float seconds, bool rewarded,
                  std::function<void(VideoResult)> done);

    Engine* engine_ = nullptr;
    std::filesystem::path logPath_;
    std::ofstream log_;
    Handle<GameObject> card_;  // null once the card is destroyed
    std::vector<std::function<void()>> pending_;
};

}  // namespace eng
