// The title screen's chest countdown and button fade, floating texts and
// the wave motion.

#include <gtest/gtest.h>

#include <cmath>

#include "core/GameCore.h"
#include "core/GameTextObject.h"
#include "core/TitleModel.h"
#include "core/WaveMove.h"
#include "engine/Engine.h"
#include "headless/Headless.h"
#include "engine/UI.h"
#include "save/GamePersistence.h"
#include "testkit/GameLaunch.h"
#include "testkit/TempDir.h"

namespace {

// Steps the engine by known amounts of time and compares texts, positions and alpha with values
// worked out by hand. The countdown is checked as a plain function of the clock, the chest and the
// fade in the fully launched game, and the floating texts and the wave in a bare engine with a
// fixed seed. Expected values therefore depend on the steps before them: changing one step shifts
// the checks that follow.
TEST(Title, CountdownToTheNextLocalMidnight) {
    struct Case {
        int h, m, s;
        const char* text;
    };
    // Leftover seconds are dropped, not rounded: at 18:52:30 there are 5 h 7 min 30 s left, shown
    // as 5:07, and one second before midnight shows 0:00.
    for (Case c : {Case{18, 52, 30, "Available in: 5:07"}, Case{0, 0, 0, "Available in: 24:00"},
                   Case{23, 59, 59, "Available in: 0:00"}, Case{13, 0, 0, "Available in: 11:00"},
                   Case{9, 30, 1, "Available in: 14:29"}})
        EXPECT_EQ(TitleModel::CountdownText(c.h, c.m, c.s), c.text) << c.h << ":" << c.m << ":" << c.s;
}

TEST(Title, ChestIndicatorAndButtonFade) {
    TempDir dir;
    GameLaunch game(dir.path, AMBERTILES_DATA_DIR);
    ASSERT_TRUE(game.ReachMainScene());
    game.engine->Step(1.0f / 60);
    // A fresh record: the chest waits today.
    EXPECT_TRUE(game.Find("goChestAvailable")->activeSelf());
    EXPECT_FALSE(game.Find("goChestUnavailable")->activeSelf());
    // The buttons appear only once the title has landed (2 s), then fade over 2 s.
    game.engine->StepSeconds(1.9f);
    EXPECT_FALSE(game.Find("goButtonPlay")->activeSelf());
    game.engine->StepSeconds(0.2f);
    EXPECT_TRUE(game.Find("goButtonPlay")->activeSelf());
    // About 0.1 s into the 2 s fade, so alpha is near 0.05.
    EXPECT_LT(game.GroupAlpha("goButtonClassicMode"), 0.2f);
    game.engine->StepSeconds(1);
    // Some 3.1 s in all, or 1.1 s of fading: about 0.55, inside the tolerance.
    EXPECT_NEAR(game.GroupAlpha("goChestPanel"), 0.5f, 0.1f);
    game.engine->StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(game.GroupAlpha("goButtonPlay"), 1);

    // Taken today: the countdown shows (the headless clock reads 12:00).
    GamePersistence::current->lastDailyReward = 20261223;
    // No frame is stepped before the checks, so Reset itself has to switch the indicators, and the
    // record must be changed before it.
    game.core().modelTitle->Reset();
    EXPECT_FALSE(game.Find("goChestAvailable")->activeSelf());
    EXPECT_TRUE(game.Find("goChestUnavailable")->activeSelf());
    EXPECT_EQ(game.Find("goUnavailableTextDetails")->GetComponent<eng::Text>()->text, "Available in: 12:00");
}

class FloatingText : public ::testing::Test {
protected:
    GameTextObject* MakeText(const std::string& name) {
        eng::GameObject* go = engine.scene().CreateObject(name);
        // The rise is measured from this height of 2.
        go->transform().localPosition = {1, 2, 3};
        auto* text = go->AddComponent<eng::Text>();
        auto* fader = go->AddComponent<GameTextObject>();
        fader->actionText = text;
        return fader;
    }
    eng::Engine engine{eng::EngineDesc{.randomSeed = 1}};
    // Handed to each ShowMessageAndFade call of a test; GoogleTest builds a new fixture per test,
    // so it starts at 0 again.
    float lastTextSent = 0;
};

TEST_F(FloatingText, TextsComeHalfASecondApart) {
    engine.StepSeconds(1);  // a quiet second
    float start = engine.time().time;
    GameTextObject* texts[] = {MakeText("a"), MakeText("b"), MakeText("c")};
    // All three are requested in the same frame, so any spacing comes from ShowMessageAndFade and
    // not from the caller.
    for (auto* t : texts) t->ShowMessageAndFade(lastTextSent, "Streak!");
    float shownAt[3] = {-1, -1, -1};
    for (int frame = 0; frame < 200; ++frame) {
        // The order of this condition matters: once a text has been seen its pointer is no longer
        // followed, and the first text may be destroyed while the loop still runs.
        for (int i = 0; i < 3; ++i)
            if (shownAt[i] < 0 && texts[i]->gameObject().activeSelf()) shownAt[i] = engine.time().time - start;
        engine.Step(0.01f);
    }
    // Times are sampled once per 0.01 s step, so the tolerance is just over one step. The second
    // text comes a full second after the first, the third half a second later.
    EXPECT_NEAR(shownAt[0], 0.0f, 0.011f);
    EXPECT_NEAR(shownAt[1], 1.0f, 0.011f);
    EXPECT_NEAR(shownAt[2], 1.5f, 0.011f);
}

TEST_F(FloatingText, RisesOneUnitAndGoesWhenInvisible) {
    engine.StepSeconds(1);
    GameTextObject* t = MakeText("text");
    eng::GameObject* go = &t->gameObject();
    t->ShowMessageAndFade(lastTextSent, "Fast!");
    EXPECT_EQ(t->actionText->text, "Fast!");
    engine.StepSeconds(0.5f);
    // Halfway through a one-second rise from 2 to 3, with alpha halfway down as well.
    EXPECT_NEAR(go->transform().position().y, 2.5f, 0.05f);
    EXPECT_NEAR(t->actionText->color.a, 0.5f, 0.05f);
    bool gone = false;
    float lastY = 0;
    // Up to 0.8 s more, comfortably beyond the half second that remains.
    for (int i = 0; i < 80 && !gone; ++i) {
        // Read before the step, since the object may no longer exist after it; the last value kept
        // is the height just before it went.
        lastY = go->transform().position().y;
        engine.Step(0.01f);
        // A destroyed object is freed when its frame ends: look it up, don't touch it.
        gone = engine.scene().FindIncludingInactive("text") == nullptr;
    }
    EXPECT_TRUE(gone);
    EXPECT_NEAR(lastY, 3.0f, 0.02f);
}

TEST_F(FloatingText, OnACanvasRisesByItsAnchoredPosition) {
    engine.StepSeconds(1);
    GameTextObject* t = MakeText("text");
    // Added before the message is shown, so the text moves by anchoredPosition instead of by its
    // world position.
    auto* rect = t->gameObject().AddComponent<eng::RectTransform>();
    rect->anchoredPosition = {10, 40};
    t->ShowMessageAndFade(lastTextSent, "3 in a row!");
    engine.StepSeconds(0.5f);
    EXPECT_NEAR(rect->anchoredPosition.x, 10, 1e-4);
    // After half a second, half of riseCanvasUnits has been added to the starting 40.
    EXPECT_NEAR(rect->anchoredPosition.y, 40 + t->riseCanvasUnits / 2, 2);
}

TEST(WaveMoveTest, SwaysOnTwoAxes) {
    eng::Engine engine{eng::EngineDesc{.randomSeed = 1}};
    eng::GameObject* go = engine.scene().CreateObject("leaf");
    auto* wave = go->AddComponent<WaveMove>();
    wave->speedX = 1;
    wave->speedY = 2;
    wave->xAmount = 0.5f;
    wave->yAmount = 3;
    for (int i = 0; i < 50; ++i) engine.Step(0.01f);
    eng::Vec3 p = go->transform().localPosition;
    // 50 steps make 0.5 s, so x is sin(0.5 x 1) x 0.5, about 0.240.
    EXPECT_NEAR(p.x, std::sin(0.5f) * 0.5f, 1e-3);
    EXPECT_EQ(p.y, 0);
    // yAmount and speedY drive z, not y: sin(0.5 x 2) x 3, about 2.524.
    EXPECT_NEAR(p.z, std::sin(1.0f) * 3, 1e-3);
}

}  // namespace
