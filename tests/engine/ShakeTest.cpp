// The shake every chest, gate and counter plays: it moves and turns its
// object only within its bounds, always ends with the object exactly at
// rest, keeps one shake at a time through a latch, and refuses bad timings.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Shake.h"

using namespace eng;

namespace {

// Component that stands behind the shakes: routines started with it as owner stop when it is
// destroyed, and its latch is the one the latch tests drive.
struct Owner : Component {
    ShakeLatch latch;
};

class ShakeTest : public ::testing::Test {
protected:
    // The rest pose is off zero in every part that a shake could reset by mistake: the parent's
    // (2, 1, 0) plus the chest's (1, -3, 4) gives a world position of (3, -2, 4), turned 30
    // degrees about z. A shake that ended at the origin, or mixed up local and world, would fail.
    ShakeTest() {
        owner = engine.scene().CreateObject("Owner")->AddComponent<Owner>();
        GameObject* parent = engine.scene().CreateObject("Parent");
        parent->transform().localPosition = {2, 1, 0};
        chest = engine.scene().CreateObject("Chest", parent);
        chest->transform().localPosition = {1, -3, 4};
        chest->transform().SetRotation(Quat::AngleAxis(30, {0, 0, 1}));
        restLocal = chest->transform().localPosition;
        restWorld = chest->transform().position();
        restRotation = chest->transform().rotation();
    }
    // Compares with == and no tolerance, so a shake has to write the saved pose back rather than
    // drift close to it.
    bool AtRest() const {
        const Transform& t = chest->transform();
        return t.localPosition == restLocal && t.rotation() == restRotation;
    }
    // Long frames stay long: the engine would otherwise count a stall as 0.1 s.
    Engine engine{EngineDesc{.randomSeed = 3, .maxDeltaTime = 10}};
    Owner* owner = nullptr;
    GameObject* chest = nullptr;
    Vec3 restLocal, restWorld;
    Quat restRotation;
};

TEST_F(ShakeTest, MovesWithinItsBoundsThenEndsExactlyAtRest) {
    // The second pass starts from where the first one ended, so it also needs the first to have
    // left the chest at rest.
    for (bool local : {false, true}) {
        SCOPED_TRACE(local ? "local" : "world");
        int doneCalls = 0;
        ASSERT_TRUE(ShakeObject(*owner, *chest, {.totalDuration = 3, .decreasePoint = 1, .angle = 4, .local = local},
                                [&] { ++doneCalls; }));
        float furthest = 0;
        bool moved = false;
        for (int frame = 0; frame < 30; ++frame) {  // the strong phase, half a second
            engine.Step(1.0f / 60);
            Vec3 p = chest->transform().position();
            EXPECT_FLOAT_EQ(p.z, restWorld.z) << "z is kept";
            float d = std::hypot(p.x - restWorld.x, p.y - restWorld.y);
            furthest = std::max(furthest, d);
            moved = moved || d > 0;
        }
        EXPECT_TRUE(moved);
        // The slack of 1e-5 covers float rounding when the offset is worked out from world
        // positions; the bound itself is 0.1.
        EXPECT_LE(furthest, 0.1f + 1e-5f);
        // Half a second has run, so this reaches 2.7 s. That is short of the totalDuration of 3,
        // yet the shake must be over by then.
        engine.StepSeconds(2.2f);
        EXPECT_TRUE(AtRest());
        EXPECT_EQ(doneCalls, 1);
    }
}

TEST_F(ShakeTest, ALongFrameEndsAPhaseAndTheObjectStillEndsExactlyAtRest) {
    int doneCalls = 0;
    ASSERT_TRUE(ShakeObject(*owner, *chest, {.totalDuration = 2, .decreasePoint = 1}, [&] { ++doneCalls; }));
    engine.Step(1.0f / 60);
    engine.Step(5);  // one stall far past the whole shake, in the strong phase
    // The calming phase still runs, weaker each frame.
    for (int frame = 0; frame < 30; ++frame) {
        engine.Step(1.0f / 60);
        // Falls in a straight line over the 60 frames of the calming second: 0.1 on frame 0, 0.05
        // on frame 30. The stall before it must not have eaten into this phase.
        const float limit = 0.1f * (1 - frame / 60.0f);
        Vec3 p = chest->transform().position();
        EXPECT_LE(std::hypot(p.x - restWorld.x, p.y - restWorld.y), limit + 1e-5f) << frame;
    }
    EXPECT_EQ(doneCalls, 0);
    engine.Step(5);  // a stall in the calming phase puts it at rest at once
    EXPECT_EQ(chest->transform().position(), restWorld);
    EXPECT_EQ(chest->transform().rotation(), restRotation);
    // The pose is checked right after the stall, but the callback is counted one frame later, so
    // `done` need not come within the stalled frame itself.
    engine.Step(1.0f / 60);
    EXPECT_EQ(doneCalls, 1);
    EXPECT_TRUE(AtRest());
}

TEST_F(ShakeTest, TheLatchKeepsOneShakeAndReportsItsEndOnce) {
    ShakeDesc desc{.totalDuration = 3, .decreasePoint = 1, .angle = 4};
    EXPECT_TRUE(owner->latch.Shake(*owner, *chest, desc));
    // Taken after the first shake has started, so the refused second one must leave this number as
    // it is.
    const size_t routines = engine.scheduler().RoutineCount();
    EXPECT_FALSE(owner->latch.Shake(*owner, *chest, desc)) << "ignored while shaking";
    EXPECT_EQ(engine.scheduler().RoutineCount(), routines) << "no second routine";
    engine.StepSeconds(1);
    EXPECT_FALSE(owner->latch.Ended());
    engine.StepSeconds(1.2f);
    EXPECT_FALSE(owner->latch.shaking());
    // Ended() hands over the end and clears it: the first read is true, the next false. The read
    // made earlier, during the shake, must not have used it up.
    EXPECT_TRUE(owner->latch.Ended());
    EXPECT_FALSE(owner->latch.Ended()) << "once";
    EXPECT_TRUE(AtRest());
    EXPECT_TRUE(owner->latch.Shake(*owner, *chest, desc)) << "free again";
}

TEST_F(ShakeTest, BadTimingsLogTheErrorAndLeaveTheObjectAlone) {
    struct Case {
        float total, decrease;
        const char* line;
    };
    // NAN compares false with everything, so a plain `decrease >= total` test would let it
    // through; it has to be refused with the first message.
    const Case cases[] = {
        {1, 1, "decreasePoint must be less than totalShakeDuration...Exiting"},
        {1, 2, "decreasePoint must be less than totalShakeDuration...Exiting"},
        {2, 0, "decreasePoint must be above 0...Exiting"},
        {2, NAN, "decreasePoint must be less than totalShakeDuration...Exiting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decrease);
        // Made anew for each case, so the count below starts from zero.
        LogCapture log;
        int doneCalls = 0;
        const ShakeDesc desc{.totalDuration = c.total, .decreasePoint = c.decrease};
        EXPECT_FALSE(ShakeObject(*owner, *chest, desc, [&] { ++doneCalls; }));
        EXPECT_FALSE(owner->latch.Shake(*owner, *chest, desc));
        EXPECT_FALSE(owner->latch.shaking()) << "a refused shake does not shut the latch";
        EXPECT_FALSE(owner->latch.Ended());
        engine.StepSeconds(0.5f);
        // Two lines, one from the direct call and one from the latch, which passes the same
        // timings on.
        EXPECT_EQ(log.Count(c.line), 2);
        EXPECT_TRUE(AtRest());
        EXPECT_EQ(doneCalls, 0);
    }
}

TEST_F(ShakeTest, ADestroyedObjectEndsTheShakeAndFreesTheLatch) {
    EXPECT_TRUE(owner->latch.Shake(*owner, *chest, {.totalDuration = 3, .decreasePoint = 1}));
    engine.StepSeconds(0.3f);
    // From here `chest` must not be read, so the test looks at the latch and the scheduler instead
    // of the pose. Losing the object counts as an end; the latch would otherwise stay shut for
    // good.
    engine.scene().Destroy(chest);
    engine.StepSeconds(0.1f);
    EXPECT_FALSE(owner->latch.shaking());
    EXPECT_TRUE(owner->latch.Ended());
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
}

TEST_F(ShakeTest, AShakeEndsWithItsOwner) {
    int doneCalls = 0;
    GameObject* other = engine.scene().CreateObject("OtherOwner");
    ShakeObject(*other->AddComponent<Owner>(), *chest, {.totalDuration = 2, .decreasePoint = 1}, [&] { ++doneCalls; });
    engine.StepSeconds(0.2f);
    engine.scene().Destroy(other);
    // Well past the time the shake would have ended. With its owner gone the routine is dropped,
    // and `done` is not called late.
    engine.StepSeconds(3);
    EXPECT_EQ(doneCalls, 0);
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
}

}  // namespace

// Reduced motion: the shake holds the object at rest all through and its
// `done` comes when a moving shake's would.
TEST_F(ShakeTest, StilledShakesNeverMoveAndEndOnTime) {
    // This switch is not part of the fixture's engine, so it outlives the test and has to be
    // turned off again below.
    SetShakesStill(true);
    int doneCalls = 0;
    ASSERT_TRUE(ShakeObject(*owner, *chest, {.totalDuration = 3, .decreasePoint = 1, .angle = 16}, [&] { ++doneCalls; }));
    // 110 frames are 1.83 s and the 0.3 s after them reach 2.13 s, so `done` must come between the
    // two, as for a moving shake with these timings.
    for (int frame = 0; frame < 110; ++frame) {  // both phases but the last few frames
        engine.Step(1.0f / 60);
        EXPECT_TRUE(AtRest()) << "frame " << frame;
    }
    EXPECT_EQ(doneCalls, 0);
    engine.StepSeconds(0.3f);
    EXPECT_EQ(doneCalls, 1);
    SetShakesStill(false);
    EXPECT_FALSE(ShakesStill());
}
