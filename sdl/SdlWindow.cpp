#include "sdl/SdlWindow.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/Debug.h"

namespace eng {
namespace {
// The refresh rate of the display showing the window; 60 where it is not known.
int RefreshRateOf(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 20 &&
        mode.refresh_rate <= 500)
        return mode.refresh_rate;
    return 60;
}

// Sleeps (not spins) until the performance counter reaches `deadline`:
// whole milliseconds while more than one is left, then the last part in
// short naps, so a frame ends within a fraction of a millisecond of its time.
void SleepUntil(Uint64 deadline) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    for (Uint64 now = SDL_GetPerformanceCounter(); now < deadline; now = SDL_GetPerformanceCounter()) {
        const Uint64 ms = (deadline - now) * 1000 / freq;
        SDL_Delay(ms > 1 ? static_cast<Uint32>(ms - 1) : 0);
        if (ms <= 1) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}
}  // namespace

Result<std::shared_ptr<SdlWindow>> SdlWindow::Open(const SdlOptions& o) {
    // The offscreen driver must be chosen before the video system starts.
    if (o.headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::string why = SDL_GetError();
        return Error(o.headless ? "cannot start SDL's offscreen video driver: " + why
                               : "cannot open a window: no usable display (" + why +
                                     "); run with --headless to draw offscreen");
    }
    std::shared_ptr<SdlWindow> w(new SdlWindow());
    // With no display SDL falls back to drawing nowhere; a windowed run must say so instead.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!o.headless && driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy"))
        return Error("cannot open a window: no display found (SDL chose its '" + std::string(driver) +
                    "' driver); run with --headless to draw offscreen");
    w->headless_ = o.headless;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!o.headless) flags |= SDL_WINDOW_RESIZABLE;
    int width = o.width > 0 ? o.width : 540, height = o.height > 0 ? o.height : 960;
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) return Error(std::string("cannot create the game window: ") + SDL_GetError());
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_)
        return Error(std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(w->window_, w->context_);
    if (!o.headless && o.vsync && SDL_GL_SetSwapInterval(1) != 0) {
        // Without vsync (a virtual display, a driver that refuses it) the
        // frames keep to the display's rate by sleeping between them.
        w->paced_ = true;
        w->framesPerSecond_ = RefreshRateOf(w->window_);
        Debug::Log(std::string("vsync unavailable (") + SDL_GetError() + "); pacing frames at " +
                   std::to_string(w->framesPerSecond_) + " a second");
    }
    if (o.headless) SDL_GL_SetSwapInterval(0);
    SDL_StartTextInput();
    return w;
}

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::Present() {
    SDL_GL_SwapWindow(window_);
    Pace();
}

void SdlWindow::Pace() {
    if (!paced_) return;
    // Each frame is due one period after the last one was, so the rate holds
    // on average though a sleep may end a little late; after a frame that ran
    // far over its time the count starts afresh rather than rushing to catch up.
    const Uint64 period = SDL_GetPerformanceFrequency() / static_cast<Uint64>(framesPerSecond_);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (!lastDue_ || now > lastDue_ + 2 * period) {
        lastDue_ = now;
        return;
    }
    lastDue_ += period;
    if (now < lastDue_) SleepUntil(lastDue_);
}

Vec2 SdlWindow::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 SdlWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace eng
