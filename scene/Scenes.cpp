#include "scene/Scenes.h"

void RegisterScenes(eng::Engine& engine, const AppSettings& settings) {
    engine.scenes().Register(kLaunchSceneIndex, [settings] { return LaunchSceneRecipe(settings); });
    engine.scenes().Register(kMainSceneIndex, [settings] { return MainSceneRecipe(settings); });
}
