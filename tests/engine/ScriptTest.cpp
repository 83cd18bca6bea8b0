/*
 * Checks the script language that plays input into the engine: parsing with errors that carry line
 * numbers, turning reference points into screen points, and playing commands frame by frame. A
 * script is parsed first and then handed to a ScriptPlayer, whose BeforeFrame and AfterFrame must
 * enclose each Step. The ScriptRun fixture supplies a headless engine with a button and a slider,
 * so the tests can judge a script by its clicks, slider value, elapsed time and simulated clock.
 * When a command fails, the player keeps the error and asks the engine to quit.
 */
#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "headless/Headless.h"
#include "engine/Input.h"
#include "engine/Script.h"
#include "engine/UI.h"
#include "testkit/TempDir.h"

using namespace eng;

TEST(ScriptParse, BadLinesAreReportedWithTheirNumber) {
    // The message is compared as a prefix, so a row may leave off the end of a long one.
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\njump 3 4\n", "script line 2: unknown command 'jump'"},
        {"wait\n", "script line 1: wait needs a number"},
        {"wait -1\n", "script line 1: wait needs a number"},
        {"wait 1s\n", "script line 1: wait needs a number"},
        {"wait @goButtonPlay\n", "script line 1: wait needs a number"},
        {"wait @goButtonPlay 0\n", "script line 1: wait @Name needs the most seconds"},
        {"wait @goButtonPlay soon\n", "script line 1: wait @Name needs the most seconds"},
        {"# intro\n\ntap 10\n", "script line 3: tap needs X Y or @Name"},
        {"tap 10 2000\n", "script line 1: tap point lies outside"},
        {"tap @\n", "script line 1: tap needs X Y or @Name"},
        {"drag 0 0 100 100\n", "script line 1: drag needs X1 Y1 X2 Y2 SECONDS"},
        {"drag 0 0 100 100 0\n", "script line 1: drag needs X1 Y1 X2 Y2 SECONDS"},
        {"key home\n", "script line 1: key knows only 'key back'"},
        {"screenshot shot.jpg\n", "script line 1: screenshot needs a plain file name"},
        {"screenshot ../up.png\n", "script line 1: screenshot needs a plain file name"},
        {"screenshot sub/dir.png\n", "script line 1: screenshot needs a plain file name"},
        {"quit now\n", "script line 1: quit takes nothing after it"},
        {"clock\n", "script line 1: clock needs YYYY-MM-DDTHH:MM:SS or +N"},
        {"clock 2026-02-29T10:00:00\n", "script line 1: clock needs"},
        {"clock +\n", "script line 1: clock needs"},
        {"clock +-5\n", "script line 1: clock needs"},
        {"clock +3w\n", "script line 1: clock needs"},
        {"clock +1.5h\n", "script line 1: clock needs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto refused = Script::Parse(c.text);
        EXPECT_FALSE(refused);
        // Searching backwards from position 0 can match at the very start only, so the result is 0
        // exactly when the error begins with the message.
        EXPECT_EQ(refused.error().rfind(c.message, 0), 0u) << refused.error();
    }
}

TEST(ScriptParse, ReadsEveryCommand) {
    // Mixes in a comment, leading spaces, one Windows line ending and a last line without a
    // newline; none of these may change what is read.
    auto s = Script::Parse("# start\n  wait 1.5\ntap 540 960\ntap @goButtonPlay\r\ndrag 0 0 1080 1920 0.5\n"
                           "key back\nscreenshot title-1.png\nquit");
    ASSERT_TRUE(s) << s.error();
    using K = ScriptCommand::Kind;
    const auto& c = s->commands();
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[0].kind, K::Wait);
    EXPECT_FLOAT_EQ(c[0].seconds, 1.5f);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, K::Tap);
    EXPECT_EQ(c[1].from, (Vec2{540, 960}));
    EXPECT_EQ(c[2].kind, K::TapObject);
    EXPECT_EQ(c[2].name, "goButtonPlay");
    EXPECT_EQ(c[3].kind, K::Drag);
    EXPECT_EQ(c[3].to, (Vec2{1080, 1920}));
    EXPECT_EQ(c[4].kind, K::KeyBack);
    EXPECT_EQ(c[5].name, "title-1.png");
    EXPECT_EQ(c[6].kind, K::Quit);
    EXPECT_EQ(c[6].line, 8);
}

TEST(ScriptPoints, ReferenceTopLeftBecomesScreenBottomLeft) {
    // Reference points lie on 1080 x 1920 with y down, screen points have y up. On a 540 x 960
    // screen everything halves, and the top left corner becomes (0, 960).
    EXPECT_EQ(ReferenceToScreen({0, 0}, {540, 960}), (Vec2{0, 960}));
    EXPECT_EQ(ReferenceToScreen({1080, 1920}, {540, 960}), (Vec2{540, 0}));
    // At full size only y flips: 1920 - 480 = 1440.
    EXPECT_EQ(ReferenceToScreen({270, 480}, {1080, 1920}), (Vec2{270, 1440}));
}

namespace {

// A scripted engine on the headless back end: 540 x 960, a canvas with a
// button in its top left quarter and a slider across the bottom.
struct ScriptRun : ::testing::Test {
    // The lambda is called on the spot, because the backends hold a unique_ptr and have to be
    // filled in before they are handed to the engine.
    Engine engine{EngineDesc{.randomSeed = 1}, [] {
                      Backends b;
                      b.renderer = std::make_unique<HeadlessRenderer>(Vec2{540, 960});
                      return b;
                  }()};
    Scene& scene = engine.scene();
    int clicks = 0;
    Slider* slider = nullptr;
    int frames = 0;
    TempDir shots;  // the scripts' screenshots

    void SetUp() override {
        GameObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* b = scene.CreateObject("goButtonPlay", canvas);
        auto* rt = b->AddComponent<RectTransform>();
        // Anchored and pivoted at the top left, the button covers reference x from 0 to 540 and y
        // from 0 to 960. Taps at (100, 100) hit it, one at x 900 does not.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
        rt->sizeDelta = {540, 960};
        b->AddComponent<Image>();
        b->AddComponent<Button>()->AddListener([this] { ++clicks; });
        GameObject* s = scene.CreateObject("slider", canvas);
        auto* srt = s->AddComponent<RectTransform>();
        // The anchors span the full width, so a width delta of 0 means as wide as the canvas. The
        // height of 200 covers reference y from 1720 to 1920, where the drag at 1800 lands.
        srt->anchorMin = {0, 0};
        srt->anchorMax = {1, 0};
        srt->pivot = {0.5f, 0};
        srt->sizeDelta = {0, 200};
        s->AddComponent<Image>();
        slider = s->AddComponent<Slider>();
    }
    // Plays to the end (or a failure) and returns the player.
    ScriptPlayer Play(const std::string& text) {
        auto script = Script::Parse(text);
        EXPECT_TRUE(script) << script.error();
        ScriptPlayer player(std::move(*script), shots.path);
        // The limit stops a script that never finishes, after about 16.7 seconds of engine time.
        // The count stays in frames for tests that check how long a script took.
        for (frames = 0; frames < 1000 && !player.finished(); ++frames) {
            // Input must be queued before Step for that same frame to see it.
            player.BeforeFrame(engine);
            engine.Step(1.0f / 60);
            player.AfterFrame(engine);
        }
        return player;
    }
};

}  // namespace

TEST_F(ScriptRun, TapsGoThroughTheInputQueueToTheButton) {
    auto player = Play("tap 100 100\ntap 900 100\ntap @goButtonPlay\n");
    EXPECT_TRUE(player.error().empty());
    EXPECT_EQ(clicks, 2);  // the second tap lands beside the button
}

TEST_F(ScriptRun, WaitsCountEngineTime) {
    float clickedAt = -1;
    scene.Find("goButtonPlay")->GetComponent<Button>()->AddListener([&] { clickedAt = engine.time().time; });
    Play("wait 0.5\ntap 100 100\n");
    // Pressed in the first frame after the wait, released in the next.
    EXPECT_NEAR(clickedAt, 0.5f + 2.0f / 60, 1e-4f);
}

// A wait for an object ends in the frame it shows up, and fails the script
// (naming it) when it has not come by the time given.
TEST_F(ScriptRun, WaitsForAnObjectUntilItComesOrTheTimeIsUp) {
    GameObject* late = scene.CreateObject("goLate", scene.Find("Canvas"));
    late->SetActive(false);
    float tappedAt = -1;
    scene.Find("goButtonPlay")->GetComponent<Button>()->AddListener([&] { tappedAt = engine.time().time; });
    // Driven by hand instead of through Play, because the object has to appear in the middle of
    // the run: frame 15 at 60 frames a second is 0.25 seconds.
    ScriptPlayer player(*Script::Parse("wait @goLate 2\ntap 100 100\n"), shots.path);
    for (int frame = 0; frame < 200 && !player.finished(); ++frame) {
        if (frame == 15) late->SetActive(true);  // a quarter second in
        player.BeforeFrame(engine);
        engine.Step(1.0f / 60);
        player.AfterFrame(engine);
    }
    EXPECT_TRUE(player.error().empty()) << player.error();
    EXPECT_NEAR(tappedAt, 0.25f + 2.0f / 60, 1e-3f);  // pressed in its first frame, released in the next

    LogCapture log;
    auto missing = Play("wait @goNever 0.5\ntap 100 100\n");
    EXPECT_EQ(missing.error().rfind("script line 1: no active object named 'goNever' after 0.5", 0), 0u)
        << missing.error();
    // The engine's clock runs on from the first script, so the half second of waiting is added to
    // the time that one took: about 0.82 in all.
    EXPECT_NEAR(engine.time().time, 0.25f + 4.0f / 60 + 0.5f, 0.1f);
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(ScriptRun, DragsMoveOverTheirTime) {
    Play("drag 0 1800 540 1800 0.25\n");
    // The drag ends at reference x 540 of 1080, half way along the slider.
    EXPECT_NEAR(slider->value(), 0.5f, 0.02f);
    // Released at the end of the drag, in its own frame.
    ASSERT_EQ(engine.input().touchCount(), 1);
    EXPECT_EQ(engine.input().GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(frames, 17);  // press, 15 moves over a quarter second, release
}

TEST_F(ScriptRun, BackKeyIsHeldForOneFrame) {
    bool sawBack = false;
    ScriptPlayer player(*Script::Parse("key back\nwait 0.1\n"), shots.path);
    for (int i = 0; i < 10; ++i) {
        player.BeforeFrame(engine);
        engine.Step(1.0f / 60);
        player.AfterFrame(engine);
        // Gathered over all frames, since the key counts as newly pressed in one frame only; by
        // the third frame it must be up again.
        sawBack = sawBack || engine.input().GetKeyDown(KeyCode::Escape);
        if (i == 2) {
            EXPECT_FALSE(engine.input().GetKey(KeyCode::Escape));
        }
    }
    EXPECT_TRUE(sawBack);
}

TEST_F(ScriptRun, MissingObjectsStopTheScriptWithTheirLine) {
    LogCapture log;
    auto player = Play("wait 0.1\ntap @goNowhere\ntap 100 100\n");
    EXPECT_EQ(player.error(), "script line 2: no active object named 'goNowhere'");
    EXPECT_TRUE(engine.quitRequested());
    // The third line would have hit the button, so 0 clicks show that nothing runs after the
    // failure.
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptRun, ScreenshotsWithoutPixelsAreLoggedNotFatal) {
    LogCapture log;
    auto player = Play("screenshot a.png\nquit\n");
    // The quit request below would also follow a failure; the empty error is what shows that the
    // script reached its own quit.
    EXPECT_TRUE(player.error().empty());
    EXPECT_TRUE(player.screenshots().empty());
    EXPECT_TRUE(log.Contains("a.png not written"));
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(ScriptRun, WorldObjectsAreTappedThroughTheirCamera) {
    GameObject* camObj = scene.CreateObject("Camera");
    camObj->transform().localPosition = {0, 0, -10};
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 5;
    GameObject* piece = scene.CreateObject("Piece 7");
    piece->transform().localPosition = {0, 2.5f, 0};
    auto p = ScreenPointOf(engine, *piece);
    ASSERT_TRUE(p);
    // An orthographic size of 5 shows 10 units over 960 pixels, or 96 per unit. So 2.5 units up is
    // 480 + 240 = 720, and x stays in the middle at 270.
    EXPECT_NEAR(p->x, 270, 1e-3f);
    EXPECT_NEAR(p->y, 720, 1e-3f);
    // A layer no screen camera draws cannot be aimed at.
    cam->cullingMask = 1;
    piece->layer = 3;
    EXPECT_FALSE(ScreenPointOf(engine, *piece));
}

TEST_F(ScriptRun, ClockLinesSetAndMoveTheSimulatedClock) {
    // The fixture sets only a renderer, so this is the engine's default device; a cast to a
    // reference throws if it is of another type.
    auto& device = dynamic_cast<HeadlessDevice&>(engine.device());
    Play("clock 2028-02-28T23:30:00\nclock +30m\n");
    // Half an hour past 23:30 crosses midnight, and 2028 is a leap year, so the day is February
    // 29.
    EXPECT_EQ(device.now, (LocalDateTime{2028, 2, 29, 0, 0, 0}));
    Play("clock +1d\nclock +90\nclock +2h\n");
    // The clock goes on from the first script: a day leads to March 1, a bare 90 counts as seconds
    // and gives 00:01:30, and two hours make it 02:01:30.
    EXPECT_EQ(device.now, (LocalDateTime{2028, 3, 1, 2, 1, 30}));
}
