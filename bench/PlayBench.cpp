// Puzzle play: a frame during play on the largest board (200 hexagons,
// Swap at Insane), on the headless back end and on the GLES renderer over
// SDL's offscreen driver, and the set-up work from InitializeLevel to the
// Play button (layout, generator, meshes of the pieces and reference
// pieces), classic mode's insane jigsaw among them.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "engine/Engine.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "sdl/SdlBackends.h"
#include "testkit/PuzzleHarness.h"

namespace {

struct Board {
    int scene;
    ModeType mode;
    GameSize size;
    std::optional<LayoutType> layout;  // classic mode's choice, if any
};
constexpr Board kInsaneHexagons{5, ModeType::Swap, GameSize::Insane};
constexpr Board kInsaneSquares{3, ModeType::Swap, GameSize::Insane};
constexpr Board kFirstLevel{0, ModeType::Swap, GameSize::Small};
// Classic mode's jigsaw at Insane: 12 columns in rows as square as the board allows.
const Board kInsaneJigsaw{3, ModeType::Swap, GameSize::Insane, LayoutType::Jigsaw};

// Keeps play going: a swap every half second between pieces far apart,
// with the sparkle of the selected piece running in between.
void PlayFrames(benchmark::State& state, PuzzleHarness& h) {
    h.StartLevel(kInsaneHexagons.scene, kInsaneHexagons.mode, kInsaneHexagons.size);
    h.PressPlay();
    int frame = 0;
    for (auto _ : state) {
        h.PlayAlong(frame);
        h.Step();
        ++frame;
    }
    state.counters["pieces"] = h.logic->PlayableCount();
    state.counters["draw_calls"] = h.engine.renderer().DrawCalls();
    state.counters["objects"] = static_cast<double>([&] {
        int c = 0;
        h.engine.scene().ForEach([&](eng::GameObject&) { ++c; });
        return c;
    }());
}

void BM_PlayFrameHeadless(benchmark::State& state) {
    eng::Engine engine(eng::EngineDesc{.resourceDir = AMBERTILES_DATA_DIR, .randomSeed = 1});
    PuzzleHarness h(engine);
    PlayFrames(state, h);
}
BENCHMARK(BM_PlayFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_PlayFrameGles(benchmark::State& state) {
    eng::SdlOptions o;
    o.headless = true;
    o.audio = false;
    auto b = eng::MakeSdlBackends(o);
    if (!b) {
        state.SkipWithError(("no offscreen GLES: " + b.error()).c_str());
        return;
    }
    eng::Engine engine(eng::EngineDesc{.resourceDir = AMBERTILES_DATA_DIR, .randomSeed = 1}, std::move(*b));
    PuzzleHarness h(engine);
    PlayFrames(state, h);
}
BENCHMARK(BM_PlayFrameGles)->Unit(benchmark::kMillisecond)->Iterations(300);

// InitializeLevel, then the set-up it schedules one second later, run at
// once: the work between the call and the Play button appearing. The same
// scene is set up again and again, as when the next mode is played, so its
// picture comes from the level's picture cache after the first time.
// goal_ms: what the 200-hexagon board's set-up must stay under.
constexpr double kHexagonSetUpGoalMs = 2;
void SetUp(benchmark::State& state, Board board) {
    eng::Engine engine(eng::EngineDesc{.resourceDir = AMBERTILES_DATA_DIR, .randomSeed = 1});
    PuzzleHarness h(engine);
    if (board.scene == 0) GamePersistence::current->levelsCompleted = 0;
    int pieces = 0;
    for (auto _ : state) {
        h.logic->InitializeLevel(board.scene, board.mode, board.size, board.layout.has_value(), {.layout = board.layout});
        h.logic->CancelInvoke("FinishSetup");
        h.logic->FinishSetup();
        benchmark::DoNotOptimize(h.logic->buttonPlay->activeSelf());
        state.PauseTiming();
        pieces = h.logic->PlayableCount();
        h.logic->CleanUp();
        h.Step();
        state.ResumeTiming();
    }
    state.counters["pieces"] = pieces;
    if (board.scene == kInsaneHexagons.scene) state.counters["goal_ms"] = kHexagonSetUpGoalMs;
}
void BM_SetUpInsaneHexagons(benchmark::State& state) { SetUp(state, kInsaneHexagons); }
void BM_SetUpInsaneSquares(benchmark::State& state) { SetUp(state, kInsaneSquares); }
void BM_SetUpFirstLevel(benchmark::State& state) { SetUp(state, kFirstLevel); }
void BM_SetUpInsaneJigsaw(benchmark::State& state) { SetUp(state, kInsaneJigsaw); }
BENCHMARK(BM_SetUpInsaneHexagons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetUpInsaneSquares)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetUpFirstLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetUpInsaneJigsaw)->Unit(benchmark::kMillisecond);

}  // namespace
