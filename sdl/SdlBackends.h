#pragma once
// The desktop back ends: an SDL2 window with an OpenGL ES 3.0 renderer,
// input from SDL events and sound through SDL2_mixer. With `headless` the
// same renderer draws on SDL's offscreen video driver (no display needed),
// so scripted runs can take real screenshots.

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "platform/Result.h"

namespace eng {

struct SdlOptions {
    bool headless = false;
    int width = 540;   // window size in window units (portrait by default)
    int height = 960;
    std::string title = "Ambertiles";
    bool vsync = true;  // ignored when headless: frames run as fast as they can
    // Folder with the game's fonts; empty: the build's data folder.
    std::filesystem::path fontDir;
    // Tries to open a sound device; without one the game plays silently.
    bool audio = true;
};

// Renderer, input source and audio device on SDL. When there is no display
// (or no GLES 3.0 context), an error says why; a missing sound device is not
// an error (the game plays silently).
Result<Backends> MakeSdlBackends(const SdlOptions& options);

}  // namespace eng
