#include <gtest/gtest.h>

#include "engine/Engine.h"

using namespace eng;

namespace {
struct Probe : Component {
    std::vector<std::string> log;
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
    engine.StepSeconds(0.4f, 0.1f);
    EXPECT_EQ(probe->log.size(), 2u);
    engine.StepSeconds(0.2f, 0.1f);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
}

TEST_F(Fixture, WaitUntilAndStop) {
    bool gate = false;
    int after = 0;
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
    EXPECT_EQ(probe->log.size(), 1u);
    probe->gameObject().SetActive(true);
    engine.Step(0.1f);
    EXPECT_EQ(probe->log.size(), 2u);
}
