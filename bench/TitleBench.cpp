// The title screen standing idle on the GLES renderer over SDL's offscreen
// driver (Mesa's software rasteriser here), at a phone's 540 x 960 and at the
// 1080 x 1920 reference: the frame time, the draw calls of a drawn frame, the
// share of frames drawn (the live background is filmed every other frame;
// the frames between equal the last one and are left), and the size of the
// live background's render texture, made for its picture and drawn at what
// it covers on the screen. The goal beside each figure: the live texture
// draws no more pixels than the window has, and a title frame fits well
// inside a 60 Hz display's 16.7 ms.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <memory>
#include <string>

#include "engine/Render.h"
#include "testkit/GlesGame.h"
#include "testkit/TempDir.h"

namespace {

// The title's live render texture: the camera tagged "LivePIM" of the title's rig.
const eng::RenderTexture* LiveTexture(eng::Engine& engine) {
    eng::GameObject* rig = engine.scene().FindWithTag("LivePIM");
    auto* camera = rig ? rig->GetComponent<eng::Camera>() : nullptr;
    return camera ? camera->targetTexture.get() : nullptr;
}

void BM_TitleFrameGles(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    TempDir dir;
    GlesGame game({.width = width, .height = height, .dir = dir.path});
    if (!game.error.empty()) {
        state.SkipWithError(("no offscreen GLES: " + game.error).c_str());
        return;
    }
    // Past the title art's landing and the buttons' fade: the screen a player leaves standing.
    if (!game.Run("wait 5\n")) {
        state.SkipWithError(("the title did not come up: " + game.error).c_str());
        return;
    }
    const eng::RenderTexture* live = LiveTexture(*game.engine);
    if (!live) {
        state.SkipWithError("the title has no live background");
        return;
    }
    game.drawing_->drawNext = true;
    for (int i = 0; i < 10; ++i) game.engine->Step(1.0f / 60);  // uploads and label rasterising
    int drawn = 0, drawCalls = 0;
    for (auto _ : state) {
        game.engine->Step(1.0f / 60);
        glFinish();  // count the rasterising, not only the queuing
        // A frame equal to the last one drawn is left undrawn: no draw calls.
        if (int calls = game.engine->renderer().DrawCalls(); calls > 0) {
            ++drawn;
            drawCalls = calls;
        }
    }
    const double pixels = static_cast<double>(live->pixelWidth()) * live->pixelHeight();
    const double screen = static_cast<double>(width) * height;
    state.counters["draw_calls"] = drawCalls;
    state.counters["frames_drawn_%"] = 100.0 * drawn / static_cast<double>(state.iterations());
    state.counters["live_Mpx"] = pixels / 1e6;
    state.counters["window_Mpx"] = screen / 1e6;
    state.SetLabel("live texture made for " + std::to_string(live->width()) + "x" + std::to_string(live->height()) +
                   ", drawn at " + std::to_string(live->pixelWidth()) + "x" + std::to_string(live->pixelHeight()) +
                   (pixels <= screen ? " (goal: at most the window's pixels: met)" : " (goal: at most the window's pixels: OVER)"));
}
// The frame time's goal: well inside a 60 Hz display's 16.7 ms on the software
// rasteriser, where before the live texture was sized to the screen a
// 540 x 960 title frame took 6.3 ms.
// The wall time counts: most of a frame is the rasteriser's threads.
BENCHMARK(BM_TitleFrameGles)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(200);

}  // namespace
