// Main-thread cost of SaveLoad::Save(store) for a 7-world record on the real
// preferences file (serialising and handing the text to the writer thread),
// and the start-up time to an interactive title screen, headless.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "core/GameCore.h"
#include "desktop/FilePreferences.h"
#include "headless/Headless.h"
#include "save/SaveLoad.h"
#include "testkit/GameLaunch.h"
#include "testkit/TempDir.h"

namespace {

std::shared_ptr<GamePersistence> PlayedRecord(int worlds) {
    auto r = SaveLoad::NewRecord(worlds);
    for (size_t i = 0; i < r->levels.size(); i += 3) {
        r->levels[i].locked = false;
        r->levels[i].masteries[0] = {12345 + static_cast<int>(i), true};
    }
    r->totalCoins = 1234567;
    r->currentGuessWord = "LANTERN";
    r->currentLetters = {"L", "", "N", "", "E", "", ""};
    return r;
}

void BM_SaveSevenWorlds(benchmark::State& state) {
    TempDir dir;
    eng::FilePreferences prefs(dir.path, "Bench");
    GamePersistence::current = PlayedRecord(7);
    size_t bytes = SaveLoad::ToText(*GamePersistence::current).size();
    for (auto _ : state) {
        GamePersistence::current->totalCoins++;
        SaveLoad::Save(prefs);
    }
    state.counters["record_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveSevenWorlds)->Unit(benchmark::kMicrosecond);

void BM_SerialiseSevenWorlds(benchmark::State& state) {
    auto record = PlayedRecord(7);
    for (auto _ : state) benchmark::DoNotOptimize(SaveLoad::ToText(*record));
}
BENCHMARK(BM_SerialiseSevenWorlds)->Unit(benchmark::kMicrosecond);

// From nothing to a title screen whose play button takes taps: the engine,
// the launch scene, the main scene's assets and build, and the title's
// animations on the stepped clock (their 4 s of game time cost no wall time).
void BM_StartupToInteractiveTitle(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = eng::MakeTempDataDir();
        state.ResumeTiming();
        {
            GameLaunch game(dir, AMBERTILES_DATA_DIR);
            game.ReachMainScene();
            game.engine->StepUntil([&] { return game.TitleInteractive(); }, 1.0f / 60, 600);
            if (!game.TitleInteractive()) state.SkipWithError("the title never became interactive");
        }
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToInteractiveTitle)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
