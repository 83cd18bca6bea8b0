#pragma once
// `--demo gallery-preview`: each scene of world 1, one after another, shown
// with its live material as the puzzle would get it (the picture from the
// world's set pack in the data folder, the live effect the edition names for
// the scene), with the scene number and effect as a caption.

#include <memory>

#include "engine/Engine.h"

// Seconds each scene stays on screen.
constexpr float kGalleryPreviewSeconds = 4;

std::unique_ptr<eng::Scene> MakeDemoGalleryScene(eng::Engine& engine);
