/*
 * Checks the easing curves as plain functions, then runs tweens on a real engine and reads the
 * results off the objects. A tween is added through the engine's tween system, moves on with each
 * engine step, writes to its object and calls its completion once at the end. The tests step in
 * eighths of a second, so the expected values can be worked out by counting steps. The later tests
 * cover what takes a tween away early: a cancel, a destroyed object or a replaced scene.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/UI.h"

using namespace eng;

namespace {
constexpr float kDt = 0.125f;  // exact in binary, so times add up exactly

// Member order matters: the engine is built first, since the tween system reference and the target
// object both come out of it.
struct Tweens : ::testing::Test {
    Engine engine{EngineDesc{.randomSeed = 1}};
    TweenSystem& tweens = engine.tweens();
    GameObject* go = engine.scene().CreateObject("target");
};

// Destroys its object from the late step, after the tweens of the frame ran.
struct LateDestroyer : Component {
    // Off until the test sets it, so adding the component does not destroy anything by itself.
    bool armed = false;
    void LateUpdate() override {
        if (armed) scene().Destroy(&gameObject());
    }
};
}  // namespace

// The ends are compared exactly because a tween that lands on its target relies on Evaluate giving
// a clean 1. Inputs outside 0 to 1, as a step past the end would give, are held to the nearer end.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::OutBack, Ease::InBack, Ease::OutBounce, Ease::OutElastic,
                   Ease::InOutSine}) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(Evaluate(e, 0), 0.0f);
        EXPECT_EQ(Evaluate(e, 1), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
    }
}

TEST(Ease, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Worked by hand: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InOutQuad at 0.25 is 2 * 0.0625
    // = 0.125. OutBounce first touches 1 at 1 / 2.75, about 0.364, and is back down at 0.765625 by
    // 0.5.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutSine, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
    // Back curves overshoot; the bounce falls back after touching 1.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
    // InBack pulls back below its start before it goes forward, so a tween using it passes through
    // values outside its range.
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f);
    EXPECT_LT(Evaluate(Ease::OutBounce, 0.5f), Evaluate(Ease::OutBounce, 1 / 2.75f));
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

TEST_F(Tweens, MoveWaitsForItsDelayThenLandsExactlyAndCompletesOnce) {
    go->transform().localPosition = {1, 1, 1};
    int completions = 0;
    // Four steps use up the delay and four more reach half of the duration: x is 1 + 2 * 0.5 = 2
    // and y is 1 + 4 * 0.5 = 3.
    TweenId id = tweens.MoveLocal(go, {3, 5, 1}, {.duration = 1, .delay = 0.5f, .onComplete = [&] { ++completions; }});
    EXPECT_TRUE(tweens.IsRunning(id));
    engine.StepSeconds(0.5f, kDt);  // still in the delay
    EXPECT_EQ(go->transform().localPosition, (Vec3{1, 1, 1}));
    engine.StepSeconds(0.5f, kDt);  // half way, linear
    EXPECT_NEAR(go->transform().localPosition.x, 2, 1e-4f);
    EXPECT_NEAR(go->transform().localPosition.y, 3, 1e-4f);
    // Takes the tween past its end. The landing is compared exactly, so the last write must be the
    // target itself and not a value beyond it.
    engine.StepSeconds(0.6f, kDt);
    EXPECT_EQ(go->transform().localPosition, (Vec3{3, 5, 1}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens.IsRunning(id));
    EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(Tweens, StartValueIsTakenWhenTheDelayEnds) {
    tweens.MoveLocal(go, {10, 0, 0}, {.duration = 1, .delay = 0.25f});
    engine.Step(kDt);
    go->transform().localPosition = {6, 0, 0};  // moved by someone else during the delay
    // The second eighth ends the delay of 0.25, and the start is read here as 6. Half way to 10 is
    // then 8; a start taken when the tween was added would give 5.
    engine.Step(kDt);
    engine.StepSeconds(0.5f, kDt);
    EXPECT_NEAR(go->transform().localPosition.x, 8, 1e-3f);
}

TEST_F(Tweens, EasingShapesTheWay) {
    tweens.MoveLocal(go, {1, 0, 0}, {.duration = 1, .ease = Ease::InQuad});
    engine.StepSeconds(0.5f, kDt);
    EXPECT_NEAR(go->transform().localPosition.x, 0.25f, 1e-4f);
}

TEST_F(Tweens, UiElementsMoveByAnchoredPosition) {
    // With a RectTransform on the object MoveLocal writes anchoredPosition and leaves
    // localPosition alone; the z of the target has no place to go.
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchoredPosition = {0, 0};
    tweens.MoveLocal(go, {100, -50, 0}, {.duration = 0.2f});
    engine.StepSeconds(0.3f, kDt);
    EXPECT_EQ(rt->anchoredPosition, (Vec2{100, -50}));
    EXPECT_EQ(go->transform().localPosition, (Vec3{}));
}

TEST_F(Tweens, ScaleReachesItsTarget) {
    // OutBack swings past the target on the way, so this also shows that the overshoot is gone at
    // the end.
    tweens.Scale(go, {2, 2, 2}, {.duration = 0.3f, .ease = Ease::OutBack});
    engine.StepSeconds(0.5f, kDt);
    EXPECT_EQ(go->transform().localScale, (Vec3{2, 2, 2}));
}

TEST_F(Tweens, AlphaFadesWhicheverAlphaTheObjectHas) {
    auto* group = engine.scene().CreateObject("group")->AddComponent<CanvasGroup>();
    auto* image = engine.scene().CreateObject("image")->AddComponent<Image>();
    auto* sprite = engine.scene().CreateObject("sprite")->AddComponent<SpriteRenderer>();
    group->alpha = 0;
    tweens.Alpha(&group->gameObject(), 1, {.duration = 0.5f});
    tweens.Alpha(&image->gameObject(), 0.25f, {.duration = 0.5f});
    tweens.Alpha(&sprite->gameObject(), 0, {.duration = 0.5f});
    engine.StepSeconds(0.25f, kDt);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    // From 1 towards 0.25, half way: 1 - 0.75 * 0.5 = 0.625.
    EXPECT_NEAR(image->color.a, 0.625f, 1e-4f);
    engine.StepSeconds(0.3f, kDt);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(image->color.a, 0.25f);
    EXPECT_EQ(sprite->color.a, 0.0f);
}

TEST_F(Tweens, ValueDrivesItsCallbackToTheEnd) {
    std::vector<float> seen;
    bool done = false;
    tweens.Value(go, 10, 20, [&](float v) { seen.push_back(v); },
                 {.duration = 0.5f, .onComplete = [&] { done = true; }});
    engine.StepSeconds(0.75f, kDt);
    // Half a second is four steps, giving 12.5, 15, 17.5 and 20. Two more steps run after that and
    // must not call back again.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[0], 12.5f, 1e-4f);
    EXPECT_EQ(seen.back(), 20.0f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(done);
}

// With no duration there is nothing to divide the elapsed time by, so the first step must go
// straight to the target and complete.
TEST_F(Tweens, ZeroDurationFinishesOnTheFirstStep) {
    int done = 0;
    tweens.MoveLocal(go, {4, 0, 0}, {.duration = 0, .onComplete = [&] { ++done; }});
    engine.Step(kDt);
    EXPECT_EQ(go->transform().localPosition.x, 4);
    EXPECT_EQ(done, 1);
}

TEST_F(Tweens, CompletionCanChainTheNextTween) {
    std::vector<std::string> order;
    tweens.MoveLocal(go, {1, 0, 0}, {.duration = 0.25f, .onComplete = [&] {
        order.push_back("first");
        // Added from inside the tween system's own step, so the system must cope with its list
        // growing while it calls completions.
        tweens.MoveLocal(go, {1, 1, 0}, {.duration = 0.25f, .onComplete = [&] { order.push_back("second"); }});
    }});
    engine.StepSeconds(0.25f, kDt);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    // The finished tween is already gone and the chained one is counted.
    EXPECT_EQ(tweens.Count(), 1);
    EXPECT_EQ(go->transform().localPosition.y, 0);  // the chained tween moves from the next frame
    engine.StepSeconds(0.25f, kDt);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(go->transform().localPosition, (Vec3{1, 1, 0}));
}

TEST_F(Tweens, CancelStopsWithoutCompletion) {
    GameObject* other = engine.scene().CreateObject("other");
    int done = 0;
    TweenId a = tweens.MoveLocal(go, {1, 0, 0}, {.duration = 1, .onComplete = [&] { ++done; }});
    tweens.Scale(go, {3, 3, 3}, {.duration = 1, .onComplete = [&] { ++done; }});
    TweenId c = tweens.MoveLocal(other, {5, 0, 0}, {.duration = 0.5f});
    engine.Step(kDt);
    tweens.Cancel(a);
    EXPECT_FALSE(tweens.IsRunning(a));
    EXPECT_EQ(tweens.Count(), 2);
    // Cancel takes one tween by its id, CancelAll those of one object. The count goes from 3 to 2
    // to 1, and the tween on the other object runs on.
    tweens.CancelAll(go);
    EXPECT_EQ(tweens.Count(), 1);
    Vec3 frozen = go->transform().localPosition;
    engine.StepSeconds(1, kDt);
    EXPECT_EQ(go->transform().localPosition, frozen);
    // One step of an eighth had run before the cancel: 1 + 2 * 0.125 = 1.25. A cancelled tween
    // leaves its object where it was, neither finished nor put back.
    EXPECT_EQ(go->transform().localScale, (Vec3{1.25f, 1.25f, 1.25f}));
    EXPECT_EQ(done, 0);
    EXPECT_EQ(other->transform().localPosition.x, 5);
    EXPECT_FALSE(tweens.IsRunning(c));
}

TEST_F(Tweens, ValueTweenMayCancelItselfFromItsUpdate) {
    TweenId id;
    int updates = 0, done = 0;
    // The callback holds `id` by reference because it is assigned only when Value returns; it is
    // read later, from the steps.
    id = tweens.Value(go, 0, 1, [&](float) { if (++updates == 2) tweens.Cancel(id); },
                      {.duration = 1, .onComplete = [&] { ++done; }});
    engine.StepSeconds(2, kDt);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(done, 0);
}

TEST_F(Tweens, DestroyedObjectsDropTheirTweens) {
    int done = 0;
    tweens.MoveLocal(go, {1, 0, 0}, {.duration = 1, .onComplete = [&] { ++done; }});
    engine.Step(kDt);
    engine.scene().Destroy(go);
    engine.StepSeconds(2, kDt);
    EXPECT_EQ(tweens.Count(), 0);
    EXPECT_EQ(done, 0);
}

TEST_F(Tweens, ObjectFreedAfterTheFramesTweensRanIsForgotten) {
    // Destroyed in the late step: the tween system has already stepped this
    // frame and the object is freed before the next one.
    auto* late = go->AddComponent<LateDestroyer>();
    tweens.Alpha(go, 0, {.duration = 1});
    tweens.MoveLocal(go, {1, 0, 0}, {.duration = 1});
    late->armed = true;
    engine.Step(kDt);
    // The count drops within the same frame, with no further step needed. From here `go` is freed,
    // and the extra second shows that stepping on does not need it.
    EXPECT_EQ(tweens.Count(), 0);
    engine.StepSeconds(1, kDt);
}

TEST_F(Tweens, SceneReplacedWhileTweening) {
    GameObject* child = engine.scene().CreateObject("child", go);
    tweens.Scale(child, {2, 2, 2}, {.duration = 1});
    auto next = std::make_unique<Scene>(engine, "Next");
    tweens.Value(next->CreateObject("keeper"), 0, 1, [](float) {}, {.duration = 1});
    engine.Step(kDt);
    // Hands the scene over to the engine. The keeper's tween was added before this and must
    // outlive the swap, while the one on the old scene's child goes with its object.
    engine.SetScene(std::move(next));
    engine.Step(kDt);  // the old scene is freed at the end of this frame
    EXPECT_EQ(tweens.Count(), 1);  // only the value tween is left
    engine.StepSeconds(1, kDt);
    EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(Tweens, TweenedObjectsCanStillBeCopied) {
    tweens.MoveLocal(go, {1, 0, 0}, {.duration = 1});
    engine.Step(kDt);
    // Copied while the tween is an eighth of the way along: the copy takes the position of that
    // moment and stays there.
    GameObject* copy = engine.scene().Instantiate(*go);
    Vec3 start = copy->transform().localPosition;
    engine.StepSeconds(0.5f, kDt);
    EXPECT_EQ(copy->transform().localPosition, start);  // tweens belong to the original
    engine.scene().Destroy(copy);
    engine.Step(kDt);
    // Only 0.75 of the 1 second has passed, so the original's tween must still be there after the
    // copy is destroyed.
    EXPECT_EQ(tweens.Count(), 1);
}
