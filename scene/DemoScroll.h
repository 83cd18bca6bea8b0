#pragma once
// `--demo scroll`: the engine's scrolling list on its own. A window onto a
// list of 30 buttons that drags, glides, turns with the mouse wheel and
// clips what it holds to its window; a tap on a button names it below.

#include <memory>

#include "engine/Engine.h"

// Buttons in the list.
constexpr int kScrollDemoButtons = 30;

std::unique_ptr<eng::Scene> MakeDemoScrollScene(eng::Engine& engine);
