// What the game's pictures cost to load and to keep, printed beside their
// goals:
//
//   - start-up to an interactive title: the launch scene to the title's
//     Play button shown, headless on the stepped clock (every frame waits
//     for the loader's pictures), in wall time;
//   - peak memory of a 200-piece level with a live effect: the game
//     executable itself on SDL's offscreen driver in its default window, scripted from the title
//     through the map to scene 5 (hexagons, Swap at Insane, fireflies) and a
//     few seconds of play, its maximum resident set as `/usr/bin/time -v`
//     reports it.
//
// Beside it, the same executable drawing the engine's render demonstration
// for a second: what SDL's offscreen driver and its software GL cost before
// the game holds anything (under llvmpipe every texture and render target
// is the process's own memory; the driver's code and compiler are not).
//
// The level's set-up time is bench_play's BM_SetUpInsaneHexagons.
//
//   bench_memory [LAUNCHES]   (five launches unless a number is given)

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "testkit/GameLaunch.h"
#include "testkit/PreparedRecord.h"
#include "testkit/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kStartUpGoalSeconds = 0.5;
constexpr double kPeakGoalMegabytes = 200;
constexpr int kHexagonScene = 5;

double StartUpSeconds() {
    TempDir dir;
    const auto start = Clock::now();
    GameLaunch game(dir.path, AMBERTILES_DATA_DIR);
    if (!game.ReachMainScene()) return -1;
    if (!game.engine->StepUntil([&] { return game.TitleInteractive(); }, 1.0f / 60, 600)) return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A returning player with the first six scenes open, so the map's sixth
// holder (scene 5, the hexagons) starts its level; the clock is the prepared
// record's day, whose daily chest is taken.
const char* const kLevelScript = R"(wait 8
tap @goButtonPlay
wait 3
tap @worldTab1
wait 1.5
tap @LevelHolderSprite5
wait 1
tap @buttonPlaySwap
wait 0.5
tap @buttonSizeInsane
wait 3
tap @buttonPlay
wait 1.5
tap @Piece 1
wait 0.3
tap @Piece 100
wait 2
screenshot level.png
wait 1
quit
)";

// The "Maximum resident set size (kbytes)" of the game run with `arguments`
// (its log in dir), in megabytes; -1 when the run failed or `made` is missing.
double PeakOfRun(const fs::path& dir, const std::string& arguments, const fs::path& made) {
    const fs::path report = dir / "time.txt", log = dir / "game.log";
    const std::string command = "/usr/bin/time -v -o '" + report.string() + "' '" + AMBERTILES_PATH + "' --headless " +
                                arguments + " --log '" + log.string() + "' > /dev/null 2>&1";
    int status = std::system(command.c_str());
    if (status != 0 || (!made.empty() && !fs::exists(made))) {
        std::fprintf(stderr, "the run did not go to its end (status %d); its log ends:\n", status);
        std::ifstream logText(log);
        std::vector<std::string> lines;
        for (std::string l; std::getline(logText, l);) lines.push_back(l);
        for (size_t i = lines.size() > 15 ? lines.size() - 15 : 0; i < lines.size(); ++i)
            std::fprintf(stderr, "  %s\n", lines[i].c_str());
        return -1;
    }
    std::ifstream in(report);
    std::string line;
    const std::string key = "Maximum resident set size (kbytes):";
    while (std::getline(in, line))
        if (auto at = line.find(key); at != std::string::npos) return std::atof(line.c_str() + at + key.size()) / 1024;
    return -1;
}

double LevelPeakMegabytes(const fs::path& dir) {
    fs::path data = FolderWithReturningPlayer(
        [](GamePersistence& record) {
            for (int i = 0; i <= kHexagonScene; ++i) record.levels[static_cast<size_t>(i)].locked = false;
            record.levelsCompleted = kHexagonScene;
        },
        5);
    fs::rename(data, dir / "home");
    std::ofstream(dir / "level.txt") << kLevelScript;
    return PeakOfRun(dir,
                     "--clock 2026-12-23T12:00:00 --data-dir '" + (dir / "home" / "data").string() + "' --script '" +
                         (dir / "level.txt").string() + "' --screenshots '" + dir.string() + "'",
                     dir / "level.png");
}

double RendererPeakMegabytes(const fs::path& dir) {
    return PeakOfRun(dir, "--demo render --frames 60 --data-dir '" + (dir / "data").string() + "'", {});
}

}  // namespace

int main(int argc, char** argv) {
    const int launches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    eng::Debug::SetSink([](std::string_view) {});

    std::vector<double> times;
    for (int i = 0; i < launches; ++i) times.push_back(StartUpSeconds());
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("start-up to an interactive title: median %.3f s of %d launches (best %.3f, worst %.3f)   goal < %.1f s\n",
                median, launches, times.front(), times.back(), kStartUpGoalSeconds);

    TempDir dir, demoDir;
    const double peak = LevelPeakMegabytes(dir.path);
    const double renderer = RendererPeakMegabytes(demoDir.path);
    std::printf("peak RSS of a 200-piece level with a live effect: %.0f MB   goal < %.0f MB\n", peak, kPeakGoalMegabytes);
    std::printf("  of which the offscreen driver and software GL drawing a demonstration: %.0f MB\n", renderer);
    if (const char* keep = std::getenv("AMBERTILES_SCREENS_DIR"); keep && fs::exists(dir.path / "level.png")) {
        std::error_code ec;
        fs::copy_file(dir.path / "level.png", fs::path(keep) / "memory-level.png", fs::copy_options::overwrite_existing, ec);
    }
    std::fflush(stdout);
    return times.front() < 0 || peak < 0 || renderer < 0 ? 1 : 0;
}
