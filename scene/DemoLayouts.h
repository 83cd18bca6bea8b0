#pragma once
// `--demo layouts`: a maker's view of the piece geometry. Every layout the
// game cuts pictures with, at every board size it uses, and the jigsaw, shown
// one after another as real bevelled pieces at their home positions on a test
// picture, so a person can see that the pieces tile it with no gaps or
// overlaps. The view is the puzzle's: a perspective camera 10 units in front
// of the picture, which fills the width and the lower 90 % of the height.

#include <memory>

#include "engine/Engine.h"

// Seconds each board stays on screen; the sequence then starts again.
constexpr float kDemoLayoutSeconds = 2;

std::unique_ptr<eng::Scene> MakeDemoLayoutsScene(eng::Engine& engine);
