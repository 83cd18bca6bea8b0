// The one rewarded-video offer every panel makes, against the scripted SDK
// in the real main scene: what happens to the panel's button, when the
// grant runs, and what is logged and sent.

#include <gtest/gtest.h>

#include "core/RewardedVideo.h"
#include "engine/Debug.h"
#include "engine/UI.h"
#include "testkit/GameLaunch.h"
#include "testkit/TempDir.h"

namespace {

// Runs the rewarded-video offer from a bare panel inside the launched game and checks what each
// answer leaves behind. A test picks the answer through videoReady or videoResult on the ads
// object, makes the offer, steps the engine so that the answer arrives, then looks at the button,
// the grants, the events and the captured log. The fixture lives for a whole test, so loops over
// cases must put back what an earlier case changed.
struct Panel : eng::Component {};

class RewardedVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here makes GoogleTest skip the test body, so no test goes on with the
        // null panel and button.
        ASSERT_TRUE(game.ReachMainScene());
        game.engine->Step(1.0f / 60);
        eng::GameObject* go = game.engine->scene().CreateObject("VideoPanel");
        panel = go->AddComponent<Panel>();
        button = game.engine->scene().CreateObject("buttonVideo", go)->AddComponent<eng::Button>();
    }
    // Offers the video and lets the SDK answer on the next frame.
    bool OfferAndAnswer(VideoOffer offer) {
        // Callers leave the button out of their braces; the offer comes by value, so filling it in
        // here touches only this copy.
        offer.button = button;
        bool shown = RewardedVideo::Offer(game.core(), *panel, offer, [this] {
            // The count is taken at the moment the grant runs, so the text itself records whether
            // events had been logged by then.
            granted.push_back("grant with " + std::to_string(game.ads->events.size()) + " events logged");
        });
        // The return value was fixed before this step: true means the offer went ahead, not that a
        // reward was granted.
        game.engine->Step(1.0f / 60);
        return shown;
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& e : game.ads->events) names.push_back(e.name);
        return names;
    }
    void ClearEvents() { game.ads->events.clear(); }

    TempDir dir;
    // Must stay below dir: members are built in declaration order and destroyed in reverse, so the
    // directory exists before the game takes its path and outlasts it.
    GameLaunch game{dir.path, AMBERTILES_DATA_DIR};
    Panel* panel = nullptr;
    eng::Button* button = nullptr;
    std::vector<std::string> granted;
};

TEST_F(RewardedVideoTest, NotReadyDisablesTheButtonWithoutShowing) {
    struct Case {
        bool keep;
        bool interactable;
    };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        // The first case ends with the button disabled, so without this the second would fail even
        // if the offer left the button alone.
        button->interactable = true;
        game.ads->videoReady = false;
        ClearEvents();
        eng::LogCapture log;
        EXPECT_FALSE(OfferAndAnswer({.eventName = "HalfPrice",
                                     .unavailableLog = "Reward Unavailable - Level Detail",
                                     .keepButtonWhenNotReady = c.keep}));
        // Gives a late callback time to show itself before the checks that nothing happened.
        game.engine->StepSeconds(0.2f);
        EXPECT_EQ(button->interactable, c.interactable);
        EXPECT_FALSE(log.Contains("Reward Unavailable")) << "the SDK was not asked to show";
        EXPECT_TRUE(granted.empty());
        EXPECT_TRUE(Events().empty());
    }
}

TEST_F(RewardedVideoTest, GrantedRunsTheGrantThenLogsAndSends) {
    struct Case {
        // Moves only the event with the name in it: from first place to last, while the other two
        // keep their order.
        bool namedLast;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {false, {"AdView:Rewarded:DoubleWin", "AdView:Rewarded", "AdView"}},
        {true, {"AdView:Rewarded", "AdView", "AdView:Rewarded:DoubleWin"}},  // the pick-a-chest order
    };
    for (const Case& c : cases) {
        granted.clear();
        ClearEvents();
        eng::LogCapture log;
        // Calls Offer directly, because OfferAndAnswer would already have stepped the frame and
        // hidden whether the grant ran too early.
        ASSERT_TRUE(RewardedVideo::Offer(game.core(), *panel,
                                         {.eventName = "DoubleWin", .button = button, .namedEventLast = c.namedLast},
                                         [this] { granted.push_back("grant"); }));
        EXPECT_TRUE(granted.empty()) << "nothing is granted before the SDK's callback";
        game.engine->Step(1.0f / 60);
        EXPECT_EQ(granted, std::vector<std::string>{"grant"});
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(log.Count("Send to InfluenceMobile: rewarded_video_complete"), 1);
        EXPECT_TRUE(button->interactable) << "the grant decides about the button";
    }
    // The grant comes before the events.
    granted.clear();
    // The last case left three events behind; uncleared, the text below would read "grant with 3
    // events logged" even with the order right.
    ClearEvents();
    OfferAndAnswer({.eventName = "HalfPrice"});
    EXPECT_EQ(granted, std::vector<std::string>{"grant with 0 events logged"});
}

TEST_F(RewardedVideoTest, DeclinedAndUnavailableGrantNothing) {
    struct Case {
        eng::VideoResult result;
        const char* unavailableLog;
        // Serves twice: as keepButtonAfterFailure in the offer and as the button state expected
        // afterwards.
        bool keep;
        const char* logLine;  // empty: none
    };
    const Case cases[] = {
        {eng::VideoResult::Declined, "Reward Unavailable - Spinner", false, ""},
        {eng::VideoResult::Declined, "", true, ""},  // the coin store's video stays usable
        {eng::VideoResult::Unavailable, "Reward Unavailable - Spinner", false,
         "LogError: info : Reward Unavailable - Spinner"},
        {eng::VideoResult::Unavailable, "", false, ""},  // the play meter has no log line
    };
    for (const Case& c : cases) {
        button->interactable = true;
        game.ads->videoResult = c.result;
        ClearEvents();
        eng::LogCapture log;
        // The offer still returns true here, since declining or failing comes only with the later
        // answer.
        EXPECT_TRUE(OfferAndAnswer(
            {.eventName = "SpinAgain", .unavailableLog = c.unavailableLog, .keepButtonAfterFailure = c.keep}));
        EXPECT_EQ(button->interactable, c.keep);
        EXPECT_TRUE(granted.empty());
        EXPECT_TRUE(Events().empty());
        EXPECT_FALSE(log.Contains("rewarded_video_complete"));
        if (*c.logLine)
            EXPECT_EQ(log.Count(c.logLine), 1);
        else
            EXPECT_FALSE(log.Contains("LogError"));
    }
}

TEST_F(RewardedVideoTest, APanelGoneBeforeTheAnswerGetsNothing) {
    // Both answers are tried because they would leave different traces: a grant with its events,
    // or the unavailable line in the log.
    for (eng::VideoResult result : {eng::VideoResult::Granted, eng::VideoResult::Unavailable}) {
        game.ads->videoResult = result;
        eng::GameObject* go = game.engine->scene().CreateObject("ShortLivedPanel");
        auto* shortLived = go->AddComponent<Panel>();
        auto* itsButton = game.engine->scene().CreateObject("buttonVideo", go)->AddComponent<eng::Button>();
        ClearEvents();
        eng::LogCapture log;
        ASSERT_TRUE(RewardedVideo::Offer(game.core(), *shortLived,
                                         {.eventName = "GuessIt", .unavailableLog = "Reward Unavailable - Word",
                                          .button = itsButton},
                                         [this] { granted.push_back("grant"); }));
        // Has to fall between the offer and the next step, so that the answer finds the panel
        // gone. From here on shortLived and itsButton must not be used.
        game.engine->scene().Destroy(go);
        game.engine->StepSeconds(0.2f);
        EXPECT_TRUE(granted.empty());
        EXPECT_TRUE(Events().empty());
        EXPECT_FALSE(log.Contains("rewarded_video_complete"));
        EXPECT_FALSE(log.Contains("Reward Unavailable"));
    }
}

}  // namespace
