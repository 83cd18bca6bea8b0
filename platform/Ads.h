#pragma once
// The advertising, purchase and analytics SDK as the game sees it. The
// desktop "house" SDK shows a sponsor card for videos, completes purchases in
// a sandbox store and appends events to a log file as JSON lines.

#include <functional>
#include <map>
#include <string>

namespace eng {

class Engine;

enum class VideoResult { Granted, Declined, Unavailable };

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
    virtual void Purchase(const std::string& productId, std::function<void(bool ok, std::string error)> done) = 0;
    virtual void Consume(const std::string& productId) = 0;
    virtual void Poll() {}
    // Called once by the engine that owns this back end, when it is built;
    // an SDK that draws into the scene or asks the engine for time keeps it.
    virtual void Attach(Engine& engine) {}
};

}  // namespace eng
