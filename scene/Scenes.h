#pragma once
// The game's two scenes: the launch scene (index 0), which loads the main
// scene (index 1) in the background behind a bar, and the main scene, which
// holds everything else.

#include "engine/Engine.h"
#include "scene/AppSettings.h"
#include "scene/LaunchScene.h"
#include "scene/MainScene.h"

constexpr int kLaunchSceneIndex = 0;
constexpr int kMainSceneIndex = 1;

// Registers both scenes with the engine's scene loader.
void RegisterScenes(eng::Engine& engine, const AppSettings& settings);

// Checks the references of every controller in a scene just built (see
// engine/Wiring.h). A missing one is a fault of this wiring, which the tests
// find in every edition; should one slip through, the scene is switched off
// and the engine asked to quit, so a player never plays a game that would
// fail halfway, and the log names each missing reference. Returns whether
// the scene is whole.
bool StartOnlyIfWired(eng::Scene& scene);
