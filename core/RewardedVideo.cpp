/*
 * Starts a rewarded video and turns the SDK's answer into a grant, a disabled button or a log
 * line. A true result from Offer says only that a show was requested; the outcome comes through
 * the callback, which can outlive the panel and therefore holds handles instead of raw pointers.
 */
#include "core/RewardedVideo.h"

#include <memory>

#include "core/GameCore.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "platform/Ads.h"

bool RewardedVideo::Ready(GameCore& core) { return core.engine().ads().IsRewardedVideoReady(kPlacement); }

bool RewardedVideo::Offer(GameCore& core, eng::Component& owner, VideoOffer offer, std::function<void()> grant) {
    eng::Handle<eng::Button> button(offer.button);
    // Only ever turns the button off; a missing or destroyed button is passed over.
    auto disable = [button](bool keep) {
        if (eng::Button* b = button.get(); b && !keep) b->interactable = false;
    };
    if (!Ready(core)) {
        disable(offer.keepButtonWhenNotReady);
        return false;
    }
    eng::Handle<eng::Component> panel(&owner);
    eng::Handle<GameCore> coreHandle(&core);
    // One show, one outcome: an SDK that answers twice cannot grant twice.
    auto answered = std::make_shared<bool>(false);
    core.engine().ads().ShowRewardedVideo(
        kPlacement, [panel, coreHandle, offer, disable, answered, grant = std::move(grant)](eng::VideoResult result) {
            // The flag sits behind a shared pointer so that copies of the callback see the same
            // answer.
            if (*answered) return;
            *answered = true;
            GameCore* c = coreHandle.get();
            // Must stay ahead of the switch: the grant is the panel's own code and may use the
            // panel.
            if (!panel.get() || !c) return;
            switch (result) {
                case eng::VideoResult::Granted: {
                    if (grant) grant();
                    const std::string named = "AdView:Rewarded:" + offer.eventName;
                    if (!offer.namedEventLast) c->LogCustomEvent(named);
                    c->LogCustomEvent("AdView:Rewarded");
                    c->LogCustomEvent("AdView");
                    if (offer.namedEventLast) c->LogCustomEvent(named);
                    c->SendInfluenceMobileEvent("rewarded_video_complete");
                    break;
                }
                case eng::VideoResult::Declined: disable(offer.keepButtonAfterFailure); break;
                case eng::VideoResult::Unavailable:
                    disable(offer.keepButtonAfterFailure);
                    if (!offer.unavailableLog.empty()) c->LogError("info", offer.unavailableLog);
                    break;
            }
        });
    return true;
}
