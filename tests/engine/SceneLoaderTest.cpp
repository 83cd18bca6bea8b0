/*
 * Checks loading a scene by index: a registered recipe supplies asset jobs and a build function,
 * the jobs run on worker threads, and a later Step builds the scene and swaps it in. Progress
 * climbs to 0.9 with the jobs and reads 1 once the scene is in place. GatedJobs holds jobs back so
 * that a half-finished load can be observed. WaitForAssets waits for the jobs alone, which is why
 * most asynchronous tests call Step before they look at the scene.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/SceneLoader.h"

using namespace eng;

namespace {
// Asset jobs that wait until the test lets each one finish.
struct GatedJobs {
    // A promise hands out its future only once, so it is taken here and shared; shared futures can
    // be copied, as std::function demands of what a job captures.
    explicit GatedJobs(int n) : gates(static_cast<size_t>(n)) {
        for (auto& g : gates) opened.push_back(g.get_future().share());
    }
    std::vector<std::promise<void>> gates;
    std::vector<std::shared_future<void>> opened;
    // Each job holds its own copy of its shared future and so does not refer back to this struct.
    std::vector<std::function<void()>> Jobs() {
        std::vector<std::function<void()>> jobs;
        for (auto& f : opened) jobs.push_back([f] { f.wait(); });
        return jobs;
    }
    // Call it at most once per gate, with i from 0 to n - 1: a second set_value on the same
    // promise throws.
    void Open(int i) { gates[static_cast<size_t>(i)].set_value(); }
};

// Has no time limit, so a condition that never comes true hangs the test instead of failing it.
void SpinUntil(const std::function<bool()>& done) {
    while (!done()) std::this_thread::yield();
}

// The engine must be declared before scenes, which refers into it.
struct Loader : ::testing::Test {
    Engine engine{EngineDesc{.randomSeed = 1}};
    SceneLoader& scenes = engine.scenes();
};
}  // namespace

TEST_F(Loader, ProgressFollowsTheJobsAndActivationWaitsForPermission) {
    GatedJobs gated(5);
    std::thread::id buildThread, jobThread;
    scenes.Register(1, [&] {
        SceneRecipe r;
        r.name = "Main";
        r.assetJobs = gated.Jobs();
        // The init capture copies the original job before the assignment replaces it, so the
        // wrapper still waits at its gate and then notes its thread.
        r.assetJobs.back() = [&, last = r.assetJobs.back()] {
            last();
            jobThread = std::this_thread::get_id();
        };
        r.build = [&](Scene& s) {
            buildThread = std::this_thread::get_id();
            s.CreateObject("built");
        };
        return r;
    });
    auto op = scenes.LoadSceneAsync(1);
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0.0f);

    gated.Open(0);
    gated.Open(1);
    // Opening a gate merely releases a worker, so the progress arrives a little later. Two of five
    // jobs give 0.9 * 2 / 5 = 0.36.
    SpinUntil([&] { return op->progress() >= 0.9f * 2 / 5; });
    EXPECT_FLOAT_EQ(op->progress(), 0.9f * 2 / 5);
    engine.Step(0.1f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.scene().name(), "Empty");

    gated.Open(2);
    gated.Open(3);
    gated.Open(4);
    scenes.WaitForAssets();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    for (int i = 0; i < 5; ++i) engine.Step(0.1f);
    EXPECT_FALSE(op->isDone());  // held back
    EXPECT_EQ(engine.scene().name(), "Empty");

    op->allowSceneActivation = true;
    engine.Step(0.1f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(engine.scene().name(), "Main");
    EXPECT_NE(engine.scene().Find("built"), nullptr);
    // The build ran on the thread that calls Step, so it may touch the scene; the job ran on
    // another thread.
    EXPECT_EQ(buildThread, std::this_thread::get_id());
    EXPECT_NE(jobThread, std::this_thread::get_id());
    EXPECT_EQ(scenes.pendingLoads(), 0);
}

// Each of these jobs waits for the other to start: run one after the other,
// the first would give up waiting.
TEST_F(Loader, AssetJobsRunSideBySide) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one hardware thread: the jobs take turns";
    std::promise<void> firstStarted, secondStarted;
    std::atomic<int> sawTheOther{0};
    auto job = [&](std::promise<void>& mine, std::promise<void>& other) {
        return [&] {
            mine.set_value();
            // The time limit makes jobs run in turn fail the count below instead of blocking for
            // ever.
            if (other.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready) ++sawTheOther;
        };
    };
    scenes.Register(1, [&] {
        SceneRecipe r;
        r.assetJobs = {job(firstStarted, secondStarted), job(secondStarted, firstStarted)};
        return r;
    });
    auto op = scenes.LoadSceneAsync(1);
    scenes.WaitForAssets();
    EXPECT_EQ(sawTheOther, 2);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
}

TEST_F(Loader, SceneWithoutJobsIsReadyAtOnce) {
    scenes.Register(2, [] { return SceneRecipe{.build = [](Scene& s) { s.CreateObject("x"); }}; });
    auto op = scenes.LoadSceneAsync(2);
    scenes.WaitForAssets();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    engine.Step(0.1f);
    EXPECT_TRUE(op->isDone());
    // The recipe has no name, so the scene is named after its index.
    EXPECT_EQ(engine.scene().name(), "Scene 2");
}

TEST_F(Loader, FailingJobIsLoggedAndTheSceneStillComes) {
    LogCapture log;
    int later = 0;
    scenes.Register(1, [&] {
        SceneRecipe r;
        r.name = "Main";
        // Job numbers in the log count from 1, so this first job is reported as job 1.
        r.assetJobs.push_back([] { throw std::runtime_error("picture is broken"); });
        r.assetJobs.push_back([&] { ++later; });
        return r;
    });
    auto op = scenes.LoadSceneAsync(1);
    scenes.WaitForAssets();
    engine.Step(0.1f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(log.Contains("asset job 1 failed: picture is broken"));
}

TEST_F(Loader, UnknownIndexIsRefusedWithAMessage) {
    LogCapture log;
    EXPECT_EQ(scenes.LoadSceneAsync(7), nullptr);
    scenes.LoadScene(7);
    // One message from each call: the asynchronous one also returns null, while LoadScene has only
    // the log to tell of it.
    EXPECT_EQ(log.Count("no scene with index 7"), 2);
    EXPECT_EQ(engine.scene().name(), "Empty");
}

TEST_F(Loader, LoadSceneBuildsAtOnceBeforeTheFirstFrame) {
    int jobs = 0;
    scenes.Register(0, [&] {
        SceneRecipe r;
        r.name = "Launch";
        r.assetJobs.push_back([&] { ++jobs; });
        r.build = [](Scene& s) { s.CreateObject("bar"); };
        return r;
    });
    scenes.LoadScene(0);
    // No Step and no WaitForAssets came before: LoadScene runs the jobs and the build before it
    // returns.
    EXPECT_EQ(jobs, 1);
    EXPECT_EQ(engine.scene().name(), "Launch");
    EXPECT_NE(engine.scene().Find("bar"), nullptr);
}

TEST(LoaderShutdown, EngineMayGoWhileALoadIsUnderWay) {
    // Declared outside the block, so the gates outlive the engine and its worker.
    GatedJobs gated(1);
    {
        Engine engine;
        engine.scenes().Register(1, [&] { return SceneRecipe{.assetJobs = gated.Jobs()}; });
        auto op = engine.scenes().LoadSceneAsync(1);
        engine.Step(0.1f);
        gated.Open(0);  // the engine's end waits for the worker, then drops the load
    }
}

// A loader waits for progress to reach 0.9 before it lets the scene in, so
// every job count must read at least that once all its jobs are done (53
// jobs once read 0.89999998 and the launch screen waited for ever).
TEST_F(Loader, AllJobsDoneReadsTheFullShareForAnyCount) {
    for (int jobs = 1; jobs <= 200; ++jobs) {
        // Registering the same index again replaces the recipe, so each round loads with its own
        // job count.
        scenes.Register(1, [jobs] {
            SceneRecipe r;
            r.name = "Main";
            r.assetJobs.assign(static_cast<size_t>(jobs), [] {});
            return r;
        });
        auto op = scenes.LoadSceneAsync(1);
        ASSERT_TRUE(op);
        // Holding the scene back keeps progress at the jobs' share while it is read; the Step
        // below then completes the load before the next round.
        op->allowSceneActivation = false;
        scenes.WaitForAssets();
        SpinUntil([&] { return op->progress() > 0; });
        EXPECT_GE(op->progress(), 0.9f) << jobs << " jobs";
        op->allowSceneActivation = true;
        engine.Step(0.1f);
    }
}
