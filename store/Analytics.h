#pragma once
// What the game reports and where: custom events go to the advertising SDK's
// event log; postbacks are HTTP GET requests to an outside user-acquisition
// service, one routine per request, polled once per frame and never
// blocking it. A few postbacks are in flight at once, in the order they were
// sent; the rest wait their turn, up to a bound past which a postback is
// dropped and counted, so that a server that never answers holds neither
// frames nor memory. The resource and business hooks report nothing. The one-time
// flags that keep funnel and level events from repeating live in the saved
// record (logVars, logLevelCompletion).
//
// GameCore owns one Analytics and forwards its analytics operations here.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Routine.h"

namespace eng {
class IAdsSdk;
class IWebClient;
class IPreferences;
}  // namespace eng

class Analytics {
public:
    struct Context {
        eng::IAdsSdk* ads = nullptr;
        eng::IWebClient* web = nullptr;
        // The store the one-time flags are saved to with the record.
        eng::IPreferences* prefs = nullptr;
        // Base address of the postback service ("http://host:port" or an
        // HTTPS root); empty: postbacks are logged and not sent.
        std::string postbackRoot;
        // Read when each postback starts.
        std::function<std::string()> packageName;
        std::function<std::optional<std::string>()> advertisingId;
    };

    static constexpr const char* kPostbackPath = "/api/v1/postbacks/global";
    static constexpr const char* kNetworkId = "larkspindle";

    // How many postbacks run and wait at once, and how long one may take.
    struct PostbackLimits {
        int inFlight = 4;
        int waiting = 64;
        double timeoutSeconds = 10;
    };

    explicit Analytics(Context context) : Analytics(std::move(context), PostbackLimits{}) {}
    Analytics(Context context, PostbackLimits limits)
        : context_(std::move(context)), postbacks_(std::make_shared<PostbackQueue>(limits)) {}

    void LogCustomEvent(const std::string& eventName, int value = 0);
    // "progression_" + ww + "_" + lll for a global level index.
    void LogProgression(const std::string& status, int levelIndex, const std::string& progressionType, int value);
    static std::string ProgressionEventName(int levelIndex);
    // Level start and end in the mode of index `mastery` (0 Swap, 1 Flip, 2 Rotate).
    void LogLevelStart(int levelIndex, int mastery);
    void LogLevelEnd(int levelIndex, int mastery, int score, int stars);
    void LogResource(const std::string& flowType, const std::string& itemType, const std::string& itemId, int amount,
                     const std::string& currency);
    void LogBusinessEvent(const std::string& currency, int amount, const std::string& itemType, const std::string& itemId,
                          const std::string& cartType, const std::string& receipt, const std::string& signature);
    static void LogError(const std::string& severity, const std::string& text);
    // Logs a funnel step once per saved record (flag logVars[index]), then saves.
    void LogFunnelOnce(int logVarIndex, const std::string& eventName);

    // The postback address for an event (empty when no root is set).
    std::string PostbackUrl(const std::string& trackingEvent) const;
    // The postback routine: one request, waited for across frames.
    eng::Routine SendEvent(std::string trackingEvent);

    static std::string ConvertIntToPaddedString(int count, int countPadZeros);

    const Context& context() const { return context_; }
    void SetPostbackRoot(std::string root) { context_.postbackRoot = std::move(root); }
    // Postbacks sent and not yet answered, waiting for their turn, and dropped.
    int PostbacksInFlight() const { return postbacks_->inFlight; }
    int PostbacksWaiting() const { return static_cast<int>(postbacks_->waiting.size()); }
    int PostbacksDropped() const { return postbacks_->dropped; }

private:
    // Shared with the routines, which may end after the Analytics that started them.
    struct PostbackQueue {
        explicit PostbackQueue(PostbackLimits l) : limits(l) {}
        PostbackLimits limits;
        int inFlight = 0, dropped = 0;
        std::deque<uint64_t> waiting;  // tickets, the oldest first
        uint64_t nextTicket = 0;
    };
    Context context_;
    std::shared_ptr<PostbackQueue> postbacks_;
};
