// Main-thread cost of SaveLoad::Save(store) for a 7-world record on the real
// preferences file (serialising and handing the text to the writer thread),
// and the start-up time to an interactive title screen, headless. The save's
// goal is under 0.3 ms: its rows print goal_us beside the measured time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "core/GameCore.h"
#include "engine/Debug.h"
#include "desktop/FilePreferences.h"
#include "headless/Headless.h"
#include "save/PuzzleInProgress.h"
#include "save/SaveLoad.h"
#include "testkit/GameLaunch.h"
#include "testkit/TempDir.h"

namespace {

constexpr double kSaveGoalMicroseconds = 300;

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
    state.counters["goal_us"] = kSaveGoalMicroseconds;
}
BENCHMARK(BM_SaveSevenWorlds)->Unit(benchmark::kMicrosecond);

// The same save in a store that also holds a large value (a 4 MB record
// kept as the backup, say): a flush shares the values with the writer, so
// the frame pays for the keys, not for their bytes.
void BM_SaveBesideALargeValue(benchmark::State& state) {
    TempDir dir;
    eng::FilePreferences prefs(dir.path, "Bench");
    prefs.SetString("Large", std::string(static_cast<size_t>(state.range(0)) << 20, 'A'));
    prefs.FlushSync();
    GamePersistence::current = PlayedRecord(7);
    for (auto _ : state) {
        GamePersistence::current->totalCoins++;
        SaveLoad::Save(prefs);
    }
    state.counters["large_MB"] = static_cast<double>(state.range(0));
    state.counters["goal_us"] = kSaveGoalMicroseconds;
}
BENCHMARK(BM_SaveBesideALargeValue)->Arg(4)->Arg(100)->Unit(benchmark::kMicrosecond);

// A board in progress of `pieces` pieces, half of them matched.
PuzzleInProgress BoardOf(int pieces) {
    PuzzleInProgress b;
    b.edition = "Bench";
    b.piecesPerRow = 12;
    b.maxRotations = 6;
    for (int i = 0; i < pieces; ++i) b.pieces.push_back({(i + 7) % pieces + 1, i % 3 == 0, i % 6, i % 2 == 0});
    b.recent = {10.5f, 11.25f};
    b.elapsed = 123.4f;
    return b;
}

// What a move costs the main thread: the board written as text and handed to
// the board file's writer (which replaces a text it has not written yet).
void BM_BoardSavedAfterAMove(benchmark::State& state) {
    TempDir dir;
    PuzzleFile file(dir.path / PuzzleInProgress::kFileName);
    PuzzleInProgress board = BoardOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        board.moves++;
        file.Write(board.ToText());
    }
    file.Sync();
    state.counters["pieces"] = static_cast<double>(state.range(0));
    state.counters["bytes"] = static_cast<double>(board.ToText().size());
    state.counters["files_written"] = file.writes();
}
BENCHMARK(BM_BoardSavedAfterAMove)->Arg(16)->Arg(200)->Unit(benchmark::kMicrosecond);

// The writer thread's part: one crash-safe write of the board file (temporary
// file, fsync, rename, folder fsync), waited for here; a frame waits for it
// only on a powerup's tap, whose board reaches the disk before the record.
void BM_BoardFileWrittenDurably(benchmark::State& state) {
    TempDir dir;
    PuzzleFile file(dir.path / PuzzleInProgress::kFileName);
    PuzzleInProgress board = BoardOf(200);
    for (auto _ : state) {
        board.moves++;
        file.Write(board.ToText());
        file.Sync();
    }
}
BENCHMARK(BM_BoardFileWrittenDurably)->Unit(benchmark::kMillisecond)->Iterations(50);

// A start that finds a damaged record: the oversized text is refused before
// it is parsed and kept aside in its own file, and the backup is read.
void BM_LoadRefusesAnOversizedRecord(benchmark::State& state) {
    TempDir dir;
    const std::string good = SaveLoad::ToText(*PlayedRecord(7));
    const std::string huge = "{\"levels\":[{}],\"currentGuessWord\":\"" + std::string(6u << 20, 'A') + "\"}";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir.path);
        std::filesystem::create_directories(dir.path);
        auto prefs = std::make_unique<eng::FilePreferences>(dir.path, "Bench");
        prefs->SetString(SaveLoad::kSaveKey, huge);
        prefs->SetString(SaveLoad::kBackupKey, good);
        eng::LogCapture quiet;
        state.ResumeTiming();
        SaveLoad::Load(*prefs, 7);
        state.PauseTiming();
        prefs.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadRefusesAnOversizedRecord)->Unit(benchmark::kMillisecond)->Iterations(10);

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
