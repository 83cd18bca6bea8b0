#pragma once
// Scenes by index, loaded in the background: a scene's assets are prepared
// off the main thread (progress 0..0.9), then the scene is built on the main
// thread when activation is allowed (progress 1, isDone).

#include <functional>
#include <memory>
#include <vector>

#include "platform/GameObject.h"

namespace eng {

// How to make one scene: a list of asset jobs (run in the background, in
// order) and the build step (main thread, after the jobs).
struct SceneRecipe {
    std::vector<std::function<void()>> assetJobs;
    std::function<void(Scene&)> build;
};

class AsyncOperation {
public:
    float progress() const;
    bool isDone() const;
    bool allowSceneActivation = true;

private:
    friend class SceneLoader;
    struct State;
    std::shared_ptr<State> state_;
};

class SceneLoader {
public:
    explicit SceneLoader(Engine& engine) : engine_(engine) {}
    ~SceneLoader();
    // A recipe maker per scene index; called when the scene is loaded.
    void Register(int index, std::function<SceneRecipe()> maker);
    // Builds a scene at once and makes it active.
    void LoadScene(int index);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    // Polled by the engine each frame: activates a finished load when allowed.
    void Poll();

private:
    Engine& engine_;
};

}  // namespace eng
