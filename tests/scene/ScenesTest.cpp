#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/UI.h"
#include "scene/Scenes.h"

using namespace eng;

TEST(Scenes, LaunchSceneLoadsIntoTheMainScene) {
    LogCapture log;
    Engine engine{EngineDesc{.randomSeed = 1}};
    RegisterScenes(engine, AppSettings{});
    engine.scenes().LoadScene(kLaunchSceneIndex);
    ASSERT_EQ(engine.scene().name(), "Launch");
    auto* bar = engine.scene().Find("loadingBar")->GetComponent<Image>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->type, Image::Type::Filled);
    int frames = 0;
    while (engine.scene().name() == "Launch" && frames < 200) {
        engine.scenes().WaitForAssets();
        engine.Step(1.0f / 60);
        ++frames;
    }
    EXPECT_EQ(engine.scene().name(), "Main");
    EXPECT_LT(frames, 120);  // the shell's --frames 120 reaches the main scene
    EXPECT_NE(engine.scene().FindWithTag("MainCamera"), nullptr);
    EXPECT_TRUE(log.Contains("Scene 'Main' (1) activated"));
}
