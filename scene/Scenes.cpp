/*
 * Maps the two scene indexes to the recipes that build them, and shuts down a scene whose
 * controllers have unset references.
 */
#include "scene/Scenes.h"

#include "engine/Debug.h"
#include "engine/Wiring.h"

void RegisterScenes(eng::Engine& engine, const AppSettings& settings) {
    // Each lambda keeps its own copy of `settings`, since the recipe may run after this call
    // returns.
    engine.scenes().Register(kLaunchSceneIndex, [settings] { return LaunchSceneRecipe(settings); });
    engine.scenes().Register(kMainSceneIndex, [settings] { return MainSceneRecipe(settings); });
}

bool StartOnlyIfWired(eng::Scene& scene) {
    std::vector<std::string> missing = eng::CheckWiring(scene);
    if (missing.empty()) return true;
    for (const auto& root : scene.roots()) root->SetActive(false);
    eng::Debug::Log("Scene '" + scene.name() + "': error: " + std::to_string(missing.size()) +
                    " references are not wired; the game does not start");
    scene.engine().Quit();
    return false;
}
