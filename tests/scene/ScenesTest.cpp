#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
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

TEST(Scenes, EventSystemAnswersThePointerHitTestForItsScene) {
    Engine engine{EngineDesc{.randomSeed = 1}};
    Scene& scene = engine.scene();
    AddEventSystem(scene);
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* button = scene.CreateObject("button", canvas);
    auto* rect = button->AddComponent<RectTransform>();
    rect->sizeDelta = {200, 200};
    button->AddComponent<Image>();
    engine.Step(1.0f / 60);

    Vec2 centre = rect->ScreenCenter();
    engine.input().MouseMove(centre);
    EXPECT_TRUE(GameSettings::IsPointerOverUIObject());
    engine.input().MouseMove(centre + Vec2{400, 400});
    EXPECT_FALSE(GameSettings::IsPointerOverUIObject());

    // The hook goes with its scene, unless a newer scene installed its own.
    auto next = std::make_unique<Scene>(engine, "Next");
    AddEventSystem(*next);
    engine.SetScene(std::move(next));
    engine.Step(1.0f / 60);
    EXPECT_TRUE(static_cast<bool>(GameSettings::pointerHitTest));
    engine.SetScene(std::make_unique<Scene>(engine, "Bare"));
    engine.Step(1.0f / 60);
    EXPECT_FALSE(static_cast<bool>(GameSettings::pointerHitTest));
    EXPECT_FALSE(GameSettings::IsPointerOverUIObject());
}
