/*
 * Turns registered recipes into active scenes, either at once on the calling thread or through a
 * background load. A background load runs its asset jobs on a worker and its helpers, which report
 * through a State that the caller's AsyncOperation also holds. Poll later joins the worker, builds
 * the scene and hands it to the engine. The worker reads the recipe inside its Load, so a Load
 * must stay alive until its worker is joined.
 */
#include "engine/SceneLoader.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>

#include "engine/Debug.h"
#include "engine/Engine.h"

namespace eng {

// Shared between the main thread and the load's worker.
struct AsyncOperation::State {
    // Written before the worker starts and left alone afterwards, so it needs no atomic.
    int jobs = 0;
    // Counts failed jobs too, because RunJob swallows their exceptions; progress still reaches
    // 0.9.
    std::atomic<int> jobsDone{0};
    std::atomic<bool> assetsReady{false};
    bool activated = false;  // main thread only
};

float AsyncOperation::progress() const {
    if (!state_) return 0;
    if (state_->activated) return 1;
    // With no jobs there is no share to divide, so progress steps straight from 0 to 0.9.
    if (state_->jobs == 0) return state_->assetsReady ? 0.9f : 0.0f;
    // The share is taken first, so all jobs done reads exactly 0.9 (0.9 x 53 / 53
    // rounds below it, and a loader waiting for 0.9 would wait for ever).
    return 0.9f * (static_cast<float>(state_->jobsDone.load()) / static_cast<float>(state_->jobs));
}

bool AsyncOperation::isDone() const { return state_ && state_->activated; }

SceneLoader::~SceneLoader() {
    // Destroying a joinable std::thread terminates the program, and the worker still reads the
    // recipe in its Load.
    for (auto& l : loads_)
        if (l->worker.joinable()) l->worker.join();
}

void SceneLoader::Register(int index, std::function<SceneRecipe()> maker) {
    for (auto& [i, m] : makers_)
        if (i == index) {
            m = std::move(maker);
            return;
        }
    makers_.emplace_back(index, std::move(maker));
}

bool SceneLoader::IsRegistered(int index) const {
    for (auto& [i, m] : makers_)
        if (i == index) return true;
    return false;
}

// Runs the maker anew for each load. An unknown index gives an empty recipe, so both load methods
// check IsRegistered first.
SceneRecipe SceneLoader::MakeRecipe(int index) const {
    for (auto& [i, m] : makers_)
        if (i == index) {
            SceneRecipe r = m();
            if (r.name.empty()) r.name = "Scene " + std::to_string(index);
            return r;
        }
    return {};
}

namespace {
// Threads that run one load's asset jobs (the load's worker and its helpers).
constexpr size_t kAssetThreads = 4;

// Lets no exception out: one that left a helper thread would terminate the program. Jobs are
// numbered from 1 in the log.
void RunJob(const SceneRecipe& recipe, size_t i) {
    try {
        recipe.assetJobs[i]();
    } catch (const std::exception& e) {
        Debug::Log("Scene '" + recipe.name + "': asset job " + std::to_string(i + 1) + " failed: " + e.what());
    } catch (...) {
        Debug::Log("Scene '" + recipe.name + "': asset job " + std::to_string(i + 1) + " failed");
    }
}
}  // namespace

void SceneLoader::Activate(int index, SceneRecipe& recipe) {
    auto next = std::make_unique<Scene>(engine_, recipe.name);
    if (recipe.build) recipe.build(*next);
    // The scene is handed over only once built, so a build step that throws leaves the engine's
    // current scene in place.
    engine_.SetScene(std::move(next));
    Debug::Log("Scene '" + recipe.name + "' (" + std::to_string(index) + ") activated");
}

void SceneLoader::LoadScene(int index) {
    if (!IsRegistered(index)) {
        Debug::Log("LoadScene: no scene with index " + std::to_string(index));
        return;
    }
    SceneRecipe recipe = MakeRecipe(index);
    for (size_t i = 0; i < recipe.assetJobs.size(); ++i) RunJob(recipe, i);
    Activate(index, recipe);
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadSceneAsync(int index) {
    if (!IsRegistered(index)) {
        Debug::Log("LoadSceneAsync: no scene with index " + std::to_string(index));
        return nullptr;
    }
    auto load = std::make_unique<Load>();
    load->index = index;
    load->recipe = MakeRecipe(index);
    load->op = std::make_shared<AsyncOperation>();
    auto state = std::make_shared<AsyncOperation::State>();
    state->jobs = static_cast<int>(load->recipe.assetJobs.size());
    load->op->state_ = state;
    // The worker reads the recipe's job list, which nobody changes until it is joined.
    const SceneRecipe* recipe = &load->recipe;
    // The raw recipe pointer survives the move into loads_ below, since that moves the unique_ptr
    // and not the Load. The state is captured by value, so the worker shares its ownership.
    load->worker = std::thread([recipe, state] {
        auto start = std::chrono::steady_clock::now();
        // A few threads take the jobs in turn; the pictures decode side by side.
        std::atomic<size_t> next{0};
        auto work = [&] {
            // Each fetch_add hands out an index once. With 3 jobs and 2 threads, indexes 0, 1 and
            // 2 are run, and drawing 3 or 4 ends a thread's loop.
            for (size_t i; (i = next.fetch_add(1)) < recipe->assetJobs.size();) {
                RunJob(*recipe, i);
                state->jobsDone.fetch_add(1);
            }
        };
        // hardware_concurrency may return 0, hence the floor of 1. Eight cores and 2 jobs give
        // min(8, 4, 2) = 2: this worker plus one more thread.
        const size_t helpers = std::min<size_t>({std::max(1u, std::thread::hardware_concurrency()), kAssetThreads,
                                                 recipe->assetJobs.size()});
        std::vector<std::thread> others;
        for (size_t t = 1; t < helpers; ++t) others.emplace_back(work);
        work();
        // The helpers use next and work by reference, so they must end before this lambda returns.
        for (auto& t : others) t.join();
        auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        char took[32];
        std::snprintf(took, sizeof took, "%.1f ms", ms);
        Debug::Log("Scene '" + recipe->name + "': " + std::to_string(recipe->assetJobs.size()) +
                   " asset jobs done in " + took);
        state->assetsReady = true;
    });
    auto op = load->op;
    loads_.push_back(std::move(load));
    return op;
}

void SceneLoader::WaitForAssets() {
    for (auto& l : loads_)
        if (l->worker.joinable()) l->worker.join();
}

void SceneLoader::Poll() {
    for (size_t i = 0; i < loads_.size();) {
        Load& l = *loads_[i];
        // Activation needs both flags; a load held back by its caller stays in the list and is
        // looked at again on the next Poll.
        if (!l.op->state_->assetsReady || !l.op->allowSceneActivation) {
            ++i;
            continue;
        }
        // WaitForAssets may have joined the worker already, and joining twice throws.
        if (l.worker.joinable()) l.worker.join();
        Activate(l.index, l.recipe);
        l.op->state_->activated = true;
        // The next load slides into slot i, so i is not advanced.
        loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace eng
