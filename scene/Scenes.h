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
