#pragma once
// The one way a panel offers a rewarded video. Every offer plays at the
// placement "HELPER" and follows the same steps:
//   - not ready: the panel's video button is made non-interactive (unless
//     the offer keeps it) and nothing is shown;
//   - granted (the SDK's reward callback, never earlier): the panel's own
//     grant runs, then "AdView:Rewarded:<event>", "AdView:Rewarded" and
//     "AdView" are logged and the postback "rewarded_video_complete" is sent;
//   - declined: the button is made non-interactive (unless kept);
//   - unavailable after the show: the same, and the offer's log line, if it
//     has one, goes to the error log with severity "info".
// The SDK ignores the reward type and value it reports; the grant is the
// panel's own fixed reward. The outcome reaches the panel only while the
// panel still exists: a panel destroyed during the video gets nothing. Only
// the first answer to a show counts.

#include <functional>
#include <string>

#include "engine/Handle.h"

namespace eng {
class Button;
class Component;
}  // namespace eng

class GameCore;

struct VideoOffer {
    std::string eventName;         // "HalfPrice", "DoubleWin", ...
    std::string unavailableLog;    // "Reward Unavailable - Level Detail"; empty: none
    eng::Button* button = nullptr;  // the panel's video button; may be null
    // The coin store's video stays usable whatever happens; the win panel's
    // button is not disabled when no video is ready.
    bool keepButtonWhenNotReady = false;
    bool keepButtonAfterFailure = false;
    // Pick-a-chest logs "AdView:Rewarded:<event>" after the two general events.
    bool namedEventLast = false;
};

class RewardedVideo {
public:
    static constexpr const char* kPlacement = "HELPER";

    // Whether the SDK has a video ready at the placement.
    static bool Ready(GameCore& core);
    // Offers the video for `owner` (the panel); returns false when none was
    // ready. `grant` runs on the granted callback only.
    static bool Offer(GameCore& core, eng::Component& owner, VideoOffer offer, std::function<void()> grant);
};
