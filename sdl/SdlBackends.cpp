#include "sdl/SdlBackends.h"

#include <cstdlib>

#include "sdl/GlRenderer.h"
#include "sdl/SdlAudio.h"
#include "sdl/SdlInput.h"
#include "sdl/SdlWindow.h"

#ifndef AMBERTILES_BUILD_DATA_DIR
#define AMBERTILES_BUILD_DATA_DIR ""
#endif

namespace eng {

Result<Backends> MakeSdlBackends(const SdlOptions& options) {
    auto opened = SdlWindow::Open(options);
    if (!opened) return Error(opened.error());
    std::shared_ptr<SdlWindow> window = *opened;
    Backends b;
    std::filesystem::path fonts = options.fontDir;
    if (fonts.empty()) fonts = std::filesystem::path(AMBERTILES_BUILD_DATA_DIR) / "fonts";
    // Offscreen runs have no one to listen: mix into SDL's silent driver
    // unless a driver was asked for.
    if (options.headless && !std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    b.renderer = std::make_unique<GlRenderer>(window, fonts);
    b.inputSource = std::make_unique<SdlInputSource>(window);
    b.audio = std::make_unique<SdlAudio>(options.audio);
    return b;
}

}  // namespace eng
