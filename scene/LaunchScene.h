#pragma once
// The launch scene: a backdrop, the game's name and a fill bar that follows
// the background load of the main scene (MainSceneLoader).

#include "engine/SceneLoader.h"
#include "scene/AppSettings.h"

eng::SceneRecipe LaunchSceneRecipe(const AppSettings& settings);
