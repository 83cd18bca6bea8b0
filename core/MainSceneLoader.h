#pragma once
// The launch scene's one component: loads the main scene (index 1) in the
// background behind a fill bar. The bar follows the load's progress by at
// most 0.01 per frame; once it has shown 0.9 it jumps to full, and only then
// is the main scene allowed to activate.

#include <memory>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Wiring.h"

class MainSceneLoader : public eng::Component, public eng::Wired {
public:
    const char* WiringName() const override { return "MainSceneLoader"; }
    std::vector<eng::Wire> Wires() const override;
    // Holds the filled Image the loader drives.
    eng::GameObject* loadingBar = nullptr;

protected:
    void Start() override;
    void Update() override;

private:
    eng::Routine AsynchronousLoad(int sceneIndex);

    float targetFill = 0;
    bool readyForSceneActivation = false;
};
