/*
 * Checks the two ways a component puts off work: named Invoke calls that fire after a delay, and
 * coroutines that wait for a frame, a time, a condition or a child routine. Tests start work on
 * the fixture's probe, advance the engine with Step or StepSeconds, and compare the log or
 * counters. Much of the rest concerns lifetime: a routine's frame holds its locals and awaiters,
 * and it must go exactly once, whether the routine finishes, is stopped or throws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/Debug.h"
#include "engine/Engine.h"

using namespace eng;

namespace {
struct Probe : Component {
    std::vector<std::string> log;
    // Logs one tick per resume and needs one more resume for "done": Counting(3) logs tick0 when
    // started, tick1 and tick2 in the next two frames, and "done" in the third.
    Routine Counting(int frames) {
        for (int i = 0; i < frames; ++i) {
            log.push_back("tick" + std::to_string(i));
            co_await NextFrame{};
        }
        log.push_back("done");
    }
    Routine Child() {
        log.push_back("child-start");
        co_await WaitForSeconds{0.5f};
        log.push_back("child-end");
    }
    Routine Parent() {
        log.push_back("parent-start");
        co_await Child();
        log.push_back("parent-end");
    }
};

// The engine comes first because the probe's initializer uses its scene. The scene owns the probe,
// so the raw pointer is good only while its object lives.
struct Fixture : ::testing::Test {
    Engine engine{EngineDesc{.randomSeed = 1}};
    Probe* probe = engine.scene().CreateObject("probe")->AddComponent<Probe>();
};
}  // namespace

TEST_F(Fixture, InvokeRunsOnFirstFrameAtOrAfterItsTime) {
    int calls = 0;
    probe->Invoke("Later", 0.5f, [&] { ++calls; });
    EXPECT_TRUE(probe->IsInvoking("Later"));
    engine.StepSeconds(0.49f, 0.01f);
    EXPECT_EQ(calls, 0);
    // Adding 0.01 over and over rounds, so the next frame may fall just short of 0.5. The second
    // step makes up for that, and also shows that the call does not repeat.
    engine.Step(0.01f);
    engine.Step(0.01f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(probe->IsInvoking("Later"));
}

TEST_F(Fixture, CancelInvokeByNameLeavesOthers) {
    int a = 0, b = 0;
    probe->Invoke("A", 0.1f, [&] { ++a; });
    probe->Invoke("A", 0.2f, [&] { ++a; });
    probe->Invoke("B", 0.1f, [&] { ++b; });
    // One cancel removes both calls named "A", whatever their delays.
    probe->CancelInvoke("A");
    engine.StepSeconds(1, 0.05f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(Fixture, InvokesDieWithTheirOwner) {
    int calls = 0;
    probe->Invoke("X", 0.1f, [&] { ++calls; });
    engine.scene().Destroy(&probe->gameObject());
    engine.StepSeconds(1, 0.05f);
    EXPECT_EQ(calls, 0);
}

TEST_F(Fixture, RoutineRunsToFirstWaitThenOncePerFrame) {
    probe->StartCoroutine(probe->Counting(3));
    // No frame has run yet: StartCoroutine itself runs the body up to its first wait.
    EXPECT_EQ(probe->log, (std::vector<std::string>{"tick0"}));
    engine.Step(0.016f);
    engine.Step(0.016f);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"tick0", "tick1", "tick2"}));
    engine.Step(0.016f);
    EXPECT_EQ(probe->log.back(), "done");
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
}

TEST_F(Fixture, NestedRoutineFinishesBeforeParentGoesOn) {
    probe->StartCoroutine(probe->Parent());
    EXPECT_EQ(probe->log, (std::vector<std::string>{"parent-start", "child-start"}));
    // 0.4 seconds fall short of the child's 0.5, and the parent may not move either. The next 0.2
    // pass it, and both endings then appear, child first.
    engine.StepSeconds(0.4f, 0.1f);
    EXPECT_EQ(probe->log.size(), 2u);
    engine.StepSeconds(0.2f, 0.1f);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
}

TEST_F(Fixture, WaitUntilAndStop) {
    bool gate = false;
    int after = 0;
    // A coroutine lambda reaches its captures through the lambda object, not through its own
    // frame. The lambda therefore needs a name and must outlive the routines it started; the same
    // holds for the other lambdas here.
    auto r = [&]() -> Routine {
        co_await WaitUntil{[&] { return gate; }};
        ++after;
    };
    RoutineId id = probe->StartCoroutine(r());
    engine.StepSeconds(0.5f, 0.1f);
    EXPECT_EQ(after, 0);
    gate = true;
    engine.Step(0.1f);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(engine.scheduler().IsRunning(id));

    // Closed again before the second start, so that this routine has to wait and can be stopped
    // while waiting.
    gate = false;
    id = probe->StartCoroutine(r());
    probe->StopCoroutine(id);
    gate = true;
    engine.StepSeconds(0.3f, 0.1f);
    EXPECT_EQ(after, 1);
}

TEST_F(Fixture, WaitUntilWithALargeConditionIsFreedOnce) {
    // Five references do not fit in std::function's own storage; an awaiter
    // destroyed twice by the compiler would free that storage twice.
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    int finished = 0;
    auto r = [&]() -> Routine {
        co_await WaitUntil{[&] { return a + b + c + d + e > 0; }};
        ++finished;
    };
    // Each routine gets a condition of its own, though all three watch the same variables; setting
    // e to 1 lets all of them finish.
    for (int i = 0; i < 3; ++i) probe->StartCoroutine(r());
    engine.StepSeconds(0.1f, 0.05f);
    e = 1;
    engine.StepSeconds(0.1f, 0.05f);
    EXPECT_EQ(finished, 3);
}

TEST_F(Fixture, RoutinesPauseWhileOwnerInactive) {
    probe->StartCoroutine(probe->Counting(10));
    probe->gameObject().SetActive(false);
    engine.StepSeconds(0.5f, 0.1f);
    // Only tick0 from the start is there. Afterwards a single step adds a single tick: frames
    // missed while inactive are not made up.
    EXPECT_EQ(probe->log.size(), 1u);
    probe->gameObject().SetActive(true);
    engine.Step(0.1f);
    EXPECT_EQ(probe->log.size(), 2u);
}

namespace {
// Marks when the frame holding it is freed.
struct FreedFlag {
    bool* freed;
    ~FreedFlag() { *freed = true; }
};
}  // namespace

TEST_F(Fixture, WaitUntilConditionsBelongToTheirRoutine) {
    // In place (by reference), named (owning a shared_ptr), a named one
    // awaited twice, and a named one never awaited: each condition is freed
    // exactly once, with its awaiter or its routine.
    auto shared = std::make_shared<int>(0);
    bool gate = false;
    int stage = 0;
    auto r = [&]() -> Routine {
        co_await WaitUntil{[&] { return gate; }};
        stage = 1;
        // Captures shared by value, so its use_count tells how many conditions are still alive.
        WaitUntil owning{[shared] { return *shared > 0; }};
        WaitUntil unused{[shared] { return false; }};
        co_await owning;
        stage = 2;
        *shared = 0;
        // shared is back at 0, so this wait must hold until the test sets it to 1 again; a
        // remembered result would let the routine straight through.
        co_await owning;
        stage = 3;
    };
    probe->StartCoroutine(r());
    engine.StepSeconds(0.2f, 0.05f);
    EXPECT_EQ(stage, 0);
    gate = true;
    engine.Step(0.05f);
    EXPECT_EQ(stage, 1);
    // One for the test's own pointer, one each for owning and unused; the routine lambda itself
    // captures by reference and adds none.
    EXPECT_EQ(shared.use_count(), 3) << "two named awaiters hold a copy each";
    *shared = 1;
    engine.Step(0.05f);
    EXPECT_EQ(stage, 2);
    engine.StepSeconds(0.2f, 0.05f);
    EXPECT_EQ(stage, 2) << "awaited again, the condition is checked again";
    *shared = 1;
    engine.Step(0.05f);
    EXPECT_EQ(stage, 3);
    EXPECT_EQ(shared.use_count(), 1);

    // Stopped while waiting on an owning condition: freed with the frame.
    auto waiting = [&]() -> Routine {
        WaitUntil never{[shared] { return false; }};
        co_await never;
    };
    RoutineId id = probe->StartCoroutine(waiting());
    // The test's own pointer and the copy inside never.
    EXPECT_EQ(shared.use_count(), 2);
    probe->StopCoroutine(id);
    EXPECT_EQ(shared.use_count(), 1);
    EXPECT_THROW(WaitUntil([] { return true; }), std::logic_error) << "made outside a routine";
}

TEST_F(Fixture, StoppedRoutineIsFreedWhenItStops) {
    bool freed = false;
    auto waits = [&]() -> Routine {
        FreedFlag flag{&freed};
        // This loop has no way out, so only stopping the routine can free the flag.
        for (;;) co_await NextFrame{};
    };
    RoutineId id = probe->StartCoroutine(waits());
    engine.Step(0.1f);
    probe->StopCoroutine(id);
    EXPECT_TRUE(freed) << "from outside: at once";
    EXPECT_FALSE(engine.scheduler().IsRunning(id));

    // From inside its own body: as soon as the body suspends, in the same step.
    freed = false;
    bool after = false;
    RoutineId self;
    auto stopsItself = [&]() -> Routine {
        FreedFlag flag{&freed};
        // Needed so that StartCoroutine can return and self be assigned before the body uses it;
        // without this wait the body would stop an id not yet set.
        co_await NextFrame{};
        probe->StopCoroutine(self);
        EXPECT_FALSE(freed) << "the body is still running";
        // The stopped routine suspends here for the last time, its frame is freed, and after stays
        // false.
        co_await NextFrame{};
        after = true;
    };
    self = probe->StartCoroutine(stopsItself());
    engine.Step(0.1f);
    EXPECT_TRUE(freed);
    EXPECT_FALSE(engine.scheduler().IsRunning(self));
    engine.Step(0.1f);
    EXPECT_FALSE(after);

    // A child's and its parent's frames go together, the child first.
    std::vector<std::string> order;
    // Notes its name when destroyed, so order shows which frame's locals went first.
    struct Note {
        std::vector<std::string>* order;
        std::string name;
        ~Note() { order->push_back(name); }
    };
    auto child = [&]() -> Routine {
        Note note{&order, "child"};
        for (;;) co_await NextFrame{};
    };
    auto parent = [&]() -> Routine {
        Note note{&order, "parent"};
        co_await child();
    };
    id = probe->StartCoroutine(parent());
    engine.Step(0.1f);
    probe->StopAllCoroutines();
    EXPECT_EQ(order, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(Fixture, ExceptionInARoutineIsLoggedWithItsOwnerAndEndsOnlyThatRoutine) {
    LogCapture log;
    bool freed = false;
    auto throws = [&]() -> Routine {
        FreedFlag flag{&freed};
        co_await NextFrame{};
        throw std::runtime_error("the pack went missing");
    };
    auto child = [&]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("a child failed");
    };
    bool parentResumed = false;
    auto parent = [&]() -> Routine {
        co_await child();
        parentResumed = true;
    };
    bool conditionCalled = false;
    auto badCondition = [&]() -> Routine {
        // Here the exception comes out of the condition while it is being checked, not out of a
        // statement in the routine's body.
        co_await WaitUntil{[&]() -> bool {
            conditionCalled = true;
            throw std::runtime_error("a condition failed");
        }};
    };
    auto immediate = [&]() -> Routine {
        throw std::runtime_error("failed at once");
        // Never reached, but this keyword makes the lambda a coroutine. Without it the throw would
        // happen in the plain call, before StartCoroutine had a routine to guard.
        co_return;
    };
    RoutineId a = probe->StartCoroutine(throws());
    RoutineId b = probe->StartCoroutine(parent());
    RoutineId c = probe->StartCoroutine(badCondition());
    EXPECT_NO_THROW(probe->StartCoroutine(immediate()));
    // Started after the failing ones to show that they do not take it down: five frames of 0.1
    // seconds are just enough for its five ticks and "done".
    probe->StartCoroutine(probe->Counting(5));
    EXPECT_NO_THROW(engine.StepSeconds(0.5f, 0.1f));
    EXPECT_TRUE(freed);
    EXPECT_TRUE(conditionCalled);
    // A failure in the child ends the whole chain: the parent is neither resumed nor left running.
    EXPECT_FALSE(parentResumed);
    for (RoutineId id : {a, b, c}) EXPECT_FALSE(engine.scheduler().IsRunning(id));
    EXPECT_EQ(probe->log.back(), "done") << "the other routines went on";
    // Each message names the owning object and its component type, even for the failure inside
    // StartCoroutine and the one in a child.
    for (const char* what : {"the pack went missing", "a child failed", "a condition failed", "failed at once"})
        EXPECT_TRUE(log.Contains(std::string("Routine of 'probe' ((anonymous namespace)::Probe) ended by an exception: ") +
                                 what))
            << what;
}
