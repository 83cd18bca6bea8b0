#pragma once
// Scenes by index, loaded in the background: a scene's assets are prepared
// off the main thread (progress 0..0.9), then the scene is built on the main
// thread when activation is allowed (progress 1, isDone).
//
// The asset jobs of one load run off the main thread, several at a time on a
// few threads of the load's own, in no set order (each job stands alone);
// they must not touch the scene graph (the build step does that). A job that
// throws is logged and the load goes on: the build copes with what is there.

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/GameObject.h"

namespace eng {

// How to make one scene: a list of asset jobs (run in the background, side
// by side) and the build step (main thread, after all the jobs).
struct SceneRecipe {
    std::string name;  // empty: "Scene <index>"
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
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // A recipe maker per scene index; called when the scene is loaded.
    void Register(int index, std::function<SceneRecipe()> maker);
    bool IsRegistered(int index) const;
    // Builds a scene at once and makes it active.
    void LoadScene(int index);
    // Starts a background load; null (and an error in the log) for an
    // index that nothing registered.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    // Polled by the engine each frame: activates a finished load when allowed.
    void Poll();
    // Blocks until the asset jobs of every load under way are done. Headless
    // runs call it before each frame so that a run repeats frame for frame
    // whatever the machine's speed; tests use it instead of waiting.
    void WaitForAssets();
    // Loads whose scene is not active yet.
    int pendingLoads() const { return static_cast<int>(loads_.size()); }

private:
    struct Load {
        int index;
        SceneRecipe recipe;
        std::shared_ptr<AsyncOperation> op;
        std::thread worker;
    };
    SceneRecipe MakeRecipe(int index) const;
    void Activate(int index, SceneRecipe& recipe);

    Engine& engine_;
    std::vector<std::pair<int, std::function<SceneRecipe()>>> makers_;
    std::vector<std::unique_ptr<Load>> loads_;
};

}  // namespace eng
