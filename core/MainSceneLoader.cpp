/*
 * Runs a loading coroutine beside a per-frame bar update. The coroutine writes targetFill; Update
 * moves the bar towards it and sets readyForSceneActivation, which the coroutine waits for before
 * it lets the scene activate.
 */
#include "core/MainSceneLoader.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/SceneLoader.h"
#include "engine/UI.h"

void MainSceneLoader::Start() {
    readyForSceneActivation = false;
    StartCoroutine(AsynchronousLoad(1));
}

eng::Routine MainSceneLoader::AsynchronousLoad(int sceneIndex) {
    co_await eng::NextFrame{};
    std::shared_ptr<eng::AsyncOperation> op = engine().scenes().LoadSceneAsync(sceneIndex);
    if (!op) co_return;  // the loader has logged which index was missing
    op->allowSceneActivation = false;
    eng::Debug::Log("Loading scene " + std::to_string(sceneIndex));
    while (!op->isDone()) {
        targetFill = op->progress();
        if (op->progress() >= 0.9f && readyForSceneActivation) op->allowSceneActivation = true;
        co_await eng::NextFrame{};
    }
}

void MainSceneLoader::Update() {
    eng::Image* bar = loadingBar->GetComponent<eng::Image>();
    if (!bar) return;
    // Tested before the step below, so the jump to full comes a frame after the bar reaches 0.9.
    // From empty that takes about 90 frames, however fast the load.
    if (bar->fillAmount >= 0.9f) {
        bar->fillAmount = 1;
        readyForSceneActivation = true;
    }
    if (targetFill > bar->fillAmount) bar->fillAmount += 0.01f;
}

std::vector<eng::Wire> MainSceneLoader::Wires() const { return {{"loadingBar", loadingBar}}; }
