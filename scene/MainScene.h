#pragma once
// The main scene: everything after the launch. Its asset jobs run on the
// scene loader's worker while the launch bar fills; its build step makes the
// scene's objects on the main thread.

#include "engine/SceneLoader.h"
#include "scene/AppSettings.h"

eng::SceneRecipe MainSceneRecipe(const AppSettings& settings);
