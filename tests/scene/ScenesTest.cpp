#include <gtest/gtest.h>

#include "content/BaseGameConfig.h"
#include "content/BuiltContent.h"
#include "core/MainSceneLoader.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/SceneLoader.h"
#include "engine/UI.h"
#include "engine/Wiring.h"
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

namespace {
// The main scene of an edition, built from the generated data of this build.
std::unique_ptr<Engine> MainSceneOf(const std::string& edition) {
    auto engine = std::make_unique<Engine>(EngineDesc{.resourceDir = AMBERTILES_DATA_DIR, .randomSeed = 1});
    AppSettings settings;
    settings.resourceDir = AMBERTILES_DATA_DIR;
    settings.edition = edition;
    RegisterScenes(*engine, settings);
    engine->scenes().LoadScene(kMainSceneIndex);
    for (int i = 0; i < 30 && engine->scene().name() != "Main"; ++i) {
        engine->scenes().WaitForAssets();
        engine->Step(1.0f / 60);
    }
    return engine;
}
}  // namespace

// Every controller of every edition's main scene has each reference it
// needs, and the scene asks for the map and world title of each of the
// edition's worlds (this build paints only its own edition's, so another
// edition's extra worlds are asked for and reported missing).
TEST(Scenes, EveryEditionsMainSceneIsFullyWired) {
    for (const std::string& edition : EditionNames()) {
        SCOPED_TRACE(edition);
        LogCapture log;
        auto engine = MainSceneOf(edition);
        ASSERT_EQ(engine->scene().name(), "Main");
        EXPECT_EQ(CheckWiring(engine->scene()), std::vector<std::string>{});
        EXPECT_FALSE(log.Contains("is not wired"));
        EXPECT_FALSE(engine->quitRequested());
        EXPECT_TRUE(engine->scene().FindIncludingInactive("GameCore")->activeSelf());

        auto* config = engine->scene().FindObjectOfType<BaseGameConfig>(true);
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->EditionName(), edition);
        ASSERT_EQ(config->TOTAL_ART_SETS, EditionWorldCount(edition));
        ASSERT_EQ(config->mapSprites.size(), static_cast<size_t>(config->TOTAL_ART_SETS));
        for (int s = 0; s < config->TOTAL_ART_SETS; ++s) {
            std::string world = std::to_string(s + 1);
            bool painted = s < built_content::ArtWorldCount();
            EXPECT_EQ(config->mapSprites[static_cast<size_t>(s)] != nullptr, painted) << "world " << world;
            EXPECT_EQ(config->worldTitles[static_cast<size_t>(s)] != nullptr, painted) << "world " << world;
            EXPECT_EQ(log.Contains("maps/map" + world + ".jpg is missing"), !painted) << "world " << world;
        }
    }
}

// A scene with a reference left unset does not start: its objects are
// switched off, so no controller runs, and the engine is asked to quit.
TEST(Scenes, AnIncompletelyWiredSceneDoesNotStart) {
    LogCapture log;
    Engine engine{EngineDesc{.randomSeed = 1}};
    Scene& scene = engine.scene();
    GameObject* bar = scene.CreateObject("loadingBar");
    bar->AddComponent<Image>();
    auto* loader = scene.CreateObject("MainSceneLoader")->AddComponent<MainSceneLoader>();
    loader->loadingBar = bar;
    EXPECT_TRUE(StartOnlyIfWired(scene));
    EXPECT_FALSE(engine.quitRequested());

    loader->loadingBar = nullptr;
    EXPECT_FALSE(StartOnlyIfWired(scene));
    EXPECT_TRUE(log.Contains("MainSceneLoader.loadingBar is not wired"));
    EXPECT_FALSE(loader->gameObject().activeSelf());
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_TRUE(engine.quitRequested());
}
