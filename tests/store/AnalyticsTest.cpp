// Analytics: event names, one-time flags, and postbacks sent to a real
// HTTP server on 127.0.0.1 while the frame loop keeps stepping.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "headless/Headless.h"
#include "platform/Preferences.h"
#include "desktop/WebClient.h"
#include "save/SaveLoad.h"
#include "store/Analytics.h"
#include "store/LocalNotificationHandler.h"
#include "testkit/LocalHttpServer.h"
#include "testkit/SilentServer.h"

namespace {

// Both widths here are minimums that pad with zeros and never cut digits: 7 at width 2 gives "07",
// while 123 at width 2 stays "123". Zero is padded like any other number, so 0 at width 3 is
// "000".
TEST(Analytics, PaddedNumbersAndProgressionNames) {
    struct Pad {
        int count, zeros;
        const char* text;
    };
    for (Pad p : {Pad{7, 2, "07"}, Pad{123, 2, "123"}, Pad{5, 0, "5"}, Pad{0, 3, "000"}, Pad{42, 10, "0000000042"}})
        EXPECT_EQ(Analytics::ConvertIntToPaddedString(p.count, p.zeros), p.text) << p.count << "," << p.zeros;
    struct Progression {
        int level;
        const char* name;
    };
    // In each case the first number equals the level divided by 20, rounded down, and padded to
    // two digits; the second is the level itself padded to three. Level 47 gives 47 / 20 = 2, so
    // "progression_02_047", and level 20 is the first to give 1. Level 1234 gives 61 and outgrows
    // the three digits without being cut.
    for (Progression p : {Progression{5, "progression_00_005"}, Progression{47, "progression_02_047"},
                          Progression{123, "progression_06_123"}, Progression{20, "progression_01_020"},
                          Progression{1234, "progression_61_1234"}})
        EXPECT_EQ(Analytics::ProgressionEventName(p.level), p.name);
}

// Runs the logger against a memory store and scripted adverts, so a test can compare what was sent
// with what was saved. The one-time flags live in the record behind GamePersistence::current,
// which is static and outlasts a test, so SetUp makes a new game each time. The logger keeps
// pointers to the store and the adverts; both are declared before it so that they are built first
// and destroyed last.
class AnalyticsFlags : public ::testing::Test {
protected:
    void SetUp() override {
        SaveLoad::CreateNewGame(store, 5);
        // Creating the game may flush too; starting from zero makes the counts below those of the
        // logging calls alone.
        store.flushes = 0;
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (auto& e : ads.events) names.push_back(e.name);
        return names;
    }
    eng::MemoryPreferences store;
    eng::ScriptedAds ads;
    Analytics analytics{{.ads = &ads, .prefs = &store}};
};

// The second argument picks the flag, so the second call is dropped although its score differs
// from the first. Mode 2 has its own flag and is sent, under the same event name because the name
// carries just the level. Two accepted calls make two flushes; the repeat writes nothing.
TEST_F(AnalyticsFlags, LevelEndIsLoggedOncePerMode) {
    analytics.LogLevelEnd(12, 0, 500, 0);
    analytics.LogLevelEnd(12, 0, 900, 0);
    analytics.LogLevelEnd(12, 2, 900, 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"level_end_12", "level_end_12"}));
    EXPECT_EQ(store.flushes, 2);
    EXPECT_TRUE(GamePersistence::current->logLevelCompletion[12].masteriesComplete[2]);
}

// A start sets its flag and flushes but sends no event. The repeated start finds the flag set and
// does not flush again, so the count stays at 1.
TEST_F(AnalyticsFlags, LevelStartOnlyRecordsAndSaves) {
    analytics.LogLevelStart(3, 1);
    analytics.LogLevelStart(3, 1);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(GamePersistence::current->logLevelCompletion[3].masteriesStarted[1]);
    EXPECT_EQ(store.flushes, 1);
    analytics.LogLevelStart(999, 0);  // past the record: ignored, no crash
    EXPECT_EQ(store.flushes, 1);
}

TEST_F(AnalyticsFlags, AShortLevelLogIsLeftAloneNotOverrun) {
    // A record that was not mended on load (the load extends these lists).
    auto& item = GamePersistence::current->logLevelCompletion[4];
    // One started flag and no completed flags remain, so index 2 below is past the first list and
    // index 1 past the second. Neither call may grow a list, send an event or flush.
    item.masteriesStarted.resize(1);
    item.masteriesComplete.clear();
    analytics.LogLevelStart(4, 2);
    analytics.LogLevelEnd(4, 1, 300, 0);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(store.flushes, 0);
    // The bound is checked for the index asked for, not for the whole list: index 0 still fits in
    // the shortened list and is recorded.
    analytics.LogLevelStart(4, 0);
    EXPECT_TRUE(item.masteriesStarted[0]);
}

// The number selects the flag in logVars and the text is the event's name. The flag is in the
// saved record, so the step counts as sent for as long as that record is used.
TEST_F(AnalyticsFlags, FunnelStepIsSentOncePerRecord) {
    analytics.LogFunnelOnce(1, "FirstPlayFunnel:Init");
    analytics.LogFunnelOnce(1, "FirstPlayFunnel:Init");
    EXPECT_EQ(Events(), (std::vector<std::string>{"FirstPlayFunnel:Init"}));
    EXPECT_TRUE(GamePersistence::current->logVars[1]);
}

TEST(Analytics, ErrorsAndNotificationHooksWriteTheirLines) {
    eng::LogCapture log;
    Analytics::LogError("warning", "low on something");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"LogError: warning : low on something"}));

    // The hooks schedule nothing; on a phone they say where a scheduler would take over.
    struct Case {
        const char* platform;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Desktop",
         {"LocalNotificationHandler::LoadDailyNotification", "LocalNotificationHandler::LoadSpinnerNotification"}},
        {"Android",
         {"LocalNotificationHandler::LoadDailyNotification", "Loaded for Android",
          "LocalNotificationHandler::LoadSpinnerNotification", "Loaded for Android"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        // A capture of its own for each platform, so the exact comparison below sees just this
        // case's lines. ResetFourDayNotification adds none on either platform.
        eng::LogCapture hooks;
        LocalNotificationHandler notifications(c.platform);
        notifications.ResetFourDayNotification();
        notifications.LoadDailyNotification();
        notifications.LoadSpinnerNotification();
        EXPECT_EQ(hooks.Lines(), c.lines);
    }
}

// An engine with the real curl client, and a component to own routines.
class Postbacks : public ::testing::Test {
protected:
    // Adds no behaviour: SendEvent returns a routine, and a component in the scene is needed to
    // start it, step it with the frames and stop it.
    struct Owner : eng::Component {};
    void SetUp() override {
        owner = engine.scene().CreateObject("Owner")->AddComponent<Owner>();
    }
    // Builds a logger with neither adverts nor preferences, which is enough for postbacks. It
    // borrows the fixture's web client, so it must not be used after the engine is gone.
    Analytics Make(std::string root, std::optional<std::string> adId = "ad-123",
                   Analytics::PostbackLimits limits = {}) {
        Analytics::Context c;
        c.web = &engine.web();
        c.postbackRoot = std::move(root);
        c.packageName = [] { return std::string("com.ambertiles.glimmerdell"); };
        // Captured by value, because the function is called after Make has returned and its
        // parameter is gone.
        c.advertisingId = [adId] { return adId; };
        return Analytics(c, limits);
    }
    // Values go in exactly as given, so a caller must pass them already percent-encoded. The
    // server matches on the whole string, which makes the order of the parameters part of what is
    // tested.
    std::string Query(const std::string& adId, const std::string& event) {
        return std::string(Analytics::kPostbackPath) + "?network_id=larkspindle&offer_id=com.ambertiles.glimmerdell" +
               "&advertising_id=" + adId + "&event=" + event;
    }
    // The transfer runs on a real socket: step frames until it lands (bounded
    // by wall time, never by sleeping).
    bool StepUntilDone(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until) {
            engine.Step(1.0f / 60);
            std::this_thread::yield();
        }
        // Asked once more because the last step may have finished the work just as the time ran
        // out. The condition therefore runs again after it has come true and must bear being
        // repeated.
        return done();
    }
    // The backends are filled in by a function called on the spot, since the web client has to be
    // in place when the engine is constructed.
    eng::Engine engine{{}, [] {
                           eng::Backends b;
                           b.web = eng::MakeWebClient();
                           return b;
                       }()};
    Owner* owner = nullptr;
    LocalHttpServer server;
};

TEST_F(Postbacks, ReachTheServerWithTheExactPathAndQuery) {
    std::string path = Query("ad-123", "level_complete_5");
    server.Serve(path, "accepted");
    Analytics analytics = Make(server.Url(""));
    eng::LogCapture log;
    owner->StartCoroutine(analytics.SendEvent("level_complete_5"));
    ASSERT_TRUE(StepUntilDone([&] { return log.Contains("Event Send Complete"); }));
    EXPECT_EQ(server.Hits(path), 1);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Send to InfluenceMobile: level_complete_5",
                                                     "Event Send Complete: accepted"}));
}

TEST_F(Postbacks, ValuesArePercentEncodedAndAMissingIdIsEmpty) {
    // An unescaped "&" would end the event's value and start a parameter named x, so the space,
    // "&" and "=" become %20, %26 and %3D. Without an advertising id the parameter stays in the
    // query with an empty value.
    std::string path = Query("", "odd%20name%26x%3D1");
    server.Serve(path, "ok");
    Analytics analytics = Make(server.Url("/"), std::nullopt);  // a trailing slash on the root is dropped
    eng::LogCapture log;
    owner->StartCoroutine(analytics.SendEvent("odd name&x=1"));
    ASSERT_TRUE(StepUntilDone([&] { return log.Contains("Event Send Complete: ok"); }));
    EXPECT_EQ(server.Hits(path), 1);
}

TEST_F(Postbacks, HttpErrorGivesExactlyOneLine) {
    std::string path = Query("ad-123", "spinner_spun");
    server.Serve(path, LocalHttpServer::Response{500, "boom"});
    Analytics analytics = Make(server.Url(""));
    eng::LogCapture log;
    owner->StartCoroutine(analytics.SendEvent("spinner_spun"));
    ASSERT_TRUE(StepUntilDone([&] { return log.Count("LogError") > 0; }));
    // Half a second more of frames gives a second line, such as a completion after the error, the
    // chance to appear before the exact comparison.
    engine.StepSeconds(0.5f);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Send to InfluenceMobile: spinner_spun",
                                                     "LogError: error : Unable to Send Event[ spinner_spun]: HTTP 500"}));
}

TEST_F(Postbacks, FramesKeepSteppingWhileARequestHangs) {
    std::string path = Query("ad-123", "word_guessed");
    // The last field holds the answer back until Release is called.
    server.Serve(path, LocalHttpServer::Response{200, "slow answer body", true});
    Analytics analytics = Make(server.Url(""));
    eng::LogCapture log;
    owner->StartCoroutine(analytics.SendEvent("word_guessed"));
    int before = engine.time().frameCount;
    engine.StepSeconds(2);
    // Two seconds at 60 frames a second are 120 frames; 119 leaves room for one lost to rounding.
    EXPECT_GE(engine.time().frameCount - before, 119);
    EXPECT_FALSE(log.Contains("Event Send Complete"));
    server.Release();
    ASSERT_TRUE(StepUntilDone([&] { return log.Contains("Event Send Complete: slow answer body"); }));
}

// An empty root turns sending off. The event is still announced in the log, followed by a line
// saying it was not sent, and this does not count as an error.
TEST_F(Postbacks, WithoutARootNothingIsSent) {
    Analytics analytics = Make("");
    eng::LogCapture log;
    owner->StartCoroutine(analytics.SendEvent("review_clicked"));
    engine.StepSeconds(0.2f);
    EXPECT_TRUE(log.Contains("Send to InfluenceMobile: review_clicked"));
    EXPECT_TRUE(log.Contains("not sent: review_clicked"));
    EXPECT_FALSE(log.Contains("LogError"));
}

TEST_F(Postbacks, AbandonedRoutineAbortsItsRequest) {
    std::string path = Query("ad-123", "x");
    server.Serve(path, LocalHttpServer::Response{200, "never finished body", true});
    Analytics analytics = Make(server.Url(""));
    eng::LogCapture log;
    auto id = owner->StartCoroutine(analytics.SendEvent("x"));
    engine.StepSeconds(0.3f);
    // Stopped while the answer is still held, so the release that follows has no routine to report
    // to. The frames after it would show a late completion or an error; giving up a request must
    // log neither.
    owner->StopCoroutine(id);
    server.Release();
    engine.StepSeconds(0.5f);
    EXPECT_FALSE(log.Contains("Event Send Complete"));
    EXPECT_FALSE(log.Contains("LogError"));
}

TEST_F(Postbacks, ASilentServerHoldsAFewAtOnceTimesThemOutAndDropsPastTheWaitingLine) {
    SilentServer silent;
    Analytics analytics = Make(silent.Url(), "ad-123", {.inFlight = 4, .waiting = 10, .timeoutSeconds = 0.3});
    eng::LogCapture log;
    for (int i = 0; i < 100; ++i) owner->StartCoroutine(analytics.SendEvent("e" + std::to_string(i)));
    // No frame has been stepped yet, so each routine has claimed its place, joined the line or
    // been dropped within StartCoroutine. That gives e0 to e3 in flight, e4 to e13 waiting and e14
    // to e99 dropped: 100 - 4 - 10 = 86.
    EXPECT_EQ(analytics.PostbacksDropped(), 86) << "four take their places, ten wait, the rest are dropped";
    EXPECT_EQ(log.Count("LogError: warning : Postback queue full (10 waiting); dropped e"), 86);
    EXPECT_TRUE(log.Contains("dropped e99, 86 dropped so far"));
    int most = 0;
    ASSERT_TRUE(StepUntilDone([&] {
        // Sampled after each frame as a side effect of the wait, to show that waiting postbacks
        // move up without the limit of four being passed.
        most = std::max(most, analytics.PostbacksInFlight());
        return analytics.PostbacksInFlight() + analytics.PostbacksWaiting() == 0;
    }));
    EXPECT_EQ(most, 4);
    EXPECT_EQ(log.Count("LogError: error : Unable to Send Event[ e"), 14) << "each timed out";
    // The boundary of the line: e13 is the last one accepted and e14 the first one dropped. The
    // closing bracket keeps a shorter name from matching a longer one.
    EXPECT_TRUE(log.Contains("Unable to Send Event[ e13]"));
    EXPECT_FALSE(log.Contains("Unable to Send Event[ e14]"));
}

TEST_F(Postbacks, TheOldestGoFirstAndAnAbandonedOneLeavesTheLine) {
    // Held answers keep the first two places occupied for as long as the test needs to look at the
    // line.
    for (int i = 0; i < 4; ++i) server.Serve(Query("ad-123", "e" + std::to_string(i)), {200, "held answer", true});
    Analytics analytics = Make(server.Url(""), "ad-123", {.inFlight = 2, .waiting = 10, .timeoutSeconds = 10});
    eng::LogCapture log;
    std::vector<eng::RoutineId> ids;
    for (int i = 0; i < 4; ++i) ids.push_back(owner->StartCoroutine(analytics.SendEvent("e" + std::to_string(i))));
    // The two in flight may reach the server in either order; the other two wait.
    ASSERT_TRUE(StepUntilDone(
        [&] { return server.Hits(Query("ad-123", "e0")) == 1 && server.Hits(Query("ad-123", "e1")) == 1; }));
    EXPECT_EQ(analytics.PostbacksInFlight(), 2);
    EXPECT_EQ(analytics.PostbacksWaiting(), 2);
    EXPECT_EQ(server.Hits(Query("ad-123", "e2")) + server.Hits(Query("ad-123", "e3")), 0) << "two at a time, in order";
    owner->StopCoroutine(ids[2]);  // e2 waits; its place in the line goes with it
    server.Release();
    // Three answers, from e0, e1 and e3. The last is requested after the release has freed a
    // place, so by the time it completes e2 would have had its turn if it were still in line.
    ASSERT_TRUE(StepUntilDone([&] { return log.Count("Event Send Complete: held answer") == 3; }));
    EXPECT_EQ(server.Hits(Query("ad-123", "e2")), 0);
    EXPECT_EQ(server.Hits(Query("ad-123", "e3")), 1);
    EXPECT_EQ(analytics.PostbacksInFlight() + analytics.PostbacksWaiting(), 0);
}

}  // namespace
