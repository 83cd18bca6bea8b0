#pragma once
// The SDL window and its OpenGL ES 3.0 context, shared by the renderer
// (which draws and presents) and the input source (which converts window
// coordinates to drawable pixels).

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/Math.h"
#include "sdl/SdlBackends.h"

namespace eng {

class SdlWindow {
public:
    static Result<std::shared_ptr<SdlWindow>> Open(const SdlOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    Vec2 WindowSize() const;
    Vec2 DrawableSize() const;
    // Shows the drawn frame; without vsync a window still keeps to the
    // display's refresh rate (60 frames a second where it is not known).
    void Present();
    // Waits out the frame's time as Present does, for a frame left undrawn.
    void Pace();
    bool headless() const { return headless_; }

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool headless_ = false;
    bool paced_ = false;  // frames are paced here rather than by vsync
    int framesPerSecond_ = 60;
    Uint64 lastDue_ = 0;  // performance counter at which the last frame was due
};

}  // namespace eng
