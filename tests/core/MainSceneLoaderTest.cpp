/*
 * Runs the loading screen against a main scene whose asset jobs are held back by gates, so the
 * test decides how far the load has come. The loader sits in scene 0 and moves the bar toward the
 * load's progress by at most 0.01 per frame. When the bar has shown 0.9 the main scene may take
 * over. Both tests step the engine by hand and count frames, while the asset jobs run on other
 * threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "core/MainSceneLoader.h"
#include "engine/Engine.h"
#include "engine/SceneLoader.h"
#include "engine/UI.h"

using namespace eng;

namespace {
// A launch scene with the loader and its bar, and a main scene (index 1)
// whose asset jobs the test releases one by one.
struct Launch : ::testing::Test {
    Engine engine{EngineDesc{.randomSeed = 1}};
    static constexpr int kJobs = 4;
    // Each gate is a promise that one job waits on. The shared future lets both the job and Open
    // look at the same gate.
    std::promise<void> gates[kJobs];
    std::shared_future<void> opened[kJobs];
    std::atomic<bool> started[kJobs] = {};
    Image* bar = nullptr;

    Launch() {
        for (int i = 0; i < kJobs; ++i) opened[i] = gates[i].get_future().share();
        engine.scenes().Register(0, [this] {
            SceneRecipe r;
            r.name = "Launch";
            r.build = [this](Scene& s) {
                GameObject* barObject = s.CreateObject("loadingBar");
                bar = barObject->AddComponent<Image>();
                bar->type = Image::Type::Filled;
                bar->fillAmount = 0;
                s.CreateObject("MainSceneLoader")->AddComponent<MainSceneLoader>()->loadingBar = barObject;
            };
            return r;
        });
        engine.scenes().Register(1, [this] {
            SceneRecipe r;
            r.name = "Main";
            for (int i = 0; i < kJobs; ++i)
                r.assetJobs.push_back([this, i, f = opened[i]] {
                    // The flag is raised before the wait, so a test can tell that a job has been
                    // picked up while it is still held.
                    started[i] = true;
                    f.wait();
                });
            return r;
        });
        engine.scenes().LoadScene(0);
    }
    // Opens whatever gates a test left shut, so that jobs are released before the members they use
    // are destroyed.
    ~Launch() override {
        for (int i = 0; i < kJobs; ++i) Open(i);
    }
    void Open(int i) {
        // Setting a promise twice throws, so an already open gate is skipped. This matters because
        // the destructor opens all gates again.
        if (opened[i].wait_for(std::chrono::seconds(0)) != std::future_status::ready) gates[i].set_value();
    }

};
}  // namespace

TEST_F(Launch, BarCreepsAndMainSceneComesOnlyAfterNinetyPercent) {
    for (int i = 0; i < kJobs; ++i) Open(i);
    engine.Step(1.0f / 60);  // the routine's first frame
    engine.Step(1.0f / 60);  // the load starts
    engine.scenes().WaitForAssets();

    float last = bar->fillAmount;
    bool reachedNinety = false;
    int frames = 0;
    for (; frames < 400 && engine.scene().name() == "Launch"; ++frames) {
        engine.Step(1.0f / 60);
        // The bar belongs to the launch scene, so the loop leaves before reading it once the main
        // scene is in place.
        if (engine.scene().name() == "Main") {
            EXPECT_TRUE(reachedNinety) << "activated before the bar showed 0.9";
            break;
        }
        float now = bar->fillAmount;
        if (last < 0.9f) {
            // Below 0.9 the bar only creeps; from 0.9 it fills.
            EXPECT_LE(now - last, 0.01f + 1e-5f) << "at frame " << frames;
        } else {
            EXPECT_EQ(now, 1.0f);
        }
        EXPECT_GE(now, last);
        reachedNinety = reachedNinety || now >= 0.9f;
        last = now;
    }
    EXPECT_EQ(engine.scene().name(), "Main");
    EXPECT_GE(frames, 90);  // 0.9 at 0.01 per frame
}

TEST_F(Launch, BarWaitsAtTheLoadsProgress) {
    Open(0);
    Open(1);
    // Half the jobs: the load reports 0.45 and the bar stops there. Once the
    // third job has started, the first two are counted.
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    while (!started[2]) std::this_thread::yield();
    // 45 frames are enough to creep to 0.45; the rest show that the bar stays there while two jobs
    // are held.
    for (int i = 0; i < 200; ++i) engine.Step(1.0f / 60);
    EXPECT_NEAR(bar->fillAmount, 0.45f, 0.011f);
    EXPECT_EQ(engine.scene().name(), "Launch");

    Open(2);
    Open(3);
    engine.scenes().WaitForAssets();
    int frames = 0;
    while (engine.scene().name() == "Launch" && frames < 200) {
        float before = bar->fillAmount;
        engine.Step(1.0f / 60);
        if (engine.scene().name() == "Launch" && before < 0.9f) {
            EXPECT_LE(bar->fillAmount - before, 0.01f + 1e-5f);
        }
        ++frames;
    }
    EXPECT_EQ(engine.scene().name(), "Main");
    // The bar still has 0.45 to go to reach 0.9, which takes 45 frames at 0.01 each.
    EXPECT_GE(frames, 45);
}
